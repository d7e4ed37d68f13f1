#include "core/ui/ReverseAlarm.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"

void Reverse_Timer_Set(short on)
{
    frmMDI* mdi = forms::frmMDI_();
    if (on == 1) {
        // The main window's timers run the alarm's count and blink while it is armed.
        mdi->Timer_Reverse->onTimer = [] { Timer_Reverse_Timer(); };
        mdi->Timer_Reverse_vis->onTimer = [] { Timer_Reverse_vis_Timer(); };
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
    // The unit reports reverse power: RF goes off before the alarm waits for a person (a sweep
    // ends at once, and its RF-off sequence shows it).
    run::owner().stop(run::Why::Alarm);
    G.Reverse_Tripped = 1;
    G.Reverse_Count = 0;
    Reverse_Timer_Set(0);
    run::owner().showOnceOff([] {
        Message_Box("Detect HPA Reverse Alarm!\r\nRF output power is automatically turned off.",
                    msgstyle::Error, "Reverse Alarm!");
    });
}

void Timer_Reverse_Timer()
{
    if (G.Reverse_Count == 5)
        Reverse_Alarm();
    else
        G.Reverse_Count += 1;
}

void Timer_Reverse_vis_Timer() { Reverse_Label_Show(1); }
