#pragma once
// Ending the program. Quit, closing the main window and the field screen's Exit end the process
// at once, wherever they are called from: no unload handler and no loop that was running below
// the caller gets to run again. Tests replace the ending with a hook that records it.
#include <functional>

namespace appexit {

using Hook = std::function<void(int code)>;

// Ends the process with the exit code (through the hook when one is set; the hook returns).
void End(int code = 0);
// Installs a hook in place of the real ending; an empty hook restores the real ending.
void setHook(Hook hook);

// A close that nobody attends (a signal, the session's end; every close once its off frames
// begin): from here on no dialog waits for an answer (messages go to standard error, see
// Message_Box).
void beginUnattendedClose();
bool unattendedClose();

// A second signal during the close: the close ends its waits (its off frames still go out).
// Safe to call from a signal handler.
void requestAbort();
bool abortRequested();

// Back to a program that is not closing (tests).
void resetClose();

} // namespace appexit
