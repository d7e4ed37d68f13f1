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

} // namespace appexit
