/*
 * Wraps the waits of an RF run so that each ends only when the awaited task has ended and
 * run::mayStep allows the next step. Waits for a reply also record whether the unit answered,
 * which lastStepAnswered reads later.
 */
#include "engine/RunWait.h"

#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "platform/Clock.h"

#include <type_traits>

namespace engine {

namespace {

// How often a step held below a switch's work looks whether it has returned, ms.
constexpr qint64 kHeldPollMs = 10;

bool lastAnswered = true;

coro::Task<> untilMayStep()
{
    // Tested before the first delay, so a step that is not held goes on without an extra 10 ms.
    while (!run::mayStep())
        co_await clk::after(kHeldPollMs);
}

coro::Task<> pass() { co_await clk::after(0); }
coro::Task<> afterMs(qint64 ms) { co_await clk::after(ms); }

bool rfOffAsked() { return run::owner().rfOffAsked(); }

// A step's wait whose value the step reads.
template <class T>
coro::Task<T> valuedStepWait(coro::Task<T> wait)
{
    const T value = co_await wait;
    // Only a Reply changes the verdict; bool waits and plain pauses leave that of the exchange
    // before them. It is recorded before the hold, while the reply is fresh.
    if constexpr (std::is_same_v<T, seriallink::Reply>)
        lastAnswered = value.answered();
    coro::Task<> held = untilMayStep();
    co_await held;
    co_return value;
}

} // namespace

coro::Task<> stepWait(coro::Task<> wait)
{
    co_await wait;
    coro::Task<> held = untilMayStep();
    co_await held;
}

coro::Task<bool> stepWait(coro::Task<bool> wait) { return valuedStepWait(std::move(wait)); }

coro::Task<seriallink::Reply> stepWait(coro::Task<seriallink::Reply> wait)
{
    return valuedStepWait(std::move(wait));
}

bool lastStepAnswered() { return lastAnswered; }

// rfOffAsked lets a stop cut the pause short, but the hold in stepWait still applies afterwards.
coro::Task<> stepPause(float seconds) { return stepWait(delaySec(seconds, rfOffAsked)); }
coro::Task<> stepPauseMs(float ms) { return stepWait(delayMs(ms, rfOffAsked)); }

coro::Task<> stepPass() { return stepWait(pass()); }
coro::Task<> stepAfter(qint64 ms) { return stepWait(afterMs(ms)); }

} // namespace engine
