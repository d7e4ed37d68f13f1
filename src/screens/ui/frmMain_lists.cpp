// The analyzer screen's IM-order lists (built from the IM calculation; a choice restarts the
// graph of the mode), the sweep legend, and the pointer events of the result graphs: reference
// and peak cursors dragged, a double click switching views, the time graph's hint.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/AnalyzerRules.h"

#include <QLabel>

// The band's lowest order is read here, after the calculation that gave `count` has run: read
// beside that call as an argument, it could be the one of the calculation before.
void frmMain::Rebuild_Lists(ListBuild band1, std::optional<ListBuild> band2)
{
    auto fill = [](VbComboBox* list, short first, ListBuild b) {
        QStringList entries{QStringLiteral("ALL")};
        entries += analyzer::orderEntries(first, b.count);
        // A remembered index beyond the rebuilt list falls back to "ALL".
        list->refill(entries, analyzer::settledIndex(b.select, int(entries.size())));
    };
    fill(Cmbim, G.Im_First_Order, band1);
    if (band2)
        fill(Cmbim2, G.Im_First_Order2, *band2);
    // Each rebuilt list's choice is new: its click restarts the graphs of the mode.
    Cmbim->raiseClick();
    if (band2)
        Cmbim2->raiseClick();
}

void frmMain::Cmbim_Click() { List_Click(1); }

void frmMain::Cmbim2_Click() { List_Click(2); }

void frmMain::List_Click(int band)
{
    VbComboBox* list = band == 1 ? Cmbim : Cmbim2;
    short& imSel = band == 1 ? G.Im_Sel : G.Im_Sel2;
    analyzer::ListClickIn in;
    if (CWbtnmode(0).Value())
        in.mode = analyzer::Mode::Frequency;
    else if (CWbtnmode(1).Value())
        in.mode = analyzer::Mode::Time;
    else if (CWbtnmode(2).Value())
        in.mode = analyzer::Mode::Sweep;
    else
        return;
    in.rfOn = run::owner().analyzerRfOn();
    in.listNew = G.Im_List_New;
    in.index = list->ListIndex();
    in.imSel = imSel;
    const analyzer::ListClickOut out = analyzer::listClick(in);

    if (out.freqCleared) {
        CWGraph* g = band == 1 ? CWGraph1 : CWGraph6;
        g->ClearData();
        if (band == 1)
            g->Axes(1).SetMinMax(G.Rx_Start - 10, G.Rx_Stop + 10);
        else
            g->Axes(1).SetMinMax(G.Rx2_Start - 10, G.Rx2_Stop + 10);
        Show_IM_Markers(out.markerArg, 0);
    }
    if (out.selectAll)
        list->setListIndex(0);  // clicks once more (the nested run restarts the graph too)
    G.Im_List_New = out.listNew;
    for (int i = 0; i < out.timeRestarts; ++i)
        Time_Restart(band);
    imSel = out.imSel;
}

void frmMain::Time_Restart(int band)
{
    ++m_timeRestarts;
    G.Time_Pos = 0;
    G.Meas_Stamp = clk::Timer();
    CWGraph* g = band == 1 ? CWGraph2 : CWGraph7;
    g->ClearData();
    g->Axes(1).SetMinMax(0, G.Time_Axis);
    if (band == 1)
        Time_Plot_Add(1, G.Time_Pos);
    else
        Time_Plot_Add2(1, G.Time_Pos);
}

// Two sample lines beside "Freq Up" and "Freq Down"; each entry into sweep mode appends the
// same two points again.
void frmMain::Sweep_Legend_Draw()
{
    const double ys[] = {7.5, 2.5};
    CWGraph4->ChartXY(0, ys);
    CWGraph4->ChartXY(10, ys);
}

void frmMain::CWGraph_CursorMove(int graph, int index, double x, double y)
{
    const bool reference = ((graph == 1 || graph == 6) && index == 1) || (graph == 3 && index == 3);
    if (reference) {
        // The edit keeps its own range: a drag beyond it leaves the level where the edit puts it.
        CWeditref->setValue(vb::Val(analyzer::refText(y)));
        return;
    }
    if (graph != 3 || (index != 1 && index != 2))
        return;
    CWAnnotation& a = CWGraph3->Annotations(index);
    a.setCaption(analyzer::peakCursorText(x, y, G.Unit_dBm, G.Avg_Carrier_dBm));
    // The sweep graph's x axis runs over the sweep range.
    const auto [px, py] = analyzer::peakCursorPlace(index, CWGraph3->Axes(1).Minimum(),
                                                    CWGraph3->Axes(1).Maximum());
    a.setCaptionPosition(px, py);
}

void frmMain::CWGraph_DoubleClick(int graph)
{
    if (run::owner().analyzerRfOn())
        return;
    CWGraph* g = graph == 1 ? CWGraph1 : graph == 2 ? CWGraph2 : graph == 6 ? CWGraph6 : CWGraph7;
    const int band = graph >= 6 ? 2 : 1;
    short view = analyzer::doubleClickView(band, g->Height() == kHalfGraphTwips);
    Graph_Set(view);
}

void frmMain::CWGraph2_MouseMove()
{
    if (forms::loaded<frmMDI>())
        if (QLabel* p = forms::frmMDI_()->panel(2))
            p->setText("To Display History Marker, Double Click!");
}
