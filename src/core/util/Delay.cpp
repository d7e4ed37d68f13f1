#include "core/util/Delay.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Longest single step between two checks of the elapsed time, and of an early end.
constexpr qint64 kMaxStepMs = 1000;
constexpr qint64 kOverStepMs = 10;

// The elapsed milliseconds passing a limit, one pass at a time. Delay_Sec reads the elapsed time
// before a pass's events and ends when it was past the limit (strictly); Delay_ms reads it after
// the events and ends when it has reached the limit.
class PastLimit {
public:
    PastLimit(double limitMs, bool strictBeforeEvents)
        : m_limitMs(std::isnan(limitMs) ? 0 : limitMs), m_strict(strictBeforeEvents), m_start(clk::elapsedMs())
    {
    }
    // Before a pass's events.
    void beforeEvents() { m_elapsed = clk::elapsedMs() - m_start; }
    // After them: whether the wait is over.
    bool overAfterEvents()
    {
        if (!m_strict)
            m_elapsed = clk::elapsedMs() - m_start;
        return m_strict ? m_elapsed > m_limitMs : m_elapsed >= m_limitMs;
    }
    // The smallest whole step from now that reaches the limit; events run throughout the step.
    // The time this pass's events took counts as waited: a long handler (the first paint of a
    // screen) does not lengthen the wait. When they carried the time to the limit already, the
    // next pass reads it and ends (a step of 0).
    qint64 step() const
    {
        const double need =
            std::min(m_limitMs - static_cast<double>(clk::elapsedMs() - m_start), double(kMaxStepMs));
        return m_strict ? static_cast<qint64>(std::floor(need)) + 1 : static_cast<qint64>(std::ceil(need));
    }

private:
    double m_limitMs;
    bool m_strict;
    qint64 m_start;
    qint64 m_elapsed = 0;
};

// Waits with events until the elapsed milliseconds pass the limit.
void waitPast(double limitMs, bool strictBeforeEvents)
{
    PastLimit wait(limitMs, strictBeforeEvents);
    while (true) {
        wait.beforeEvents();
        clk::Do_Events();
        if (wait.overAfterEvents())
            break;
        if (const qint64 step = wait.step(); step > 0)
            clk::waitWithEvents(step);
    }
}

// waitPast, awaited: a pass of the event loop in place of Do_Events, the steps as awaited waits.
// `over` (if any) ends it early; it is read after each pass and each step, steps then at most
// kOverStepMs long.
coro::Task<> awaitPast(double limitMs, bool strictBeforeEvents, std::function<bool()> over = {})
{
    PastLimit wait(limitMs, strictBeforeEvents);
    while (true) {
        wait.beforeEvents();
        co_await clk::after(0);
        if (wait.overAfterEvents() || (over && over()))
            break;
        if (const qint64 step = std::min(wait.step(), over ? kOverStepMs : kMaxStepMs); step > 0) {
            co_await clk::after(step);
            if (over && over())
                break;
        }
    }
}

} // namespace

coro::Task<> delaySec(float s) { return awaitPast(static_cast<double>(s) * 1000.0, true); }

coro::Task<> delayMs(float ms) { return awaitPast(static_cast<double>(ms), false); }

coro::Task<> delaySec(float s, std::function<bool()> over)
{
    return awaitPast(static_cast<double>(s) * 1000.0, true, std::move(over));
}

coro::Task<> delayMs(float ms, std::function<bool()> over)
{
    return awaitPast(static_cast<double>(ms), false, std::move(over));
}

void Delay_Sec(float s) { waitPast(static_cast<double>(s) * 1000.0, true); }

void Delay_ms(float ms) { waitPast(static_cast<double>(ms), false); }
