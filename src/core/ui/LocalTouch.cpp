#include "core/ui/LocalTouch.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"

bool Local_Touch_Refused(const std::function<void()>& undo, bool undoFirst)
{
    const bool program = run::takeProgramChange();
    if (G.Remote_Mode != 1 || program)
        return false;
    if (undo && undoFirst)
        undo();
    Remote_Exit_Ask();
    if (undo && !undoFirst)
        undo();
    return true;
}

void Remote_Exit_Ask()
{
    G.Local_Msg = 1;
    const Answer a = Message_Box("Now Remote Control\r\nExit?", msgstyle::YesNo, "");
    G.Local_Msg = 0;
    if (a == Answer::Yes)
        hook::call(hooks().remoteEnd, RemoteEnd::LocalTouch);
}
