// The readings the remote replies take of a run (core/state/RunReadings.h): published by the
// measurement loops at the end of each step, when every slot of the step is written, and
// dropped when the loop ends.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/RunReadings.h"
#include "engine/LogRows.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

void frmMain::Publish_Readings()
{
    RunReadings r;
    r.Im_Freq = G.Im_Freq;
    r.Im_Freq2 = G.Im_Freq2;
    r.Meas_Val_12 = G.Meas_Val[12];
    r.Avg_Carrier_dBm = G.Avg_Carrier_dBm;
    r.extremes = runExtremesNow();
    r.Top_Min_dBc = G.Top_Min_dBc;
    r.Top_Max_dBc = G.Top_Max_dBc;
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
    runReadings() = std::move(r);
}
