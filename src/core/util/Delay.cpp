#include "core/util/Delay.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

// Longest single step between two checks of the elapsed time.
constexpr qint64 kMaxStepMs = 1000;

// Waits with events until the elapsed milliseconds pass the limit. Delay_Sec reads the elapsed
// time before a pass's events and ends when it was past the limit (strictly); Delay_ms reads it
// after the events and ends when it has reached the limit.
void waitPast(double limitMs, bool strictBeforeEvents)
{
    if (std::isnan(limitMs))
        limitMs = 0;
    const qint64 start = clk::elapsedMs();
    while (true) {
        qint64 elapsed = clk::elapsedMs() - start;
        clk::Do_Events();
        if (!strictBeforeEvents)
            elapsed = clk::elapsedMs() - start;
        const bool done = strictBeforeEvents ? elapsed > limitMs : elapsed >= limitMs;
        if (done)
            break;
        // The smallest whole step from now that reaches the limit; events run throughout the
        // step. The time this pass's events took counts as waited: a long handler (the first
        // paint of a screen) does not lengthen the wait. When they carried the time to the
        // limit already, the next pass reads it and ends.
        const double need =
            std::min(limitMs - static_cast<double>(clk::elapsedMs() - start), double(kMaxStepMs));
        const qint64 step = strictBeforeEvents ? static_cast<qint64>(std::floor(need)) + 1
                                               : static_cast<qint64>(std::ceil(need));
        if (step > 0)
            clk::waitWithEvents(step);
    }
}

// waitPast, awaited: a pass of the event loop in place of Do_Events, the steps as awaited waits.
coro::Task<> awaitPast(double limitMs, bool strictBeforeEvents)
{
    if (std::isnan(limitMs))
        limitMs = 0;
    const qint64 start = clk::elapsedMs();
    while (true) {
        qint64 elapsed = clk::elapsedMs() - start;
        co_await clk::after(0);
        if (!strictBeforeEvents)
            elapsed = clk::elapsedMs() - start;
        const bool done = strictBeforeEvents ? elapsed > limitMs : elapsed >= limitMs;
        if (done)
            break;
        const double need =
            std::min(limitMs - static_cast<double>(clk::elapsedMs() - start), double(kMaxStepMs));
        const qint64 step = strictBeforeEvents ? static_cast<qint64>(std::floor(need)) + 1
                                               : static_cast<qint64>(std::ceil(need));
        if (step > 0)
            co_await clk::after(step);
    }
}

} // namespace

coro::Task<> delaySec(float s) { return awaitPast(static_cast<double>(s) * 1000.0, true); }

coro::Task<> delayMs(float ms) { return awaitPast(static_cast<double>(ms), false); }

void Delay_Sec(float s) { waitPast(static_cast<double>(s) * 1000.0, true); }

void Delay_ms(float ms) { waitPast(static_cast<double>(ms), false); }
