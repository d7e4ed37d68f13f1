// The analyzer screen's layout: the result frames, lists, left-column buttons, sweep panel and
// legend; the activation, the three views and the result frames of each, the mode buttons with
// ALC held off across sweep mode, and the return, parameter-editor, self-test, capture and
// sweep-parameter buttons.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/frmMDI.h"
#include "engine/SweepPairs.h"
#include "engine/RunError.h"
#include "platform/VbNum.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/AnalyzerRules.h"
#include "screens/ui/AnalyzerLabels.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QLabel>

namespace {

using analyzerlabels::kDim;
using analyzerlabels::kText;
const QColor kFrameBackground(238, 240, 243);
// Value colours of the result slots (k and k + 4).
const QColor kSlotColor[4] = {QColor(0, 128, 0), QColor(0, 128, 128), QColor(255, 0, 255),
                              QColor(128, 128, 0)};

// Places, twips.
constexpr int kGraphLeft = 2760;
constexpr int kGraphWidth = 9120;
constexpr int kGraphTop = 1710;
constexpr int kLowerTop = kGraphTop + frmMain::kHalfGraphTwips + 120;
// The frames start 120 twips to the right of the result graphs (2760 + 9120 + 120 = 12000) and end
// at 15240, which is also the right edge of the 12480 wide sweep graph in layoutDisplay.
constexpr int kFrameLeft = 12000;
constexpr int kFrameWidth = 3240;
constexpr int kFrameHeight = 1500;
// Tops of the four frame rows, 1620 apart: the frame height of 1500 and a gap of 120.
// IM_Frame_Layout indexes this array with the row from frameRow, which must therefore stay within
// 0 to 3.
constexpr int kFrameTop[4] = {1710, 3330, 4950, 6570};
constexpr int kListTop = 1110;
constexpr int kListHeight = 480;
constexpr int kCmbLeftDual = 9120;
constexpr int kCmbLeftSingle = 12360;

using analyzerlabels::label;

constexpr formkit::ButtonKit button;

// Common start state of the four result graphs. Cursor 1 is the reference line that
// CWeditref_ValueChanged moves. The frequency range of 0 to 10 only holds until Form_Activate sets
// the axes from the receive bands.
void setupResultGraph(CWGraph* g, bool timeGraph)
{
    g->Axes(1).setCaption(timeGraph ? "Time [s]" : "Frequency [MHz]");
    g->Axes(1).SetMinMax(0, timeGraph ? 60 : 10);
    g->Axes(2).setCaption("IM Level [dBc]");
    g->Axes(2).SetMinMax(-200, -100);
    for (int p = 1; p <= 8; ++p) {
        g->Plots(p).setLineStyle(p <= 4 ? 1 : 0);
        g->Plots(p).setPointStyle(p <= 4 ? 0 : 10);
    }
    CWCursor& ref = g->Cursors(1);
    ref.setStyle(CWCursor::Style::HorizontalLine);
    ref.setColor(QColor(255, 64, 64));
    ref.SetPosition(0, -100);
    ref.setDraggable(true);
    for (int a = 1; a <= 4; ++a) {
        CWAnnotation& n = g->Annotations(a);
        n.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        n.setVisible(false);
    }
}

// Null while the MDI frame is not loaded; loaded is asked first so that the accessor is not called
// for a frame that is not there. Callers must test the result.
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }

void statusText(const QString& text)
{
    if (frmMDI* f = frame())
        if (QLabel* p = f->panel(2))
            p->setText(text);
}

} // namespace

// The handlers are wired last, after the controls made here exist and have their start values, so
// that setting those values does not run the handlers wired here.
void frmMain::buildDisplay()
{
    buildResultFrames();
    buildDisplayButtons();
    buildSweepPanel();
    setupInputs();
    setupGraphs();
    wireDisplayHandlers();
}

// The result frames and their unit labels, the reference and IM-list captions.
void frmMain::buildResultFrames()
{
    // Frames 0 to 3 hold the result slots of band 1, frames 4 to 7 those of band 2. They get their
    // places and labels in layoutDisplay.
    for (int k = 0; k <= 7; ++k) {
        auto* f = new VbFrame(this);
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, kFrameBackground);
        p.setColor(QPalette::WindowText, QColor(40, 40, 40));
        f->setPalette(p);
        // The background here repeats the numbers of kFrameBackground; change both together.
        f->setStyleSheet("QGroupBox { background-color: rgb(238, 240, 243); "
                         "border: 1px solid rgb(120, 126, 136); margin: 0; padding: 0; }");
        Frame5.add(k, f);
    }
    // Two unit labels for each of the eight frames, one for the level and one for the same level
    // in the other unit.
    for (int i = 0; i <= 15; ++i)
        lblimunit.add(i, label(this, "dBc", 11, QColor(60, 60, 60), Qt::AlignLeft | Qt::AlignVCenter,
                               true));
    Label1.add(6, label(this, "Ref. Line", 11, kDim, Qt::AlignLeft | Qt::AlignVCenter));
    Label1.add(7, label(this, "IM  :", 12, kText, Qt::AlignRight | Qt::AlignVCenter, true));
    lblCmbL = label(this, "Low", 12, kText, Qt::AlignRight | Qt::AlignVCenter, true);
    lblCmbL->setObjectName("lblCmbL");
    lblCmbU = label(this, "Up", 12, kText, Qt::AlignRight | Qt::AlignVCenter, true);
    lblCmbU->setObjectName("lblCmbU");
    // The list captions stay hidden until Graph_Set knows the view and shows those that belong to
    // it.
    Label1(7).hide();
    lblCmbL->hide();
    lblCmbU->hide();
}

// Zoom, Capture and the hidden self-test button.
void frmMain::buildDisplayButtons()
{
    CWButton2 = button(this, "CWButton2", "Zoom In", "Zoom Out");
    CWbtCapture = button(this, "CWbtCapture", "CAPTURE");
    CWbtCapture->setMode(CWButton::Mode::Momentary);
    CWbtnselect.add(1, button(this, "", "SELF TEST"));
    CWbtnselect(1).setMode(CWButton::Mode::Momentary);
    CWbtnselect(1).hide();
}

// The sweep panel frmswp with its small up/down graph CWGraph4 and legend.
void frmMain::buildSweepPanel()
{
    // The panel starts hidden and Band_Graphs_Shown shows it in sweep mode only. Frame3 is its
    // child, so it cannot appear without it; the sweep buttons are moved into the panel later, by
    // layoutDisplay.
    frmswp = new QWidget(this);
    frmswp->setObjectName("frmswp");
    frmswp->setAutoFillBackground(true);
    QPalette sp = frmswp->palette();
    sp.setColor(QPalette::Window, QColor(20, 24, 30));
    frmswp->setPalette(sp);
    frmswp->hide();
    frmswp1 = new QWidget(this);
    frmswp1->setObjectName("frmswp1");
    frmswp1->hide();
    Frame3 = new QWidget(frmswp);
    Frame3->setObjectName("Frame3");
    CWGraph4 = new CWGraph(Frame3);
    CWGraph4->setObjectName("CWGraph4");
    for (int a = 1; a <= 2; ++a)
        CWGraph4->Axes(a).setVisible(false);
    CWGraph4->Axes(1).SetMinMax(0, 10);
    CWGraph4->Axes(2).SetMinMax(0, 10);
    CWGraph4->Plots(1).setLineColor(QColor(255, 255, 0));
    CWGraph4->Plots(2).setLineColor(QColor(0, 255, 255));
    Label4.add(0, label(Frame3, "Freq Up", 11, kText, Qt::AlignLeft | Qt::AlignVCenter));
    Label4.add(1, label(Frame3, "Freq Down", 11, kText, Qt::AlignLeft | Qt::AlignVCenter));
}

// The reference edit and the IM-order lists.
void frmMain::setupInputs()
{
    // The range comes before the value, so that -100 is set within the limits that apply. The
    // handler is not wired yet, so this value moves no reference line; setupGraphs places the
    // lines at -100 itself, and the two numbers must agree.
    CWeditref->SetMinMax(-200, -40);
    CWeditref->setFormatString(".0 \"dBc\"");
    CWeditref->setValue(-100);
    Cmbim->setEditable(false);
    Cmbim2->setEditable(false);
    // Typed characters never reach the lists' text (arrow keys still move the selection).
    Cmbim->onKeyPress = [](int& ascii) { ascii = 0; };
    Cmbim2->onKeyPress = [](int& ascii) { ascii = 0; };
}

// The result graphs, the sweep graph CWGraph3 with its cursors, the screen colours.
void frmMain::setupGraphs()
{
    // Graphs 1 and 6 are the frequency graphs of bands 1 and 2, graphs 2 and 7 their time graphs.
    setupResultGraph(CWGraph1, false);
    setupResultGraph(CWGraph2, true);
    setupResultGraph(CWGraph6, false);
    setupResultGraph(CWGraph7, true);
    CWGraph2->hide();  // the load shows the band-1 frequency graph; the modes the others
    CWGraph3->Axes(1).setCaption("IM Frequency [MHz]");
    CWGraph3->Axes(2).setCaption("IM Level [dBc]");
    CWGraph3->Axes(2).SetMinMax(-200, -60);
    // Cursor 3 is the reference line. Cursors 4 and 5 stay hidden until SweepMaxHold has a peak to
    // mark. Sweep_Wire also writes the style, dragging and visibility of cursors 1, 2, 4 and 5, so
    // whichever of the two runs later decides these.
    for (int c = 1; c <= 5; ++c) {
        CWCursor& cur = CWGraph3->Cursors(c);
        cur.setStyle(c == 3 ? CWCursor::Style::HorizontalLine : CWCursor::Style::Crosshair);
        cur.setDraggable(c <= 3);
        cur.setVisible(c <= 3);
    }
    CWGraph3->Cursors(3).setColor(QColor(255, 64, 64));
    CWGraph3->Cursors(3).SetPosition(0, -100);
    for (int a = 1; a <= 2; ++a)
        CWGraph3->Annotations(a).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (CWGraph* g : {CWGraph1, CWGraph6, CWGraph2, CWGraph7})
        Apply_Graph_Colors(g, false);
}

// The display's events.
void frmMain::wireDisplayHandlers()
{
    CWbtnmode.on(&CWButton::onValueChanged, [this](int i, bool v) { CWbtnmode_ValueChanged(i, v); });
    CWbtnselect.on(&CWButton::onValueChanged,
                   [this](int i, bool v) { CWbtnselect_ValueChanged(i, v); });
    CWbtnreturn->onValueChanged = [this](bool v) { CWbtnreturn_ValueChanged(v); };
    CWbtCapture->onValueChanged = [this](bool v) { CWbtCapture_ValueChanged(v); };
    CWbtnswppara->onValueChanged = [this](bool v) { CWbtnswppara_ValueChanged(v); };
    CWButton2->onValueChanged = [this](bool v) { CWButton2_ValueChanged(v); };
    CWeditref->onValueChanged = [this](double v, double, bool) { CWeditref_ValueChanged(v); };
    Cmbim->onClick = [this] { Cmbim_Click(); };
    Cmbim2->onClick = [this] { Cmbim2_Click(); };
    // The numbers are those in the graphs' names, and CWGraph_CursorMove and CWGraph_DoubleClick
    // tell the graphs apart by them.
    const std::pair<int, CWGraph*> graphs[] = {{1, CWGraph1}, {2, CWGraph2}, {3, CWGraph3},
                                               {6, CWGraph6}, {7, CWGraph7}};
    for (const auto& [n, g] : graphs) {
        // A plain copy, because a lambda cannot capture a structured binding before C++20; each
        // handler keeps its own number after the loop has ended.
        const int graph = n;
        g->onCursorMove = [this, graph](int index, double x, double y, bool) {
            CWGraph_CursorMove(graph, index, x, y);
        };
        if (graph != 3)
            g->onDoubleClick = [this, graph] { CWGraph_DoubleClick(graph); };
    }
    CWGraph2->onMouseMove = [this](int, int, double, double) { CWGraph2_MouseMove(); };
}

// Places everything in twips; plain Qt widgets have no Move of that kind and are converted with
// twips::toPx. It must run after the build methods, since it uses the frames, unit labels and
// panel they create.
void frmMain::layoutDisplay()
{
    // Left column.
    Label1(6).Move(120, 1860, 2535, 330);
    CWbtCapture->Move(120, 3660, 2535, 660);
    // The mode buttons come at 4560, 5340 and 6120: each is 660 high with a gap of 120.
    for (int i = 0; i <= 2; ++i)
        CWbtnmode(i).Move(120, 4560 + i * 780, 2535, 660);
    CWButton2->Move(120, 7020, 2535, 660);
    CWbtnselect(1).Move(120, 7740, 2535, 600);

    // Lists above the graphs.
    Label1(7).Move(kCmbLeftSingle - 900, kListTop, 780, kListHeight);
    lblCmbL->Move(kCmbLeftDual - 1020, kListTop, 960, kListHeight);
    lblCmbU->Move(kCmbLeftSingle - 1020, kListTop, 960, kListHeight);
    Cmbim->Move(kCmbLeftDual, kListTop, 2040, kListHeight);
    Cmbim2->Move(kCmbLeftSingle, kListTop, 2040, kListHeight);

    // Graphs: band 1 on top, band 2 below in the two-band view; the view sets the heights.
    for (CWGraph* g : {CWGraph1, CWGraph2})
        g->Move(kGraphLeft, kGraphTop, kGraphWidth, kFullGraphTwips);
    for (CWGraph* g : {CWGraph6, CWGraph7})
        g->Move(kGraphLeft, kLowerTop, kGraphWidth, kHalfGraphTwips);
    // Sweep mode: the sweep graph over the graphs and result frames, the slider and the panel.
    CWGraph3->Move(kGraphLeft, kGraphTop, 12480, 4080);
    CWSlide1->Move(kGraphLeft, 5850, 12480, 690);
    frmswp->setGeometry(twips::toPx(kGraphLeft), twips::toPx(6570), twips::toPx(12480),
                        twips::toPx(1500));
    // With no width and height this widget covers nothing, even when Band_Graphs_Shown makes it
    // visible.
    frmswp1->setGeometry(twips::toPx(15240), twips::toPx(7920), 0, 0);
    // Qt hides a widget when its parent changes, so show must be called again afterwards. The
    // position is relative to the panel, and the widget only appears on screen once the panel
    // itself is visible.
    auto intoSweep = [this](QWidget* w, int left, int top, int width, int height) {
        w->setParent(frmswp);
        w->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
        w->show();
    };
    intoSweep(CWbtnswppara, 120, 120, 2205, 795);
    intoSweep(CWBtUL, 2400, 120, 1485, 795);
    intoSweep(CWbtnswphold, 3960, 120, 1800, 795);
    intoSweep(CWbtnswpsingle, 5835, 120, 1800, 795);
    intoSweep(lbl_Time, 7710, 120, 1500, 795);
    intoSweep(Frame3, 9300, 60, 3060, 1380);
    CWGraph4->setGeometry(0, 0, twips::toPx(1320), twips::toPx(1380));
    Label4(0).Move(1380, 120, 1620, 510);
    Label4(1).Move(1380, 750, 1620, 510);
    // intoSweep has just shown this button; Form_Activate shows it again only with two receive
    // bands.
    CWBtUL->hide();

    // Result frames: order and frequency on top, the level with its unit, the other unit below.
    for (int k = 0; k <= 7; ++k) {
        VbFrame& f = Frame5(k);
        f.Move(kFrameLeft, kFrameTop[k % 4], kFrameWidth, kFrameHeight);
        const int s = k % 4;
        // The unit captions of frame k: (k, k + 4) in band 1, (2k + 1, 2k) in band 2.
        VbLabel& mainUnit = lblimunit(k < 4 ? k : 2 * k + 1);
        // Change_Unit picks the captions by the same index rule, so both must change together.
        // Frame 5, for example, has label 11 beside the level and label 10 below it.
        VbLabel& otherUnit = lblimunit(k < 4 ? k + 4 : 2 * k);
        mainUnit.setCaption("dBc");
        otherUnit.setCaption("dBm");
        // From here on the labels are children of the frame: their places are relative to it, and
        // they move and hide with it.
        for (VbLabel* l : {&lblimfreq(k), &lblimdbc(k), &lblimdbm(k), &mainUnit, &otherUnit}) {
            l->setParent(&f);
            l->show();
        }
        lblimfreq(k).setForeColor(QColor(30, 30, 30));
        lblimfreq(k).setFont(analyzerlabels::font(11, true));
        lblimfreq(k).Move(90, 60, 3060, 360);
        // Slots k and k + 4 share a colour, so the same position in either band looks alike.
        lblimdbc(k).setForeColor(kSlotColor[s]);
        lblimdbc(k).setFont(analyzerlabels::font(24, true));
        lblimdbc(k).setCaption("-198.0");
        lblimdbc(k).Move(60, 435, 2280, 600);
        mainUnit.Move(2400, 510, 780, 480);
        lblimdbm(k).setForeColor(kSlotColor[s]);
        lblimdbm(k).setFont(analyzerlabels::font(12, true));
        lblimdbm(k).setCaption("-200.0");
        lblimdbm(k).Move(60, 1050, 2280, 390);
        otherUnit.Move(2400, 1050, 780, 390);
    }
    // A first arrangement for band 1 alone; Graph_Set arranges the frames again for the real view
    // when the form is activated.
    short view = 1;
    IM_Frame_Layout(view);
}

// Places the result frames for view 0 (both bands), 1 (band 1) or 2 (band 2). Without a second
// receive band the view is taken as 1, and a view outside 0 to 2 changes nothing. It reads
// G.Meas_Mode, so the mode must be stored before the call.
void frmMain::IM_Frame_Layout(short view)
{
    if (G.Dual_Rx == 0)
        view = 1;
    if (view < 0 || view > 2)
        return;
    for (int k = 0; k <= 7; ++k) {
        const std::optional<int> row = analyzer::frameRow(view, k);
        // The sweep graph takes the frames' room in sweep mode.
        Frame5(k).setVisible(row.has_value() && G.Meas_Mode != 2);
        // A frame gets its row even in sweep mode, where it stays hidden. A frame without a row is
        // hidden and parked at 8000, below the top of the last row.
        if (row)
            Frame5(k).setTop(kFrameTop[*row]);
        else
            Frame5(k).setTop(8000);
    }
}

// Switches to one of the three views: graph places, result frames, band button and IM lists. When
// effectiveView gives no view, nothing is touched. With a single receive band, 1 is written back
// through the reference, so callers pass a local variable and G.Screen_Mode is only written here,
// once the view is accepted.
void frmMain::Graph_Set(short& view)
{
    const std::optional<short> v = analyzer::effectiveView(view, G.Dual_Rx);
    if (!v)
        return;
    if (G.Dual_Rx == 0)
        view = 1;
    switch (*v) {
    case 0:
        // At half height the band 1 graphs end 120 twips above the band 2 graphs, so neither pair
        // has to be raised.
        for (CWGraph* g : {CWGraph1, CWGraph2})
            g->Move(kGraphLeft, kGraphTop, kGraphWidth, kHalfGraphTwips);
        for (CWGraph* g : {CWGraph6, CWGraph7})
            g->Move(kGraphLeft, kLowerTop, kGraphWidth, kHalfGraphTwips);
        break;
    case 1:
        // At full height these graphs cover the place of the band 2 graphs, which
        // Band_Graphs_Shown leaves visible with two receive bands. Raising them is what makes the
        // chosen band the one seen.
        for (CWGraph* g : {CWGraph1, CWGraph2}) {
            g->raise();
            g->Move(kGraphLeft, kGraphTop, kGraphWidth, kFullGraphTwips);
        }
        break;
    case 2:
        for (CWGraph* g : {CWGraph6, CWGraph7}) {
            g->raise();
            g->Move(kGraphLeft, kGraphTop, kGraphWidth, kFullGraphTwips);
        }
        break;
    }
    IM_Frame_Layout(*v);
    G.Screen_Mode = *v;
    if (G.Dual_Rx == 1) {
        // A change of this button runs CWBtUL_ValueChanged, which sets G.Rx_Upper and prepares the
        // sweep again for the other band.
        CWBtUL->setValue(*v == 2);
        if (*v == 0) {
            lblCmbL->setCaption(G.Dual_Tx == 0 ? "Low" : "AWS");
            lblCmbU->setCaption(G.Dual_Tx == 0 ? "Up" : "PCS");
        }
    }
    Label1(7).show();
    Label1(7).setLeft(*v == 0 ? kCmbLeftDual - 1860 : kCmbLeftSingle - 900);
    lblCmbL->setVisible(*v == 0);
    lblCmbU->setVisible(*v == 0);
    // In view 1 this list takes the place of Cmbim2, which is hidden then; in view 0 it moves left
    // to 9120 so that both fit.
    Cmbim->setLeft(*v == 0 ? kCmbLeftDual : kCmbLeftSingle);
    Cmbim->setVisible(*v != 2);
    Cmbim2->setVisible(*v != 1);
    if (*v == 2)
        Show_IM_Freq2();
    else
        Show_IM_Freq();
    // The sweep graph and panel stay in front in sweep mode.
    if (G.Meas_Mode == 2) {
        CWGraph3->raise();
        frmswp->raise();
        CWSlide1->raise();
    }
}

// Brings the screen in line with the current band setup: IM lists, axes, mode, menus, view and
// sweep tables. The lists are first built with selection 0; the mode handler, when it runs, builds
// them again with the stored selections.
void frmMain::Form_Activate()
{
    const short count1 = Show_IM_Freq();
    std::optional<ListBuild> band2;
    if (G.Dual_Rx == 1)
        band2 = ListBuild{Show_IM_Freq2(), 0};
    Rebuild_Lists({count1, 0}, band2);
    // The axis reaches 10 MHz past the band on both sides: a band of 1700 to 1750 gives 1690 to
    // 1760.
    CWGraph1->Axes(1).SetMinMax(G.Rx_Start - 10, G.Rx_Stop + 10);
    if (G.Dual_Rx == 1)
        CWGraph6->Axes(1).SetMinMax(G.Rx2_Start - 10, G.Rx2_Stop + 10);
    else
        Cmbim2->hide();
    // Pressing the button of the mode runs the mode handler (a button already pressed does not).
    CWbtnmode(G.Meas_Mode).setValue(true);

    if (frmMDI* f = frame()) {
        // The last three menu entries are released only while RF is off; during a run they keep
        // the state they have.
        f->mnuhistorystart->setEnabled(true);
        f->mnuhistorystop->setEnabled(false);
        f->mnuprint->setEnabled(true);
        if (!run::owner().analyzerRfOn())
            for (QAction* a : {f->mnuinitial, f->mnuktrnconfig, f->mnuconnection})
                a->setEnabled(true);
    }
    CWBtUL->hide();
    // With one receive band the button also fills the room of the hidden CWBtUL: 120 + 3765 and
    // 2400 + 1485 both end at 3885. With two bands it shrinks to 2205.
    CWbtnswppara->setWidth(3765);
    if (G.Dual_Rx == 1) {
        CWbtnswppara->setWidth(2205);
        CWBtUL->show();
        CWBtUL->setOffText(G.Dual_Tx != 0 ? "AWS" : "Lower");
        CWBtUL->setOnText(G.Dual_Tx != 0 ? "PCS" : "Upper");
        short view = G.Screen_Mode;
        Graph_Set(view);
    } else {
        short view = 1;
        Graph_Set(view);
    }
    if (forms::loaded<frmMainTop>())
        forms::get<frmMainTop>()->Timer_rssi->setEnabled(false);
    if (frmMDI* f = frame()) {
        f->setWindowTitle("DOV Irederev - Rudodiru Mode");
        f->window_set();
    }
    // The sweep's carrier-pair tables of both receive bands, all zero.
    G.Swp_Pairs = std::make_shared<engine::SweepPairs>(G.Rx_Start, G.Rx_Stop);
    G.Swp2_Pairs = std::make_shared<engine::SweepPairs>(G.Rx2_Start, G.Rx2_Stop);
}

// Which result graphs the mode shows.
void frmMain::Band_Graphs_Shown()
{
    // Visibility follows the mode and the number of receive bands, not the view: which band lies
    // in front is settled by the raise calls in Graph_Set.
    const bool dual = G.Dual_Rx == 1;
    const short mode = G.Meas_Mode;
    CWGraph1->setVisible(mode == 0);
    CWGraph2->setVisible(mode == 1);
    CWGraph6->setVisible(dual && mode == 0);
    CWGraph7->setVisible(dual && mode == 1);
    CWGraph3->setVisible(mode == 2);
    for (QWidget* w : {static_cast<QWidget*>(Frame3), frmswp, frmswp1, static_cast<QWidget*>(CWSlide1)})
        w->setVisible(mode == 2);
    // The frames depend on the mode as well, since sweep mode hides them all.
    IM_Frame_Layout(G.Screen_Mode);
    if (mode == 2) {
        CWGraph3->raise();
        frmswp->raise();
        CWSlide1->raise();
    }
}

void frmMain::CWbtnmode_ValueChanged(int index, bool value)
{
    // modeWork releases the other two mode buttons, which leads back here with false; this return
    // keeps such a release from starting mode work.
    if (!value)
        return;
    // A refused press is undone with showValue, which changes the button's look without running
    // this handler again.
    if (Local_Touch_Refused([this, index] { CWbtnmode(index).showValue(false); }))
        return;
    modeWork(index);
}

// Chooses a mode from code, without the local touch check. The button is only shown as pressed and
// the work is called directly, so it is done once; a mode already chosen is left alone.
void frmMain::chooseMode(int index)
{
    if (CWbtnmode(index).Value())
        return;
    CWbtnmode(index).showValue(true);
    modeWork(index);
}

// Does the switch to mode index, which must be 0 (frequency), 1 (time) or 2 (sweep). The ALC state
// kept for sweep mode is put back first, and G.Meas_Mode is stored before Band_Graphs_Shown, which
// reads it.
void frmMain::modeWork(int index)
{
    Cmbim->setEnabled(true);
    Cmbim2->setEnabled(true);
    frmParameter* par = forms::frmParameter_();
    // Undoes what entering sweep mode did to ALC. If G.Alc_Saved was 0 on entry, G.Alc_Off holds
    // 0, so the button goes on again and G.Alc_Saved returns to 0. If it was 1, the button stays
    // off and G.Alc_Saved stays 1.
    if (G.Alc_Sweep_Forced == 1) {
        if (G.Alc_Off == 0) {
            par->CWButton1->setValue(true);
            G.Alc_Saved = 0;
        } else {
            par->CWButton1->setValue(false);
            G.Alc_Saved = 1;
        }
        G.Alc_Sweep_Forced = 0;
    }

    // Update_Band_Graphs advances the time axis from this stamp, so it is renewed here; an older
    // one would count time from before the mode was chosen.
    if (index == 1)
        G.Meas_Stamp = clk::Timer();
    const bool rfOff = !run::owner().analyzerRfOn();
    for (int i = 0; i <= 2; ++i) {
        if (i == index)
            continue;
        // The frequency and time modes can be exchanged during a run, but the sweep button is
        // enabled only while RF is off.
        CWbtnmode(i).setValue(false);
        CWbtnmode(i).setEnabled(i == 2 ? rfOff : true);
    }
    // The pressed button is locked, so a second click cannot release it and leave the screen
    // without a mode.
    CWbtnmode(index).setEnabled(false);
    static const char* const kStatus[] = {"Measurement mode of Frquency reference",
                                          "Measurement mode of Time reference",
                                          "Measurement mode of Frequency Sweep reference"};
    statusText(kStatus[index]);
    G.Meas_Mode = static_cast<short>(index);
    CWbtnselect(0).setEnabled(index != 2);

    if (index == 0)
        CWGraph1->Axes(1).SetMinMax(G.Rx_Start - 10, G.Rx_Stop + 10);
    Band_Graphs_Shown();
    if (index != 2) {
        for (int k = 1; k <= 2; ++k)
            par->CWeditfreq(k).setEnabled(true);
    } else {
        G.Alc_Sweep_Forced = 1;
        // This must come before G.Alc_Saved is set to 1 below, as it keeps the state that the next
        // mode change restores.
        G.Alc_Off = G.Alc_Saved;
        Sweep_Legend_Draw();
        par->CWButton1->setEnabled(false);
        if (G.Alc_Saved == 0) {
            par->CWButton1->setValue(false);
            G.Alc_Saved = 1;
        }
    }

    if (index != 2) {
        const short count1 = Show_IM_Freq();
        std::optional<ListBuild> band2;
        if (G.Dual_Rx == 1)
            band2 = ListBuild{Show_IM_Freq2(), G.Im_Sel2};
        // Unlike Form_Activate, a mode change passes on the stored selections of both lists.
        Rebuild_Lists({count1, G.Im_Sel}, band2);
    } else {
        // The order matters: the setup may move the starts and writes the sweep ends into the
        // dialog's fields, and the slider is then set from those fields.
        Sweep_IM_Setup();
        Sweep_Slide_Set();
    }
}

void frmMain::CWbtnreturn_ValueChanged(bool value)
{
    if (!value)
        return;
    G.Analyzer_Return = 1;
    if (Local_Touch_Refused())
        return;
    frmMainTop* field = forms::get<frmMainTop>();
    field->Show();
    field->CWSlide1->Pointers(1).setValue(-200);
    // In dBm the bar reference is added to the mean of the two carrier levels: 43 and 41 with a
    // reference of -150 give -108. In the other unit it is used as it is, -150.
    const double ref = G.Top_Unit_dBm == 1 ? (G.Tx_Level[0] + G.Tx_Level[1]) / 2.0 + G.Bar_Ref
                                           : double(G.Bar_Ref);
    field->CWSlide1->Pointers(2).setValue(ref);
    field->CWSlide1->Pointers(3).setValue(ref);
    frmParameter* par = forms::frmParameter_();
    par->CWButton1->setEnabled(true);
    // Leaving sweep mode this way runs the mode work, which can change G.Alc_Saved; the test below
    // therefore comes after it.
    CWbtnmode(0).setValue(true);
    if (G.Alc_Saved == 1) {
        par->CWButton1->setValue(true);
        G.Alc_Saved = 0;
    }
}

// Index 0 fills the parameter editor and changes over to it; index 1 calls the equipment manager,
// and only when G.Eqp_Form_Open is 1. The release of a button does nothing.
void frmMain::CWbtnselect_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    if (index == 0) {
        frmParameter* par = forms::frmParameter_();
        par->txtname->setCursorPosition(0);
        par->Picture1(0).hide();
        par->Picture1(1).hide();
        par->Picture2->hide();
        par->txtname->hide();
        for (int k = 1; k <= 2; ++k) {
            par->CWeditfreq(k).show();
            par->CWeditpower(k).show();
        }
        par->CWeditimfreq->show();
        par->Pic_UL->hide();
        par->Show();
        // The lowest order's frequency of each band (an order outside the array gives 0).
        auto lowest = [](const std::array<float, 31>& im) {
            // When the conversion gives no order, -1 is used for the lookup, which lies outside
            // the table and so yields frequency 0, while the caption shows order 0.
            const std::optional<short> order = vb::CInt(im[1]);
            const engine::Checked<float> f = engine::imFreqAt(im, order.value_or(-1));
            return std::make_pair(f.ok() ? f.value : 0.0f, order.value_or(0));
        };
        const auto [f1, o1] = lowest(G.Im_Freq);
        par->CWeditimfreq->setValue(f1);
        par->lblpara_im->setCaption(vb::CStr(o1));
        const auto [f2, o2] = lowest(G.Im_Freq2);
        par->CWeditimfreq2->setValue(f2);
        par->lblpara_im2->setCaption(vb::CStr(o2));
        // The frequencies are read back from the text of this screen's labels, so the editor opens
        // with what the user sees here.
        par->CWeditfreq(1).setValue(vb::Val(lblfreq(1).Caption()));
        par->CWeditfreq(2).setValue(vb::Val(lblfreq(2).Caption()));
        for (int c = 0; c <= 1; ++c) {
            // G.Tx_Level counts the carriers from 0, the power fields from 1.
            const float level = G.Tx_Level[static_cast<std::size_t>(c)];
            par->ChkEqu->setValue(level != 0 ? 1 : 0);
            par->CWeditpower(c + 1).setValue(level);
        }
        par->Frame1->show();
        Hide();
    } else if (index == 1 && G.Eqp_Form_Open == 1) {
        hook::call(hooks().showEquipmentManager, 1);
    }
}

void frmMain::CWbtCapture_ValueChanged(bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    // Only the frame's timer is started here; without a loaded frame the button has no effect.
    if (frmMDI* f = frame())
        f->Timer_capture->setEnabled(true);
}

void frmMain::CWbtnswppara_ValueChanged(bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    forms::frmswppara_()->Show();
}

void frmMain::Aging_Layout(bool on)
{
    // Both places of CWbtngen end at 15135; with aging on, it gives up 1200 twips on its left
    // side.
    CWBtAging->setVisible(on);
    if (on)
        CWbtngen->Move(13320, 90, 1815, 900);
    else
        CWbtngen->Move(12120, 90, 3015, 900);
}
