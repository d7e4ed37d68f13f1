#include "faultloc/ui/FaultlocHooks.h"

#include "core/state/Hooks.h"
#include "faultloc/VswrTable.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"

void installFaultlocHooks()
{
    Hooks& h = hooks();
    // The hidden Tool menu's "Measure Poor PIM Distance in RF Path" and the main field screen's
    // distance-to-PIM button show the screen (the button then hides the field screen).
    h.showDistance = [] { forms::get<frmDist>()->Show(); };
    // The main field screen's VSWR button shows the VSWR line monitor (and hides itself).
    h.showVswrMonitor = [] { forms::get<frmPFD_VSWR>()->Show(); };
    // The main field screen's load: the unit's VSWR correction table against VSWR.dat.
    h.vswrTableCheck = [] { return Vswr_Table_Check(); };
    h.vswrTableDownload = [] { Vswr_Table_Download(); };
}
