// The min/max annotations of the frequency and time graphs: one line per IM slot under the
// top right corner of the plot, from the engine's dBc trackers in the unit shown.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "engine/RunError.h"
#include "platform/ui/controls/CWGraph.h"
#include "screens/AnalyzerRules.h"

#include <algorithm>

namespace {

// The slot count of a band: slots beyond the four trackers are not shown.
int slotCount(float count)
{
    const engine::Checked<short> n = engine::toInteger(count);
    return n.ok() ? std::clamp<int>(n.value, 0, 4) : 0;
}

} // namespace

void frmMain::MinMax_Band(int band)
{
    const std::array<float, 31>& im = band == 1 ? G.Im_Freq : G.Im_Freq2;
    const int n = slotCount(im[0]);
    const std::array<float, 5>& lo = band == 1 ? G.Slot_Min : G.Slot_Min2;
    const std::array<float, 5>& hi = band == 1 ? G.Slot_Max : G.Slot_Max2;
    const std::array<short, 5>& tracked = band == 1 ? Slot_Order : Slot_Order2;
    const engine::Checked<short> lowest = engine::toInteger(im[1]);
    CWGraph* freq = band == 1 ? CWGraph1 : CWGraph6;
    CWGraph* time = band == 1 ? CWGraph2 : CWGraph7;
    // One text per slot, shown on both graphs. A slot whose order has just changed has no
    // extremes of its new order yet: its text stays empty until the first reading of it.
    std::array<QString, 5> texts;
    for (int i = 1; i <= n; ++i)
        if (lowest.ok() && tracked[std::size_t(i)] == lowest.value + 2 * (i - 1))
            texts[std::size_t(i)] =
                analyzer::minMaxText(lo[std::size_t(i)], hi[std::size_t(i)], G.Unit_dBm, G.Avg_Carrier_dBm);
    for (CWGraph* g : {freq, time}) {
        const bool timeGraph = g == time;
        const double xMax = g->Axes(1).Maximum();
        const double yMax = g->Axes(2).Maximum();
        for (int i = 1; i <= n; ++i) {
            CWAnnotation& a = g->Annotations(i);
            a.setCaption(texts[std::size_t(i)]);
            a.setCaptionPosition(analyzer::minMaxX(xMax, timeGraph), analyzer::minMaxY(yMax, i));
        }
    }
    for (int i = 1; i <= n; ++i) {
        freq->Annotations(i).setVisible(true);
        time->Annotations(i).setVisible(true);
    }
}

void frmMain::MinMaxDisp() { MinMax_Band(1); }

void frmMain::MinMaxDisp2() { MinMax_Band(2); }

void frmMain::MinMaxRepos()
{
    for (int band = 1; band <= 2; ++band) {
        if (band == 2 && G.Dual_Rx == 0)
            return;
        const int n = slotCount(band == 1 ? G.Im_Freq[0] : G.Im_Freq2[0]);
        for (CWGraph* g : {band == 1 ? CWGraph1 : CWGraph6, band == 1 ? CWGraph2 : CWGraph7}) {
            const bool timeGraph = g == CWGraph2 || g == CWGraph7;
            const double xMax = g->Axes(1).Maximum();
            for (int i = 1; i <= n; ++i)
                g->Annotations(i).setCaptionX(analyzer::minMaxX(xMax, timeGraph));
        }
    }
}
