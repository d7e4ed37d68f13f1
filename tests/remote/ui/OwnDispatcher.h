#pragma once
// A dispatcher of the test's own, between the program's forms and the test's client, hears the
// run's owner as the server's does (installRemoteHooks): its run's first "1" (finishRfOn), its
// closing "1" once the carriers are off, the run over once the owner is idle, and the lines that
// waited for a run starting or stopping once the state has changed. The program's state reset
// between tests drops the watchers.
#include "core/state/Hooks.h"
#include "remote/Dispatcher.h"
#include "remote/OwnerWatch.h"

namespace remotetest {

inline void hearTheOwner(remote::Dispatcher& d)
{
    hooks().finishRfOn = [&d] { d.Finish_RF_On(); };
    remote::watchTheOwner([&d] { return &d; });
}

} // namespace remotetest
