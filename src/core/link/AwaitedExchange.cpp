#include "core/link/LinkState.h"

#include "platform/SerialPortBase.h"
#include "platform/Task.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace seriallink::detail {

// The awaited exchanges' turns at the link: one at a time, in the order they were asked for.
// An exchange waiting for its turn is woken when the one before it has ended.
struct TurnWaiter {
    clk::Wake wake;
    bool handed = false;  // the turn is its own, its resumption still to come
};

namespace {

// An awaited exchange holds the link while its reply wait is suspended; a sequence destroyed
// there lets the link go.
class HeldWait {
public:
    explicit HeldWait(const std::shared_ptr<Course>& x) : m_x(x) { state().held = x; }
    ~HeldWait()
    {
        if (state().held == m_x)
            state().held.reset();
    }
    HeldWait(const HeldWait&) = delete;
    HeldWait& operator=(const HeldWait&) = delete;

private:
    std::shared_ptr<Course> m_x;
};

// The link's next turn goes to the exchange that has waited longest.
void passTurnOn()
{
    LinkState& s = state();
    s.turnTaken = false;
    if (s.turns.empty())
        return;
    TurnWaiter* next = s.turns.front();
    s.turns.pop_front();
    s.turnTaken = true;
    next->handed = true;
    next->wake.set();
}

// An awaited exchange's turn at the link, from its asking to its end: it waits while another
// awaited exchange has the link or waits before it. Its end, or a sequence destroyed on the way,
// hands the turn to the next.
class Turn {
public:
    Turn()
    {
        LinkState& s = state();
        if (s.turnTaken || !s.turns.empty()) {
            s.turns.push_back(&m_waiter);
            return;
        }
        s.turnTaken = true;
        m_waiter.handed = true;
    }
    ~Turn()
    {
        if (m_waiter.handed) {
            passTurnOn();
            return;
        }
        auto& turns = state().turns;
        turns.erase(std::remove(turns.begin(), turns.end(), &m_waiter), turns.end());
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    bool mine() const { return m_waiter.handed; }
    clk::Wake& wake() { return m_waiter.wake; }

private:
    TurnWaiter m_waiter;
};

// How long a held reply wait sleeps before it looks again: until the bytes a simulated line has
// due, else until the port's notification wakes it, looking at least every kReplyPollMs.
qint64 nextLook(const Course& x, qint64 poll)
{
    if (x.finishing)
        return seriallink::kReplyPollMs;
    const qint64 due = x.port->msUntilData();
    if (due >= 0)
        return std::clamp<qint64>(due, 1, poll);
    return std::min<qint64>(poll, seriallink::kReplyPollMs);
}

// The awaited exchange; an off frame's (clearsFailure) is tried even when the link reported a
// failure before its turn. Its value is its reply and verdict.
coro::Task<Reply> awaitedExchange(Request request, bool clearsFailure)
{
    Turn turn;
    if (!turn.mine())
        co_await turn.wake();
    if (clearsFailure)
        G.Comm_Fail = 0;
    const auto x = std::make_shared<Course>();
    if (!beginExchange(*x, request))
        co_return x->reply;
    // Bytes that come in while the wait is suspended are this exchange's reply.
    ExchangeScope scope;
    Step step = Step::Send;
    while (step == Step::Send || step == Step::Wait) {
        if (step == Step::Send) {
            step = sendFrame(*x);
            continue;
        }
        qint64 poll = firstBytePoll(*x);
        if (poll > 0) {
            HeldWait held(x);
            x->reply.waited = true;
            // While another caller finishes this exchange (its message may run events), the
            // port is that caller's: the sequence only waits for the end.
            while (!x->done && (x->finishing || (poll = firstBytePoll(*x)) > 0)) {
                x->data.reset();
                co_await x->data.orAfter(nextLook(*x, poll));
            }
            // Finished by a blocking frame's road (finishHeldExchange): its value is the
            // sequence's.
            if (x->done)
                co_return x->reply;
        }
        step = afterWait(*x, poll == 0);
    }
    if (step == Step::Finish)
        finishExchange(*x);
    else
        publish(*x);
    co_return x->reply;
}

} // namespace

// A blocking frame (Send_Command, sendOff) is to go out while an awaited exchange waits for its
// reply: that exchange is finished first, its wait blocking on the same limit, so frames never
// cross a pending reply. Its value stays its sequence's.
void finishHeldExchange()
{
    const std::shared_ptr<Course> x = std::move(state().held);
    state().held.reset();
    if (!x)
        return;
    ExchangeScope scope;
    x->finishing = true;
    driveExchange(*x, Step::Wait);
    x->done = true;
}

} // namespace seriallink::detail

using namespace seriallink::detail;

namespace seriallink {

coro::Task<Reply> exchange(Request request) { return awaitedExchange(std::move(request), false); }

coro::Task<> exchangeUnread(Request request)
{
    coro::Task<Reply> exchanged = awaitedExchange(std::move(request), false);
    co_await exchanged;
}

bool linkBusy() { return state().turnTaken || !state().turns.empty(); }

coro::Task<> linkFree()
{
    Turn turn;
    if (!turn.mine())
        co_await turn.wake();
}

coro::Task<bool> offFrame(int command, int k)
{
    coro::Task<Reply> exchanged = awaitedExchange(offRequest(command, k), true);
    const Reply sent = co_await exchanged;
    co_return sent.written;
}

} // namespace seriallink
