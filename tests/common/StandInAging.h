#pragma once
// A stand-in aging run for the owner's widget-free tests: an awaited sequence whose carriers are
// on at once, which waits for the stop asked of it (off the call stack, as the real run does) and
// then switches them off. Each step is written to `log` when one is given.
#include "core/state/RunOwner.h"
#include "platform/Task.h"

#include <QStringList>

namespace testsupport {

inline coro::Task<> agingUntilStopped(QStringList* log)
{
    if (log)
        *log << "aging on";
    run::owner().carriersOn();
    run::owner().sequenceWaits(true);
    co_await run::owner().stopRequest();
    run::owner().sequenceWaits(false);
    if (log)
        *log << "aging off";
    run::owner().carriersOff();
}

// The stand-in started through the owner as the client's aging run; whether it was taken.
inline bool startAging(QStringList* log = nullptr)
{
    return run::owner().startSequence(run::Kind::Aging, run::Who::Remote, [log] { return agingUntilStopped(log); });
}

} // namespace testsupport
