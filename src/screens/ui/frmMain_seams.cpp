// Routines of the frequency sweep (sweep data, sweep slider, the sweep loop, the IM set-up of
// sweep mode) that the measurement engine and the analyzer screen's mode buttons call. Until
// their code is in, each is the least the callers need: nothing drawn, and a sweep run that
// ends at once.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"

void frmMain::ClearSweepData() {}

void frmMain::Sweep_Slide_Set() {}

// The sweep loop runs until a stop request meets the end of a cycle; with no sweep steps the
// cycle is over at once and RF goes off.
engine::Trap frmMain::Sweep_Loop()
{
    G.Sweep_Stop_Req = 1;
    G.Sweep_Done = 1;
    Rf_Button_Off();
    return std::nullopt;
}

// Sweep mode entered: the sweep's IM set-up (installed by the frequency sweep).
void frmMain::Sweep_IM_Setup() {}
