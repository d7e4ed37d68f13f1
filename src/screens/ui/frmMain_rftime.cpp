// The RF-time limit of runs begun on the main field screen: the run's clock and its end.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "engine/RunClock.h"
#include "platform/Clock.h"

void frmMain::Rf_time_reset()
{
    Rf_Clock_Sec = 0;
    Rf_Clock_Min = 0;
}

void frmMain::Timer_rf_Timer()
{
    if (!engine::rfTimeLimitReached(G.Rf_On_Time, Rf_Clock_Min))
        return;
    Rf_Button_Off();
    Rf_time_reset();
    Timer_rf->setEnabled(false);
}
