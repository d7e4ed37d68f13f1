// The VSWR line monitor's layout (places in twips), its load, activation and Back, the two views,
// the band button, the hidden sweep fields and the distance unit.
#include "faultloc/ui/frmPFD_VSWR.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "faultloc/DistanceMeasurement.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/VbNum.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"

#include <QAction>
#include <QLabel>

namespace {

using faultscreen::kReadout;
using faultscreen::label;
// Shared by the view's title, the ticks of axis 2 and plot 1, so a trace can be matched to its
// scale by colour; kVswr does the same for axis 3 and plot 2.
const QColor kReturnLoss(230, 30, 30);
const QColor kVswr(255, 150, 0);

constexpr formkit::ButtonKit button{13};

// Hands the same pointer back, so a button can be made, named and stored in one expression.
CWButton* named(CWButton* b, const QString& name)
{
    b->setObjectName(name);
    return b;
}

} // namespace

// The hidden fields come last because the handler of CWFreq1 writes to the graph's axis and to
// lblSweep, which buildControls has to have made by then.
frmPFD_VSWR::frmPFD_VSWR()
{
    buildControls();
    buildHidden();
}

void frmPFD_VSWR::buildControls()
{
    // Has to come first: the PDF button below takes `cable` as its parent, and that pointer starts
    // as null.
    faultscreen::buildTop(this, 3, 2);
    CWbtPDF = named(button(cable, "PDF Output", 10860, 150, 2700, 660), "CWbtPDF");
    CWbtPDF->setFont(controlstyle::controlFont(12, true));
    CWbtPDF->onValueChanged = [this](bool v) { CWbtPDF_ValueChanged(v); };

    buildResultPanels();
    buildButtons();
    buildGraphView();
    // One handler serves the whole array, so the cable panel's "Add" and "Del" arrive there
    // together with the two view buttons and are told apart by index.
    CWbtnmode.on(&CWButton::onValueChanged,
                 [this](int index, bool value) { CWbtnmode_ValueChanged(index, value); });
}

void frmPFD_VSWR::buildResultPanels()
{
    // The sweep's settings, as the band plan gives them; the fields themselves are hidden.
    VbFrame* parameter = faultscreen::panel(this, "Parameter", 120, 1770, 4380, 5010);
    const char* const names[] = {"Start :", "Stop :"};
    // The rows lie 900 twips apart, at 720 for the start and 1620 for the stop.
    for (int i = 0; i <= 1; ++i) {
        const int top = 720 + i * 900;
        label(parameter, QStringLiteral("lblSweep(%1)").arg(i), names[i], 120, top, 1320, 600,
              controlstyle::controlFont(13, true), Qt::AlignRight | Qt::AlignVCenter);
        // Left empty here; CWFreq1_ValueChanged writes the caption whenever a sweep field changes.
        lblSweep[i] = label(parameter, QStringLiteral("lblSweepMhz(%1)").arg(i), "", 1500, top, 1800, 600,
                            controlstyle::controlFont(14, true), Qt::AlignRight | Qt::AlignVCenter);
        lblSweep[i]->setForeColor(kReadout);
        label(parameter, QStringLiteral("lblMHz(%1)").arg(i), "MHz", 3360, top, 900, 600,
              controlstyle::controlFont(12));
    }

    VbFrame* panel = faultscreen::panel(this, "Measurement", 4620, 1770, 10620, 5010);

    CWSlide1 = faultscreen::progressSlide(panel, 240, 600, 6780);
    lbl_per = label(panel, "lbl_per", "0%", 7080, 600, 1260, 540, controlstyle::controlFont(13, true),
                    Qt::AlignRight | Qt::AlignVCenter);
    lb_count = label(panel, "lb_count", "1 of 1", 8520, 600, 1920, 540, controlstyle::controlFont(12),
                     Qt::AlignRight | Qt::AlignVCenter);

    const QFont title = controlstyle::controlFont(22, true);
    const QFont unit = controlstyle::controlFont(20, true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    lblDelayTitle = label(panel, "lblDelayTitle", "Delay ", 240, 1440, 2700, 1200, title);
    lbl_delay = label(panel, "lbl_delay", "0.0", 3000, 1320, 4920, 1440, controlstyle::controlFont(40, true), right);
    lblNs = label(panel, "lblNs", "ns", 8040, 1440, 1500, 1200, unit);
    lblDistanceTitle = label(panel, "lblDistanceTitle", "Distance ", 240, 3060, 2700, 1500, title);
    lbl_dist = label(panel, "lbl_dist", "0.0", 3000, 2820, 4920, 1920, controlstyle::controlFont(54, true), right);
    lbl_dist_type = label(panel, "lbl_dist_type", "m", 8040, 3060, 1500, 1500, unit);
    // The number and its unit share one handler, so a click on either toggles the unit.
    lbl_dist->onClick = [this] { lbl_dist_Click(); };
    lbl_dist_type->onClick = [this] { lbl_dist_Click(); };
    for (VbLabel* l : {lbl_delay, lbl_dist})
        l->setForeColor(kReadout);
}

void frmPFD_VSWR::buildButtons()
{
    const int top = 7290, height = 990, gap = 180;
    int left = 240;
    // Hands out the left edges from left to right: it returns the current edge, then moves on by
    // width and gap. The first three buttons land at 240, 2220 (240 + 1800 + 180) and 5550 (2220 +
    // 3150 + 180). The width given here must match the one given to the button, or the row
    // overlaps or gapes.
    const auto next = [&](int width) {
        const int at = left;
        left += width + gap;
        return at;
    };
    CWbtnmode.add(0, button(this, "Distance", next(1800), top, 1800, height, CWButton::Mode::Latching));
    CWbtnmode.add(1, button(this, "Return Loss & VSWR", next(3150), top, 3150, height, CWButton::Mode::Latching));
    CWbtCapture = named(button(this, "Capture", next(1800), top, 1800, height), "CWbtCapture");
    CWbtBand = named(button(this, "PCS", next(1650), top, 1650, height, CWButton::Mode::Latching), "CWbtBand");
    CWbtBand->setOnText("AWS");
    CWbtBand->setOffText("PCS");
    CWBtstart = named(button(this, "Start", next(1800), top, 1800, height), "CWBtstart");
    CWBtstop = named(button(this, "Stop", next(1800), top, 1800, height), "CWBtstop");
    CWbtnclose = named(button(this, "Back", next(1800), top, 1800, height), "CWbtnclose");
    // Comes after the buttons are stored, since it reaches them through the screen it is given.
    faultscreen::wireButtons(this);
}

void frmPFD_VSWR::buildGraphView()
{
    Picture0 = new QWidget(this);
    Picture0->setObjectName("Picture0");
    // An opaque background, so the panels beneath do not show through the graph view.
    Picture0->setAutoFillBackground(true);
    // The view ends at 7230 twips, just above the button row at 7290, so the view buttons, Start,
    // Stop and Back stay within reach while it covers the panels.
    Picture0->setGeometry(0, 0, twips::toPx(15330), twips::toPx(7230));
    Picture0->hide();

    label(Picture0, "lblReturnLoss", "Return Loss", 240, 480, 4500, 540,
          controlstyle::controlFont(15, true))->setForeColor(kReturnLoss);
    label(Picture0, "lblVswr", "VSWR", 9195, 480, 4500, 540, controlstyle::controlFont(15, true),
          Qt::AlignRight | Qt::AlignVCenter)->setForeColor(kVswr);
    buildGraph();

    const int left = 13830, width = 1380;
    CWBtnMK = named(button(Picture0, "Return Loss", left, 1065, width, 840, CWButton::Mode::Latching), "CWBtnMK");
    CWBtnMK->setOnText("VSWR");
    CWBtnMK->setOffText("Return Loss");
    CWBtnMK->setFont(controlstyle::controlFont(10, true));
    CWBtnMK->onValueChanged = [this](bool v) { CWBtnMK_ValueChanged(v); };
    const char* const captions[] = {"Mkr1", "Mkr2", "Ref"};
    // Tops at 2085, 2955 and 3825 twips; the last button ends at 4575, clear of the "Ref Val."
    // label at 4755.
    for (int i = 0; i <= 2; ++i)
        CWBtmkr0.add(i, button(Picture0, captions[i], left, 2085 + i * 870, width, 750, CWButton::Mode::Latching));
    CWBtmkr0.on(&CWButton::onValueChanged, [this](int index, bool value) { CWBtmkr0_ValueChanged(index, value); });
    label(Picture0, "lblRefVal", "Ref Val.", left, 4755, width, 360, controlstyle::controlFont(11, true),
          Qt::AlignCenter);
    txt_ref0 = new VbTextBox(Picture0);
    txt_ref0->setObjectName("txt_ref0");
    txt_ref0->setFont(controlstyle::controlFont(15, true));
    txt_ref0->setAlignment(Qt::AlignCenter);
    txt_ref0->Move(left, 5160, width, 600);
    // Locked until "Ref" is pressed; CWBtmkr0_ValueChanged enables and disables it with that
    // button.
    txt_ref0->setEnabled(false);
    txt_ref0->onChange = [this] { txt_ref0_Change(); };
    txt_ref0->onKeyPress = [this](int& key) { txt_ref0_KeyPress(key); };

    Pic_exp = new QLabel(this);
    Pic_exp->setObjectName("Pic_exp");
    Pic_exp->hide();
}

void frmPFD_VSWR::buildGraph()
{
    CWGraph0 = new CWGraph(Picture0);
    CWGraph0->setObjectName("CWGraph0");
    // Where Capture_VSWR copies the main window: the report's picture is the graph.
    CWGraph0->Move(255, 1080, 13455, 6135);
    CWGraph0->setBackColor(Qt::black);
    CWGraph0->Axes(1).setCaption("Frequency (MHz)");
    CWGraph0->Axes(1).setTickColor(Qt::white);
    CWGraph0->Axes(2).setCaption("Return Loss (dB)");
    CWGraph0->Axes(2).setTickColor(kReturnLoss);
    // Return loss is drawn as negative dB, with total reflection at 0 on the upper edge.
    CWGraph0->Axes(2).SetMinMax(-40, 0);
    CWGraph0->Axes(3).setVisible(true);
    CWGraph0->Axes(3).setCaption("VSWR");
    CWGraph0->Axes(3).setTickColor(kVswr);
    // Starts at 1, the lowest value a VSWR can have. Only the upper end changes later, when the
    // graph is clicked.
    CWGraph0->Axes(3).SetMinMax(1, kVswrAxisWide);

    CWGraph0->Plots(1).setLineColor(kReturnLoss);
    CWGraph0->Plots(2).setLineColor(kVswr);
    // Without its own axis the VSWR trace would be drawn against -40 to 0 dB, where values from 1
    // upwards lie off the scale.
    CWGraph0->Plots(2).setYAxis(3);

    // Each mode has its own two markers and reference line, in the same three colours. The row
    // decides the kind of cursor: a plot number gives a point on that trace, 0 a horizontal line.
    const struct {
        int cursor;
        int plot;  // 0: a reference line on `axis`
        int axis;
        QColor colour;
    } cursors[] = {
        {RlMarker1, 1, 2, Qt::yellow},      {RlMarker2, 1, 2, Qt::cyan},
        {RlReference, 0, 2, Qt::green},     {VswrMarker1, 2, 3, Qt::yellow},
        {VswrMarker2, 2, 3, Qt::cyan},      {VswrReference, 0, 3, Qt::green},
    };
    for (const auto& c : cursors) {
        CWCursor& k = CWGraph0->Cursors(c.cursor);
        k.setColor(c.colour);
        k.setYAxis(c.axis);
        if (c.plot > 0) {
            k.setStyle(CWCursor::Style::Point);
            // Snapping ties the point to its trace, so the marker code sets only the x position
            // and reads y back from the cursor.
            k.setSnapPlot(c.plot);
        } else {
            k.setStyle(CWCursor::Style::HorizontalLine);
        }
        // Every cursor starts hidden; the marker and "Ref" buttons show them.
        k.setVisible(false);
    }
    const QColor labels[] = {Qt::yellow, Qt::cyan, Qt::white};
    for (int a = Marker1Label; a <= DeltaLabel; ++a) {
        CWAnnotation& n = CWGraph0->Annotations(a);
        // Annotations count from 1 and the colour array from 0: Marker2Label, 2, takes labels[1],
        // cyan, like the second marker's cursors.
        n.setColor(labels[a - 1]);
        // The labels stay on the return-loss axis in both modes, so placeLabel can use the same dB
        // heights for either and a change of the VSWR axis does not shift them.
        n.setYAxis(2);
        n.setVisible(false);
    }
    CWGraph0->onCursorMoved = [this](int c) { CWGraph0_CursorMoved(c); };
    CWGraph0->onClick = [this] { CWGraph0_Click(); };
}

void frmPFD_VSWR::buildHidden()
{
    for (int i = 0; i <= 1; ++i) {
        CWFreq1.add(i, new CWNumEdit(this));
        CWFreq1(i).hide();
    }
    // The control reports four arguments; the last two are dropped, as the handler reads both
    // fields afresh.
    CWFreq1.on(&CWNumEdit::onValueChanged,
               [this](int index, double value, double, bool) { CWFreq1_ValueChanged(index, value); });
    Txt_delay = new VbTextBox(this);
    Txt_delay->setObjectName("Txt_delay");
    Txt_delay->setText("10");
    Txt_delay->hide();
    Cmb_count = new VbComboBox(this);
    Cmb_count->setObjectName("Cmb_count");
    Cmb_count->hide();
    CWOffset = new CWNumEdit(this);
    CWOffset->setObjectName("CWOffset");
    CWOffset->setMinimum(0);
    CWOffset->setMaximum(999);
    CWOffset->setFormatString("0.0");
    CWOffset->setValue(0);
    CWOffset->hide();
}

// Band_Init runs before the rest so that the fields and the frequency axis hold a valid sweep.
// resetReference goes by the marker mode button, so line and box start at the level of the mode it
// shows.
void frmPFD_VSWR::Form_Load()
{
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    Band_Init();
    CWGraph0->Axes(3).setMaximum(kVswrAxisWide);
    // Must agree with the axis end set above: CWGraph0_Click goes by this flag alone, and being
    // global it can hold a value from before this load.
    G.VSWR_Axis_Flag = 1;
    faultscreen::loadRunCounts(this);
    cable->List_Fill();
    resetReference();
}

// Everything down to the band button is redone on each activation, even while the idle frames of
// an earlier one are still under way; only the frames are held back.
void frmPFD_VSWR::Form_Activate()
{
    faultscreen::enterScreen("DOV Irederev - VSWR Line Monitor");
    cable->List_Fill();
    DistCalcByUnit();
    // Opens the distance view through CWbtnmode_ValueChanged, which hides the graph and releases
    // the other view button.
    CWbtnmode(0).setValue(true);
    CWbtBand->setVisible(G.Dual_Tx != 0);
    // One activation's frames at a time: a second one would only send them again.
    if (m_activation && !m_activation->finished())
        return;
    // Replaces a finished task, if there is one. The new task is stored before it is started, so
    // the screen already owns it at its first wait.
    m_activation = std::make_unique<coro::Started>(carriersIdle(), [] {});
    m_activation->start();
}

coro::Task<> frmPFD_VSWR::carriersIdle()
{
    // No measurement starts, and a client's line waits, until both carriers are idle. Both
    // carriers go off as the measurement's own off steps send them (level 16.0 dBm, HPA off,
    // 30 ms, path off), awaited through the link's queue: the HPA-off and path-off frames are
    // tried after a link failure too, and those that cannot leave are owed until the device is
    // back.
    const run::ScreenChange change;
    // `change` lives in the coroutine's frame, so it lasts across the waits in here and ends when
    // the off steps are through or the task is dropped.
    co_await measurement.offSteps(false);
}

void frmPFD_VSWR::CWbtnclose_ValueChanged(bool value)
{
    if (value)
        faultscreen::leaveScreen([] { forms::unload<frmPFD_VSWR>(); });
}

// Sets the limits before the values, so the new band's start and stop meet their own range and not
// that of the band before.
void frmPFD_VSWR::Band_Init()
{
    const vswrmath::Range r = vswrmath::sweepRange(CWbtBand->Value());
    for (int i = 0; i <= 1; ++i) {
        CWFreq1(i).setMaximum(r.stop);
        CWFreq1(i).setMinimum(r.start);
    }
    CWFreq1(0).setValue(r.start);
    // The stop goes last to have the final word: while only the start is new, CWFreq1_ValueChanged
    // may lift the old stop up to it.
    CWFreq1(1).setValue(r.stop);
    // Set here as well, so the axis is right even if the values were already the same and no
    // change was reported.
    CWGraph0->Axes(1).SetMinMax(CWFreq1(0).Value(), CWFreq1(1).Value());
}

// Keeps start <= stop, with the start winning: a start of 1950 against a stop of 1940 moves the
// stop to 1950. The nested change this raises ends there, as equal values no longer pass the test.
void frmPFD_VSWR::CWFreq1_ValueChanged(int, double)
{
    if (CWFreq1(0).Value() > CWFreq1(1).Value())
        CWFreq1(1).setValue(CWFreq1(0).Value());
    CWGraph0->Axes(1).SetMinMax(CWFreq1(0).Value(), CWFreq1(1).Value());
    for (int i = 0; i <= 1; ++i)
        lblSweep[i]->setCaption(vb::Format(CWFreq1(i).Value(), "####0.0"));
}

// Band_Init reads the button itself, so the argument is not needed. Both fields return to the full
// range of the chosen band.
void frmPFD_VSWR::CWbtBand_ValueChanged(bool) { Band_Init(); }

void frmPFD_VSWR::CWbtnmode_ValueChanged(int index, bool value)
{
    // Cable buttons are handled by the panel and go no further. Releases stop here too, which
    // matters because the setValue(false) calls below release the other view button.
    if (cable->buttonChanged(index, value) || !value)
        return;
    if (index == 0) {
        Picture0->hide();
        CWbtnmode(1).setValue(false);
        CWbtnmode(1).setEnabled(true);
        // The pressed button is disabled so that a second click cannot unlatch it and leave
        // neither view chosen; the other is enabled as the way back.
        CWbtnmode(0).setEnabled(false);
    } else if (index == 1) {
        Picture0->move(0, 0);
        Picture0->show();
        // Brings the view in front of its sibling panels, which are not hidden themselves.
        Picture0->raise();
        CWbtnmode(0).setValue(false);
        CWbtnmode(0).setEnabled(true);
        CWbtnmode(1).setEnabled(false);
    }
}

// The unit label is passed along because its name differs between the screens that share this
// helper.
void frmPFD_VSWR::DistCalcByUnit()
{
    faultscreen::showDistance(this, lbl_dist_type);
}

// The unit is not kept in this form, so it is toggled first and the labels are then redrawn from
// it. Form_Activate redraws them too, to pick up a unit changed elsewhere.
void frmPFD_VSWR::lbl_dist_Click()
{
    faultscreen::toggleDistanceUnit();
    DistCalcByUnit();
}
