#include "core/ui/ReverseAlarm.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "core/ui/frmMDI.h"
#include "core/state/Hooks.h"


void Reverse_Timer_Set(short on)
{
    frmMDI* mdi = forms::frmMDI_();
    if (on == 1) {
        if (!mdi->Timer_Reverse->Enabled()) {
            G.Reverse_Count = 0;
            mdi->Timer_Reverse->setEnabled(true);
            mdi->Timer_Reverse_vis->setEnabled(true);
        }
        return;
    }
    mdi->Timer_Reverse->setEnabled(false);
    mdi->Timer_Reverse_vis->setEnabled(false);
    G.Reverse_Count = 0;
    Reverse_Label_Show(0);
}

void Reverse_Label_Show(short on)
{
    const bool show = on != 0 && G.Reverse_Shown == 0;
    hook::call(hooks().reverseAlarmShown, show);
    G.Reverse_Shown = show ? 1 : 0;
}

void Reverse_Alarm()
{
    // The unit reports reverse power: RF goes off before the alarm waits for a person.
    run::owner().stop(run::Why::Alarm);
    G.Reverse_Tripped = 1;
    G.Reverse_Count = 0;
    Reverse_Timer_Set(0);
    Message_Box("Detect HPA Reverse Alarm!\r\nRF output power is automatically turned off.", msgstyle::Error,
                "Reverse Alarm!");
}

void Timer_Reverse_Timer()
{
    if (G.Reverse_Count == 5)
        Reverse_Alarm();
    else
        G.Reverse_Count += 1;
}

void Timer_Reverse_vis_Timer() { Reverse_Label_Show(1); }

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
