#pragma once
// Installs what the core's forms serve through the hook registry: the message dialog frmmsg and
// the frame's window_set.
void installCoreFormHooks();
