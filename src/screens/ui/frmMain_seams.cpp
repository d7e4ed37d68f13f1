// Routines of the analyzer screen that the measurement engine calls and that the analyzer
// display (IM markers, time plots, min/max annotations) and the frequency sweep (sweep data,
// sweep slider, the sweep loop) provide. Until their code is in, each is the least the engine
// needs: nothing drawn, and a sweep run that ends at once.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"

void frmMain::Show_IM_Markers(short, short) {}

void frmMain::Time_Plot_Add(short, float) {}

void frmMain::Time_Plot_Add2(short, float) {}

void frmMain::MinMaxDisp() {}

void frmMain::MinMaxDisp2() {}

void frmMain::MinMaxRepos() {}
