// The analyzer screen's display side driven through the real screen: views on the three kinds
// of band plan, the mode buttons with ALC across sweep mode, labels, markers, time plot, list
// clicks, units, min/max annotations and the graph events.
#include "engine/ui/RfFixture.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/AnalyzerRules.h"

#include <QLabel>

namespace {

// Frame tops in twips, or -1 for a frame not shown.
std::vector<int> frameTops(frmMain* a)
{
    std::vector<int> out;
    for (int k = 0; k <= 7; ++k)
        out.push_back(a->Frame5(k).isVisibleTo(a) ? a->Frame5(k).Top() : -1);
    return out;
}

bool shown(frmMain* a, QWidget* w) { return w->isVisibleTo(a); }

} // namespace

class AnalyzerScreen : public RfFixture {
protected:
    void plan(short dualRx, short dualTx)
    {
        G.Dual_Rx = dualRx;
        G.Dual_Tx = dualTx;
        G.Rx2_Start = 2180;
        G.Rx2_Stop = 2240;
    }
    // The band-1 list holds "ALL" and `orders` from 3 up, entry `index` selected.
    void list(VbComboBox* l, std::initializer_list<int> orders, int index)
    {
        l->Clear();
        l->AddItem("ALL");
        for (int o : orders)
            l->AddItem(analyzer::orderEntry(o));
        l->setListIndex(index);
    }
};

TEST_F(AnalyzerScreen, ViewsOnEachKindOfPlan)
{
    const int row[4] = {1710, 3330, 4950, 6570};
    struct Case {
        const char* plan;
        short dualRx, dualTx, view;
        short written, screenMode;
        std::vector<int> tops;
        bool ul, cmb, cmb2, captions;
        const char* low;
    } cases[] = {
        {"single", 0, 0, 0, 1, 1, {row[0], row[1], row[2], row[3], -1, -1, -1, -1}, false, true, false, false, ""},
        {"single", 0, 0, 2, 1, 1, {row[0], row[1], row[2], row[3], -1, -1, -1, -1}, false, true, false, false, ""},
        {"single", 0, 0, 5, 1, 1, {row[0], row[1], row[2], row[3], -1, -1, -1, -1}, false, true, false, false, ""},
        {"dual", 1, 0, 0, 0, 0, {row[0], row[1], -1, -1, row[2], row[3], -1, -1}, false, true, true, true, "Low"},
        {"dual", 1, 0, 1, 1, 1, {row[0], row[1], row[2], row[3], -1, -1, -1, -1}, false, true, false, false, "Low"},
        {"dual", 1, 0, 2, 2, 2, {-1, -1, -1, -1, row[0], row[1], row[2], row[3]}, true, false, true, false, "Low"},
        {"aws/pcs", 1, 1, 0, 0, 0, {row[0], row[1], -1, -1, row[2], row[3], -1, -1}, false, true, true, true, "AWS"},
        {"aws/pcs", 1, 1, 2, 2, 2, {-1, -1, -1, -1, row[0], row[1], row[2], row[3]}, true, false, true, false, "AWS"},
        // An unknown view on a two-band plan changes nothing (the view 2 before stays).
        {"aws/pcs", 1, 1, 5, 5, 2, {-1, -1, -1, -1, row[0], row[1], row[2], row[3]}, true, false, true, false, "AWS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plan << " view " << c.view);
        plan(c.dualRx, c.dualTx);
        short view = c.view;
        analyzer->Graph_Set(view);
        EXPECT_EQ(view, c.written);
        EXPECT_EQ(G.Screen_Mode, c.screenMode);
        EXPECT_EQ(frameTops(analyzer), c.tops);
        if (c.dualRx == 1) {
            EXPECT_EQ(analyzer->CWBtUL->Value(), c.ul);
        }
        EXPECT_EQ(shown(analyzer, analyzer->Cmbim), c.cmb);
        if (c.dualRx == 1) {
            EXPECT_EQ(shown(analyzer, analyzer->Cmbim2), c.cmb2);
            EXPECT_EQ(analyzer->lblCmbL->Caption(), c.low);
        }
        EXPECT_EQ(shown(analyzer, analyzer->lblCmbL), c.captions);
        EXPECT_TRUE(shown(analyzer, &analyzer->Label1(7)));
        // The graph of the band shown: half height in the two-band view, full height alone.
        CWGraph* g = c.screenMode == 2 ? analyzer->CWGraph6 : analyzer->CWGraph1;
        EXPECT_EQ(g->Height(), c.screenMode == 0 ? frmMain::kHalfGraphTwips : frmMain::kFullGraphTwips);
    }
}

// Sweep mode holds ALC off: entered with ALC on it comes back on, entered with ALC off it stays
// off; the ALC button stays locked until Return.
TEST_F(AnalyzerScreen, AlcAcrossSweepMode)
{
    for (bool alcOn : {true, false}) {
        SCOPED_TRACE(alcOn ? "ALC on" : "ALC off");
        par->CWButton1->setEnabled(true);
        par->CWButton1->setValue(alcOn);
        analyzer->CWbtnmode(2).setValue(true);
        EXPECT_EQ(G.Meas_Mode, 2);
        EXPECT_FALSE(par->CWButton1->Value());
        EXPECT_FALSE(par->CWButton1->isEnabled());
        EXPECT_EQ(G.Alc_Sweep_Forced, 1);
        EXPECT_FALSE(analyzer->CWbtnmode(2).isEnabled());
        EXPECT_FALSE(analyzer->CWbtnselect(0).isEnabled());
        EXPECT_TRUE(shown(analyzer, analyzer->CWGraph3));
        EXPECT_TRUE(shown(analyzer, analyzer->frmswp));

        analyzer->CWbtnmode(1).setValue(true);
        EXPECT_EQ(par->CWButton1->Value(), alcOn);
        EXPECT_EQ(G.Alc_Sweep_Forced, 0);
        EXPECT_FALSE(par->CWButton1->isEnabled());
        EXPECT_FALSE(shown(analyzer, analyzer->CWGraph3));
        EXPECT_TRUE(shown(analyzer, analyzer->CWGraph2));
        analyzer->CWbtnmode(0).setValue(true);
    }
    // Return refused in remote mode still marks the return; the ALC button stays locked.
    G.Remote_Mode = 1;
    analyzer->CWbtnreturn->setValue(true);
    EXPECT_EQ(G.Analyzer_Return, 1);
    EXPECT_FALSE(par->CWButton1->isEnabled());
    // Locally, Return enables it again.
    G.Remote_Mode = 0;
    analyzer->CWbtnreturn->setValue(false);
    analyzer->CWbtnreturn->setValue(true);
    EXPECT_TRUE(par->CWButton1->isEnabled());
}

TEST_F(AnalyzerScreen, ModeButtonsAndStatus)
{
    analyzer->CWbtnmode(1).setValue(true);
    EXPECT_FALSE(analyzer->CWbtnmode(1).isEnabled());
    EXPECT_TRUE(analyzer->CWbtnmode(0).isEnabled());
    EXPECT_FALSE(analyzer->CWbtnmode(0).Value());
    EXPECT_EQ(G.Meas_Mode, 1);
    if (frame) {
        EXPECT_EQ(frame->panel(2)->text(), "Measurement mode of Time reference");
    }
    analyzer->CWbtnmode(0).setValue(true);
    if (frame) {
        EXPECT_EQ(frame->panel(2)->text(), "Measurement mode of Frquency reference");
    }
    EXPECT_DOUBLE_EQ(analyzer->CWGraph1->Axes(1).Minimum(), G.Rx_Start - 10);
    EXPECT_DOUBLE_EQ(analyzer->CWGraph1->Axes(1).Maximum(), G.Rx_Stop + 10);
}

// Im_Sel beyond a rebuilt list selects "ALL" (it always exists).
TEST_F(AnalyzerScreen, RememberedOrderBeyondRebuiltListFallsBackToAll)
{
    G.Im_Sel = 7;  // the band holds three orders: entries 0..3
    analyzer->CWbtnmode(1).setValue(true);
    EXPECT_EQ(analyzer->Cmbim->ListCount(), 4);
    EXPECT_EQ(analyzer->Cmbim->ListIndex(), 0);
    EXPECT_EQ(analyzer->Cmbim->Text(), "ALL");
    EXPECT_EQ(analyzer->Cmbim->List(1), "IM  3");
}

TEST_F(AnalyzerScreen, OrderLabelsAndEmptySlots)
{
    setCarriers(2110, 2120);  // lower products 2060, 2050, ... for orders 11, 13, ...
    struct Case {
        short rxStart, rxStop;
        short count;
        std::vector<QString> captions;
    } cases[] = {
        {2020, 2060, 5, {"IM 11 2060.0MHz", "IM 13 2050.0MHz", "IM 15 2040.0MHz", "IM 17 2030.0MHz"}},
        {2050, 2060, 2, {"IM 11 2060.0MHz", "IM 13 2050.0MHz", "No Detect", "No Detect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "receive band " << c.rxStart << " - " << c.rxStop);
        G.Rx_Start = c.rxStart;
        G.Rx_Stop = c.rxStop;
        for (int k = 0; k <= 3; ++k)
            analyzer->lblimdbc(k).setCaption("-120.0");
        EXPECT_EQ(analyzer->Show_IM_Freq(), c.count);
        for (int k = 0; k <= 3; ++k) {
            SCOPED_TRACE(testing::Message() << "slot " << k);
            EXPECT_EQ(analyzer->lblimfreq(k).Caption(), c.captions[std::size_t(k)]) << k;
            if (c.captions[std::size_t(k)] == "No Detect") {
                EXPECT_EQ(analyzer->lblimdbc(k).Caption(), "");
            }
        }
    }
    // The main field screen with no order in the band.
    useField();
    G.Rx_Start = 1800;
    G.Rx_Stop = 1810;
    field->lblimdbc(0).setCaption("-120.0");
    analyzer->Show_IM_Freq();
    EXPECT_EQ(field->lblimdbc(0).Caption(), "_ _ _._");
}

TEST_F(AnalyzerScreen, MarkersCutPerBand)
{
    plan(1, 0);
    struct Case {
        int band;
        float level, drawn;
    } cases[] = {{1, -55, -198}, {1, -60, -60}, {2, -55, -55}, {2, -35, -198}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << ", level " << c.level);
        CWGraph* g = c.band == 1 ? analyzer->CWGraph1 : analyzer->CWGraph6;
        if (c.band == 1)
            analyzer->Plot_IM_Marker(3, 2, c.level);
        else
            analyzer->Plot_IM_Marker2(3, 2, c.level);
        ASSERT_EQ(g->Plots(2).PointCount(), 2);
        EXPECT_FLOAT_EQ(float(g->Plots(2).yData()[0]), c.drawn) << c.band << " " << c.level;
        EXPECT_FLOAT_EQ(float(g->Plots(2).yData()[1]), -198);
        EXPECT_FLOAT_EQ(float(g->Plots(6).yData()[0]), c.drawn);
    }
    // Band 1 lower IM 3 of 2110 / 2170: 2050 MHz.
    EXPECT_DOUBLE_EQ(analyzer->CWGraph1->Plots(2).xData()[0], 2050);
}

TEST_F(AnalyzerScreen, MarkersForAllAndForOneOrder)
{
    // "ALL" with three orders: three markers, element 0 ends at 3; the placeholder writes -198.0.
    list(analyzer->Cmbim, {3, 5, 7}, 0);
    G.Im_First_Order = 3;
    analyzer->Show_IM_Markers(1, 0);
    EXPECT_EQ(G.Im_Freq[0], 3);
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE(testing::Message() << "slot " << k);
        EXPECT_EQ(analyzer->CWGraph1->Plots(k + 1).PointCount(), 2);
        EXPECT_EQ(analyzer->lblimdbc(k).Caption(), "-198.0");
    }
    // One order chosen while element 0 is 0: nothing drawn, the array kept.
    list(analyzer->Cmbim, {3, 5, 7}, 2);
    G.Im_Freq[0] = 0;
    G.Im_Freq[1] = 3;
    analyzer->Show_IM_Markers(0, 0);
    EXPECT_EQ(G.Im_Freq[0], 0);
    EXPECT_EQ(G.Im_Freq[1], 3);
    EXPECT_EQ(analyzer->CWGraph1->Plots(1).PointCount(), 0);
    // The time plot sets the order all the same.
    G.Time_Axis = 60;
    analyzer->Time_Plot_Add(0, 1);
    EXPECT_EQ(G.Im_Freq[0], 1);
    EXPECT_EQ(G.Im_Freq[1], 5);
}

TEST_F(AnalyzerScreen, TimePlotWindowClampAndUnit)
{
    G.Time_Axis = 60;
    G.Avg_Carrier_dBm = 43;
    struct Case {
        bool all;
        short unit;
        float t, level, drawn;
        double axisMin, axisMax;
    } cases[] = {
        {true, 0, 100, -50, -198, 40, 100},   {true, 0, 30, -205, -198, 0, 60},
        {false, 0, 100, -50, -50, 40, 100},   {false, 0, 30, -205, -205, 0, 60},
        {true, 1, 30, -150, -107, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.all << " " << c.t << " " << c.level);
        list(analyzer->Cmbim, {3, 5}, c.all ? 0 : 1);
        G.Im_First_Order = 3;
        G.Unit_dBm = c.unit;
        CWGraph* g = analyzer->CWGraph2;
        g->ClearData();
        g->Axes(1).SetMinMax(0, 60);
        G.Meas_Val[12] = c.level;
        analyzer->Time_Plot_Add(0, c.t);
        ASSERT_EQ(g->Plots(1).PointCount(), 1);
        EXPECT_FLOAT_EQ(float(g->Plots(1).yData()[0]), c.drawn);
        EXPECT_FLOAT_EQ(float(g->Plots(5).yData()[0]), c.drawn);
        EXPECT_DOUBLE_EQ(g->Axes(1).Minimum(), c.axisMin);
        EXPECT_DOUBLE_EQ(g->Axes(1).Maximum(), c.axisMax);
        // The slots without an order are hidden.
        EXPECT_EQ(g->Plots(3).LineStyle(), 0);
        EXPECT_EQ(g->Plots(2).LineStyle(), c.all ? 1 : 0);
    }
}

// The list click of time mode after a rebuild: back to "ALL" through the nested click, which
// restarts the graph too; Im_Sel kept; the flag cleared.
TEST_F(AnalyzerScreen, ListClickAfterRebuildInTimeMode)
{
    analyzer->CWbtnmode(1).setValue(true);
    list(analyzer->Cmbim, {3, 5, 7}, 0);
    G.Im_Sel = 2;
    G.Im_List_New = 1;
    G.Time_Pos = 12;
    const int before = analyzer->timeRestarts();
    analyzer->Cmbim->setListIndex(2);
    EXPECT_EQ(analyzer->Cmbim->ListIndex(), 0);
    EXPECT_EQ(analyzer->timeRestarts() - before, 2);
    EXPECT_EQ(G.Im_List_New, 0);
    EXPECT_EQ(G.Im_Sel, 2);
    EXPECT_EQ(G.Time_Pos, 0);
    EXPECT_EQ(analyzer->CWGraph2->Plots(1).PointCount(), 1);
    EXPECT_FLOAT_EQ(float(analyzer->CWGraph2->Plots(1).yData()[0]), -198);

    // RF on, no rebuild pending: a choice neither clears nor restarts; it is remembered.
    armButton(true);
    analyzer->Cmbim->setListIndex(2);
    EXPECT_EQ(analyzer->timeRestarts() - before, 2);
    EXPECT_EQ(G.Im_Sel, 2);
    armButton(false);
}

TEST_F(AnalyzerScreen, UnitChangeAndZoom)
{
    analyzer->CWButton2->setValue(true);
    analyzer->CWGraph1->Plots(1).ChartXY(1950, -120);
    analyzer->CWGraph3->Annotations(1).setCaption("peak");
    analyzer->CWGraph3->Cursors(4).setVisible(true);
    analyzer->CWeditref->setValue(-120);
    short sw = 0;
    analyzer->Change_Unit(sw);
    EXPECT_EQ(G.Unit_dBm, 1);
    for (CWGraph* g : {analyzer->CWGraph1, analyzer->CWGraph2, analyzer->CWGraph6, analyzer->CWGraph7}) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->Axes(2).Minimum(), -160);
        EXPECT_EQ(g->Axes(2).Maximum(), -20);
        EXPECT_EQ(g->Axes(2).Caption(), "IM Level [dBm]");
    }
    EXPECT_EQ(analyzer->CWGraph3->Axes(2).Minimum(), -160);
    EXPECT_EQ(analyzer->CWGraph3->Axes(2).Maximum(), -20);
    EXPECT_EQ(analyzer->CWeditref->FormatString(), ".0 \"dBm\"");
    EXPECT_EQ(analyzer->CWeditref->Value(), -120);  // not converted
    EXPECT_EQ(analyzer->CWGraph1->Plots(1).PointCount(), 0);
    EXPECT_EQ(analyzer->CWGraph3->Annotations(1).Caption(), "");
    EXPECT_FALSE(analyzer->CWGraph3->Cursors(4).Visible());
    EXPECT_EQ(analyzer->lblimunit(0).Caption(), "dBm");  // frame 0 main
    EXPECT_EQ(analyzer->lblimunit(4).Caption(), "dBc");  // frame 0 other
    EXPECT_EQ(analyzer->lblimunit(9).Caption(), "dBm");  // frame 4 main
    EXPECT_EQ(analyzer->lblimunit(8).Caption(), "dBc");  // frame 4 other

    sw = 1;
    analyzer->Change_Unit(sw);
    EXPECT_EQ(G.Unit_dBm, 0);
    EXPECT_EQ(analyzer->CWGraph1->Axes(2).Maximum(), -60);
    EXPECT_EQ(analyzer->CWGraph3->Axes(2).Maximum(), -60);
    // Zoom released: the four result graphs' tops only.
    analyzer->CWButton2->setValue(false);
    EXPECT_EQ(analyzer->CWGraph7->Axes(2).Maximum(), -100);
    EXPECT_EQ(analyzer->CWGraph3->Axes(2).Maximum(), -60);

    // Second read-out follows the main one.
    G.Avg_Carrier_dBm = 43;
    analyzer->lblimdbc(1).setCaption("-120.0");
    EXPECT_EQ(analyzer->lblimdbm(1).Caption(), "-77.0 ");
}

TEST_F(AnalyzerScreen, ReferenceLineAndCursorDrags)
{
    analyzer->CWeditref->setValue(-150);
    for (CWGraph* g : {analyzer->CWGraph1, analyzer->CWGraph2, analyzer->CWGraph6, analyzer->CWGraph7}) {
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_DOUBLE_EQ(g->Cursors(1).YPosition(), -150);
    }
    EXPECT_DOUBLE_EQ(analyzer->CWGraph3->Cursors(3).YPosition(), -150);

    struct Case {
        int graph, cursor;
        double y, ref;
    } cases[] = {
        {1, 1, -123.46, -123.5}, {6, 1, -130.0, -130.0}, {3, 3, -140.04, -140.0},
        {2, 1, -110.0, -140.0},  // time graphs do not move the reference
        {1, 2, -110.0, -140.0},  // other cursors are ignored
        {1, 1, -10.0, -40.0},    // beyond the edit's range: its limit
        {1, 1, -500.0, -200.0},
    };
    for (const Case& c : cases) {
        analyzer->CWGraph_CursorMove(c.graph, c.cursor, 1950, c.y);
        EXPECT_DOUBLE_EQ(analyzer->CWeditref->Value(), c.ref) << c.graph << " " << c.y;
    }
    analyzer->CWGraph3->Axes(1).SetMinMax(1900, 2000);
    G.Avg_Carrier_dBm = 43;
    analyzer->CWGraph_CursorMove(3, 2, 1950, -110);
    EXPECT_EQ(analyzer->CWGraph3->Annotations(2).Caption(), "1950.0 MHz, -110.0 dBc (-67.0 dBm)");
    EXPECT_DOUBLE_EQ(analyzer->CWGraph3->Annotations(2).CaptionX(), 1997);
    EXPECT_DOUBLE_EQ(analyzer->CWGraph3->Annotations(2).CaptionY(), -90);
}

TEST_F(AnalyzerScreen, DoubleClickSwitchesViewsOnlyWithRfOff)
{
    plan(1, 0);
    short view = 0;
    analyzer->Graph_Set(view);
    armButton(true);
    analyzer->CWGraph_DoubleClick(6);
    EXPECT_EQ(G.Screen_Mode, 0);
    armButton(false);
    analyzer->CWGraph_DoubleClick(6);
    EXPECT_EQ(G.Screen_Mode, 2);
    analyzer->CWGraph_DoubleClick(7);
    EXPECT_EQ(G.Screen_Mode, 0);
    analyzer->CWGraph_DoubleClick(2);
    EXPECT_EQ(G.Screen_Mode, 1);
    // A single-band plan stays in view 1.
    plan(0, 0);
    analyzer->CWGraph_DoubleClick(1);
    EXPECT_EQ(G.Screen_Mode, 1);
}

TEST_F(AnalyzerScreen, MinMaxAnnotations)
{
    G.Im_Freq[0] = 2;
    G.Im_Freq[1] = 3;
    analyzer->Slot_Order = {0, 3, 5, 0, 0};  // the orders the extremes were read of
    G.Slot_Min = {0, -120.3f, -130.0f, 0, 0};
    G.Slot_Max = {0, -101.7f, -110.0f, -200, -200};
    analyzer->CWGraph1->Axes(1).SetMinMax(1910, 1990);
    analyzer->CWGraph1->Axes(2).SetMinMax(-200, -100);
    analyzer->CWGraph2->Axes(1).SetMinMax(0, 60);
    analyzer->CWGraph2->Axes(2).SetMinMax(-200, -100);
    analyzer->MinMaxDisp();
    CWAnnotation& a1 = analyzer->CWGraph1->Annotations(1);
    EXPECT_EQ(a1.Caption(), "Min : -120.3dBc  Max : -101.7dBc");
    EXPECT_DOUBLE_EQ(a1.CaptionX(), 1989);
    EXPECT_DOUBLE_EQ(a1.CaptionY(), -111);
    EXPECT_TRUE(a1.Visible());
    EXPECT_DOUBLE_EQ(analyzer->CWGraph1->Annotations(2).CaptionY(), -121);
    EXPECT_DOUBLE_EQ(analyzer->CWGraph2->Annotations(2).CaptionX(), 59.5);
    EXPECT_FALSE(analyzer->CWGraph1->Annotations(3).Visible());

    // One order chosen: annotation 2 keeps its text; the time axis moved and is followed.
    G.Unit_dBm = 1;
    G.Avg_Carrier_dBm = 43;
    G.Im_Freq[0] = 1;
    analyzer->MinMaxDisp();
    EXPECT_EQ(a1.Caption(), "Min : -77.3dBm  Max : -58.7dBm");
    EXPECT_EQ(analyzer->CWGraph1->Annotations(2).Caption(), "Min : -130.0dBc  Max : -110.0dBc");
    analyzer->CWGraph2->Axes(1).SetMinMax(40, 100);
    analyzer->MinMaxRepos();
    EXPECT_DOUBLE_EQ(analyzer->CWGraph2->Annotations(1).CaptionX(), 99.5);
}

TEST_F(AnalyzerScreen, ListsTakeNoTypedText)
{
    EXPECT_FALSE(analyzer->Cmbim->isEditable());
    EXPECT_FALSE(analyzer->Cmbim2->isEditable());
}

// The parameter editor opened from the analyzer screen with carrier 2 off: its switch cleared,
// P2 at the edit's lowest value (its range starts at 9 dBm), the carrier still off; the lowest
// order's frequency and number of each band.
TEST_F(AnalyzerScreen, ParameterEditorButtonCarriesTheSettings)
{
    setLevels(43, 0);
    analyzer->Show_IM_Freq();
    analyzer->CWbtnselect(0).setValue(true);
    EXPECT_EQ(par->ChkEqu->Value(), 0);
    EXPECT_EQ(par->CWeditpower(2).Value(), par->CWeditpower(2).Minimum());
    EXPECT_EQ(G.Tx_Level[1], 0);
    EXPECT_EQ(par->CWeditpower(1).Value(), 43);
    EXPECT_EQ(par->lblpara_im->Caption(), "3");
    EXPECT_DOUBLE_EQ(par->CWeditimfreq->Value(), 2050);
    EXPECT_DOUBLE_EQ(par->CWeditfreq(1).Value(), 2110);
    EXPECT_FALSE(analyzer->isVisible());
}

// Each entry into sweep mode appends the legend's two sample points again; moving over the
// band-1 time graph shows the hint.
TEST_F(AnalyzerScreen, SweepLegendAndTimeGraphHint)
{
    const int before = analyzer->CWGraph4->Plots(1).PointCount();
    for (int i = 0; i < 3; ++i) {
        analyzer->CWbtnmode(2).setValue(true);
        analyzer->CWbtnmode(0).setValue(true);
    }
    EXPECT_EQ(analyzer->CWGraph4->Plots(1).PointCount() - before, 6);
    EXPECT_EQ(analyzer->CWGraph4->Plots(2).yData().back(), 2.5);
    EXPECT_EQ(analyzer->CWGraph4->Plots(1).yData().back(), 7.5);
    if (frame) {
        analyzer->CWGraph2_MouseMove();
        EXPECT_EQ(frame->panel(2)->text(), "To Display History Marker, Double Click!");
    }
}
