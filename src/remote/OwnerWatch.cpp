#include "remote/OwnerWatch.h"

#include "core/state/RunOwner.h"
#include "remote/Dispatcher.h"

#include <utility>

namespace remote {

void watchTheOwner(std::function<Dispatcher*()> current)
{
    // A run's carriers are off: the client's closing "1" goes out then, not when the run's task
    // ends (a question for the operator may wait on top of it).
    run::owner().watchCarriersOff([current] {
        if (Dispatcher* d = current())
            d->Finish_RF_Off();
    });
    run::owner().watch([current = std::move(current)](run::State s) {
        Dispatcher* d = current();
        if (!d)
            return;
        if (s == run::State::Idle) {
            d->Finish_RF_Off();
            d->rfRunOver();
        }
        d->ownerChanged();
    });
}

} // namespace remote
