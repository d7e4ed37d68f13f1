#pragma once
// The dispatcher hears the run's owner: its closing "1" once a run's carriers are off, the run
// over once the owner is idle, and the lines that waited for a run starting or stopping once the
// state has changed.
#include <functional>

namespace remote {

class Dispatcher;

// Installs the owner's two watchers for the dispatcher `current` names when they are called
// (none: nothing to tell).
void watchTheOwner(std::function<Dispatcher*()> current);

} // namespace remote
