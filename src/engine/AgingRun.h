#pragma once
// The aging run's start and stop sequences: both carriers on at 35.0 dBm with ALC off and
// receiver bandwidth index 2, while both measurement screens are locked; nothing is measured.
// The aging buttons start and stop it through the run's owner (frmMain::Aging_RF_Switch).
//
// Setting the main field screen's aging button (as the program's own change) runs its handler,
// which calls Aging_RF_Switch again: a run started or stopped from the analyzer's button, the
// remote command or the aging timer runs its sequence once more, nested, and sends its commands
// twice.
//
// Every way a run ends goes through the stop sequence, and the stop sequence always gives the
// screens back, whatever happens to its frames.
#include "engine/RunFace.h"

namespace engine {

// The start; every failure ends the run through the aging buttons (the stop sequence).
void agingStart(RunFace& face);
// The stop. A link that fails on the way skips the frames still to come but the HPA-off ones
// (Send_Rf_Off_Frames); the screens come back in every case. An RF start over the run ends it
// here first (the run owner's hand-over), with the same frames, before the RF start sends its own.
void agingStop(RunFace& face);

} // namespace engine
