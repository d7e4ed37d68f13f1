#pragma once
// Runs an awaited sequence (coro::Task) to its end on the virtual clock, as the event loop would:
// started from a plain call, then program time moved on, its timers firing in due order, until
// the sequence has ended. A generous limit of program time is only the last guard.
#include "core/state/RunOwner.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

// Program time moves on a second at a time until `done` holds or `limitMs` have passed; whether
// it holds.
inline bool advanceUntil(const std::function<bool()>& done, qint64 limitMs = 24LL * 3600 * 1000)
{
    for (qint64 passed = 0; !done() && passed < limitMs; passed += 1000)
        clk::advance(1000);
    return done();
}

// The task started and run to its end; false when it had not ended within the limit.
inline bool runToEnd(coro::Task<> task, qint64 limitMs = 24LL * 3600 * 1000)
{
    bool ended = false;
    coro::Started started(std::move(task), [&ended] { ended = true; });
    started.start();
    return advanceUntil([&ended] { return ended; }, limitMs);
}

// The task started and run to its end, program time moving only to each of its waits' ends (a
// reply's arrival, a pause's end), as the event loop moves it; false when it had not ended
// within `limitMs` of program time.
inline bool runThrough(coro::Task<> task, qint64 limitMs = 60000)
{
    bool ended = false;
    coro::Started started(std::move(task), [&ended] { ended = true; });
    started.start();
    const qint64 from = clk::elapsedMs();
    while (!ended && clk::elapsedMs() - from < limitMs)
        clk::waitForNext(10);
    return ended;
}

// The task run for its frames only: its value is not read.
template <class T>
coro::Task<> valueIgnored(coro::Task<T> task)
{
    co_await task;
}

// The task's value once it has run to its end as runThrough runs it; nullopt when it had not
// ended within the limit.
template <class T>
std::optional<T> runThroughFor(coro::Task<T> task, qint64 limitMs = 60000)
{
    std::optional<T> out;
    auto keep = [](coro::Task<T> t, std::optional<T>& o) -> coro::Task<> { o.emplace(co_await t); };
    runThrough(keep(std::move(task), out), limitMs);
    return out;
}

// A press of a measurement's Start returns once its run is under way: program time moves on
// until the run has ended (the owner idle, no sequence on), then one event pass serves what was
// posted at its end (the export question); whether it ended.
inline bool untilRunEnds(qint64 limitMs = 24LL * 3600 * 1000)
{
    const bool ended = advanceUntil(
        [] { return !run::owner().sequenceOn() && run::owner().state() == run::State::Idle; }, limitMs);
    clk::Do_Events();
    return ended;
}

// A press of an RF switch returns once its run is under way (its task's first wait): the event
// loop's passes go on, program time moving to each next timer, until the run's task has ended
// and the owner has settled, or `limitMs` of program time have passed; then one pass serves what
// its end posted (the message it held until its carriers were off); whether it ended.
inline bool untilRfRunEnds(qint64 limitMs = 24LL * 3600 * 1000)
{
    const qint64 from = clk::elapsedMs();
    while ((run::owner().rfTaskOn() || run::owner().settling()) && clk::elapsedMs() - from < limitMs)
        clk::waitForNext(10);
    const bool ended = !run::owner().rfTaskOn() && !run::owner().settling();
    clk::waitForNext(0);
    return ended;
}

// A close under way (Quit's, the window's, a signal's) is a task of the main window's: the event
// loop's passes go on, program time moving to each next timer, until the program has ended (an
// exit code recorded) or `limitMs` of program time have passed; whether it ended.
inline bool untilProgramEnds(const std::vector<int>& exitCodes, qint64 limitMs = 20000)
{
    const qint64 from = clk::elapsedMs();
    while (exitCodes.empty() && clk::elapsedMs() - from < limitMs)
        clk::waitForNext(10);
    return !exitCodes.empty();
}

} // namespace testsupport
