#include "engine/RunWait.h"

#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "platform/Clock.h"
#include "platform/EventPasses.h"

namespace engine {

namespace {

// How often a step held below a switch's work looks whether it has returned, ms.
constexpr qint64 kHeldPollMs = 10;

coro::Task<> untilOnTop(int mine)
{
    while (!run::mayStep(mine))
        co_await clk::after(kHeldPollMs);
}

coro::Task<> pass() { co_await clk::after(0); }
coro::Task<> afterMs(qint64 ms) { co_await clk::after(ms); }

bool rfOffAsked() { return run::owner().rfOffAsked(); }

// The RF run's own task waits at level 0, off any call's stack; a switch's off work run inside
// its call waits above a StepsHeld scope of its own.
class Waiting {
public:
    explicit Waiting(int level) : m_task(level == 0) { mark(true); }
    ~Waiting() { mark(false); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    void mark(bool on) const
    {
        if (m_task)
            run::owner().rfTaskWaits(on);
    }
    bool m_task;
};

} // namespace

coro::Task<> stepWait(coro::Task<> wait)
{
    const int mine = run::heldLevel();
    const Waiting waiting(mine);
    co_await wait;
    coro::Task<> held = untilOnTop(mine);
    co_await held;
}

coro::Task<bool> stepWait(coro::Task<bool> wait)
{
    const int mine = run::heldLevel();
    const Waiting waiting(mine);
    const bool value = co_await wait;
    coro::Task<> held = untilOnTop(mine);
    co_await held;
    co_return value;
}

Trap runInThisCall(coro::Task<Trap> work)
{
    // coro::waitFor's passes are one deeper than this call.
    run::setRunPasses(run::heldLevel(), passes::depth() + 1);
    return coro::waitFor(std::move(work));
}

coro::Task<> stepPause(float seconds) { return stepWait(delaySec(seconds, rfOffAsked)); }
coro::Task<> stepPauseMs(float ms) { return stepWait(delayMs(ms, rfOffAsked)); }

coro::Task<> stepPass() { return stepWait(pass()); }
coro::Task<> stepAfter(qint64 ms) { return stepWait(afterMs(ms)); }

} // namespace engine
