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

} // namespace

coro::Task<> stepWait(coro::Task<> wait)
{
    const int mine = run::heldLevel();
    co_await wait;
    coro::Task<> held = untilOnTop(mine);
    co_await held;
}

coro::Task<bool> stepWait(coro::Task<bool> wait)
{
    const int mine = run::heldLevel();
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

coro::Task<> stepPause(float seconds) { return stepWait(delaySec(seconds)); }

coro::Task<> stepPass() { return stepWait(pass()); }
coro::Task<> stepAfter(qint64 ms) { return stepWait(afterMs(ms)); }

} // namespace engine
