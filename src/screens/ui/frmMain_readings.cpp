// The readings the remote replies take of a run (core/state/RunReadings.h): taken of the moment
// for a reply while no run publishes; published by the measurement loops at the end of each
// step, when every slot of the step is written, and dropped when the loop ends.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/RunReadings.h"
#include "engine/LogRows.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

RunReadings frmMain::Readings_Now()
{
    RunReadings r = sharedRunReadings();
    for (int i = 0; i < 4; ++i)
        if (lblimdbc.contains(i))
            r.analyzerImLevel[std::size_t(i)] = lblimdbc(i).Caption();
    if (forms::loaded<frmMainTop>())
        r.fieldImLevel = forms::get<frmMainTop>()->lblimdbc(0).Caption();
    frmParameter* par = forms::frmParameter_();
    r.freq1 = par->CWeditfreq(1).Value();
    r.freq2 = par->CWeditfreq(2).Value();
    r.logRows = G.Log_Rows ? G.Log_Rows->size() : 0;
    r.logRows2 = G.Log_Rows2 ? G.Log_Rows2->size() : 0;
    r.summaryRows = G.Swp_Summary_Rows ? G.Swp_Summary_Rows->size() : 0;
    return r;
}

void frmMain::Publish_Readings() { runReadings() = Readings_Now(); }
