#include "core/ui/LocalTouch.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/util/MessageBox.h"

bool Local_Touch_Refused(const std::function<void()>& undo)
{
    if (G.Remote_Mode != 1)
        return false;
    if (undo)
        undo();
    Remote_Exit_Ask();
    return true;
}

void Remote_Exit_Ask()
{
    // Nothing waits for the answer: the run, the client's lines and the screens go on while the
    // question is open, and the touch that asked it has already returned.
    messagebox::askOpen("Now Remote Control\r\nExit?", msgstyle::YesNo, "", [](Answer a) {
        if (a == Answer::Yes)
            hook::call(hooks().remoteEnd, RemoteEnd::LocalTouch);
    });
}
