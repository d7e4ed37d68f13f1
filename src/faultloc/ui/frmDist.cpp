// The distance-to-PIM screen's layout (1024 x 600, places in twips), its load and activation,
// the band button and the hidden frequency fields.
#include "faultloc/ui/frmDist.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "faultloc/DistanceBand.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/VbNum.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"

#include <QAction>

namespace {

using faultscreen::kReadout;
using faultscreen::label;
const QColor kTitleBlue(0, 0, 192);

constexpr formkit::ButtonKit button{13};

} // namespace

// Builds the controls but sets no frequencies: Form_Load does that, once both the band button and
// the hidden frequency fields exist.
frmDist::frmDist()
{
    buildControls();
    buildHidden();
}

void frmDist::buildControls()
{
    // Comes first because it creates the cable panel that Chk_pdf is a child of. The 0 is the Add
    // element, with Del following at 0 + 1; the 1 reaches CablePanel as editFrom.
    faultscreen::buildTop(this, 0, 1);
    CWbtnmode.on(&CWButton::onValueChanged,
                 [this](int index, bool value) { CWbtnmode_ValueChanged(index, value); });
    Chk_pdf = new VbCheckBox(cable);
    Chk_pdf->setObjectName("Chk_pdf");
    Chk_pdf->setCaption("PDF Output");
    Chk_pdf->setFont(controlstyle::controlFont(12, true));
    Chk_pdf->Move(11100, 180, 3300, 600);

    buildSweepPanel();
    buildResultPanel();
    buildButtons();

    label(this, "lblMeasure", "Measure ", 240, 5940, 6300, 600,
          controlstyle::controlFont(16, true))->setForeColor(kTitleBlue);
    label(this, "lblDistanceToPim", "Distance to PIM ", 240, 6540, 6300, 900,
          controlstyle::controlFont(26, true))->setForeColor(kTitleBlue);
}

void frmDist::buildSweepPanel()
{
    VbFrame* panel = faultscreen::panel(this, "Parameter", 120, 1770, 6600, 4020);
    const char* const captions[] = {"Freq1 :", "Freq2 :", "IM :"};
    for (int i = 0; i <= 2; ++i) {
        const int top = 450 + i * 750;
        label(panel, QStringLiteral("lblFreq(%1)").arg(i), captions[i], 240, top, 1500, 570,
              controlstyle::controlFont(13, true), Qt::AlignRight | Qt::AlignVCenter);
        auto* t = new VbTextBox(panel);
        t->setLocked(true);
        t->setFont(controlstyle::controlFont(14, true));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->Move(1860, top, 2400, 570);
        t->setFocusPolicy(Qt::NoFocus);
        t->setEnabled(false);
        Txt_freq.add(i, t);
        label(panel, QStringLiteral("lblMHz(%1)").arg(i), "MHz", 4380, top, 1050, 570,
              controlstyle::controlFont(12));
    }
    CWSlide1 = faultscreen::progressSlide(panel, 240, 2820, 4800);
    lbl_per = label(panel, "lbl_per", "0%", 5100, 2820, 1260, 540, controlstyle::controlFont(13, true),
                    Qt::AlignRight | Qt::AlignVCenter);
    lb_count = label(panel, "lb_count", "1 of 1", 240, 3390, 3600, 480,
                     controlstyle::controlFont(12));
}

void frmDist::buildResultPanel()
{
    VbFrame* panel = faultscreen::panel(this, "Measurement", 6840, 1770, 8400, 4020);
    const QFont title = controlstyle::controlFont(18, true);
    const QFont value = controlstyle::controlFont(24, true);
    const QFont unit = controlstyle::controlFont(16, true);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;

    label(panel, "lblDelayTitle", "Delay ", 240, 390, 2580, 870, title);
    // This caption is also the input of the distance: showDistance computes from the text shown
    // here, so a change to its format reaches the calculation.
    lbl_delay = label(panel, "lbl_delay", "0.0", 2880, 390, 3300, 870, value, right);
    label(panel, "lblNs", "ns", 6360, 390, 1800, 870, unit);

    label(panel, "lblDistanceTitle", "Distance ", 240, 1350, 2580, 870, title);
    lbl_dist = label(panel, "lbl_dist", "0.0", 2880, 1350, 3300, 870, value, right);
    lbl_unit = label(panel, "lbl_unit", "m", 6360, 1350, 1800, 870, unit);
    lbl_dist->onClick = [this] { lbl_dist_Click(); };
    lbl_unit->onClick = [this] { lbl_dist_Click(); };

    label(panel, "lblPimTitle", "PIM Value ", 240, 2310, 2580, 870, title);
    lblPIM = label(panel, "lblPIM", "-", 2880, 2310, 3300, 870, value, right);
    label(panel, "lbldBc", "dBc", 6360, 2310, 1800, 870, unit);
    lbl_Pow = label(panel, "lbl_Pow", "", 2880, 3240, 5280, 540, controlstyle::controlFont(12), right);

    for (VbLabel* l : {lbl_delay, lbl_dist, lblPIM})
        l->setForeColor(kReadout);
}

void frmDist::buildButtons()
{
    const int top = 6120, height = 1080, width = 1560, gap = 120;
    int left = 6840;
    // Hands out the current place and then moves on by 1560 + 120 = 1680, giving 6840, 8520,
    // 10200, 11880 and 13560; the order of the calls below is thus the order on the screen.
    const auto next = [&] {
        const int at = left;
        left += width + gap;
        return at;
    };
    CWBtstart = button(this, "CWBtstart", "Start", next(), top, width, height);
    CWBtstop = button(this, "CWBtstop", "Stop", next(), top, width, height);
    CWbtCapture = button(this, "CWbtCapture", "Capture", next(), top, width, height);
    CWbtBand = button(this, "CWbtBand", "PCS", next(), top, width, height);
    // Latching, since its state is the band choice itself: Form_Load, Band_Init and IM_Range_Calc
    // read Value() when they need the band.
    CWbtBand->setMode(CWButton::Mode::Latching);
    CWbtBand->setOnText("AWS");
    CWbtBand->setOffText("PCS");
    CWbtnclose = button(this, "CWbtnclose", "Back", next(), top, width, height);
    faultscreen::wireButtons(this);
}

// Creates fields that hold settings without being shown. In CWFreq1 and CWFreq2 element 0 is the
// start and element 1 the stop of the sweep.
void frmDist::buildHidden()
{
    for (int i = 0; i <= 1; ++i) {
        CWFreq1.add(i, new CWNumEdit(this));
        CWFreq2.add(i, new CWNumEdit(this));
        CWFreq1(i).hide();
        CWFreq2(i).hide();
    }
    // Attached once both elements of both pairs exist, as each handler reads and may set the other
    // element of its pair.
    CWFreq1.on(&CWNumEdit::onValueChanged,
               [this](int index, double value, double, bool) { CWFreq1_ValueChanged(index, value); });
    CWFreq2.on(&CWNumEdit::onValueChanged,
               [this](int index, double value, double, bool) { CWFreq2_ValueChanged(index, value); });
    CWBtUD = new CWButton(this);
    CWBtUD->setObjectName("CWBtUD");
    CWBtUD->hide();
    Cmb_count = new VbComboBox(this);
    Cmb_count->setObjectName("Cmb_count");
    Cmb_count->hide();
    Txt_delay = new VbTextBox(this);
    Txt_delay->setObjectName("Txt_delay");
    Txt_delay->setText("10");
    Txt_delay->hide();
    txt_inoffset = new VbTextBox(this);
    txt_inoffset->setObjectName("txt_inoffset");
    txt_inoffset->setText("0");
    txt_inoffset->hide();
}

void frmDist::Form_Load()
{
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    // Before the first search the stop fields hold the start values: a search that finds no
    // candidate in the receive band leaves a sweep of one step.
    const distband::Starts s = distband::startFrequencies(CWbtBand->Value());
    CWFreq1(1).setValue(s.f1);
    CWFreq2(1).setValue(s.f2);
    Band_Init();
    faultscreen::loadRunCounts(this);
}

void frmDist::Form_Activate()
{
    faultscreen::enterScreen("DOV Irederev - Measure Distance to PIM in RF Path");
    cable->List_Fill();
    CWBtUD->setValue(G.Rx_Upper == 0);
    DistCalcByUnit();
    lbl_Pow->setCaption("(@ " + vb::Str(G.Tx_Level[0]) + "dB 2-Tone)");
    // Hiding the button doesn't change its value, so the band it holds stays in force when
    // G.Dual_Tx is 0.
    CWbtBand->setVisible(G.Dual_Tx != 0);
}

// Puts the sweep back to the chosen band. The starts go first because their handlers may drag the
// stops along; IM_Range_Calc then writes the stops it finds over that.
void frmDist::Band_Init()
{
    const distband::Starts s = distband::startFrequencies(CWbtBand->Value());
    CWFreq1(0).setValue(s.f1);
    CWFreq2(0).setValue(s.f2);
    IM_Range_Calc();
}

void frmDist::IM_Range_Calc()
{
    // Each stop is optional on its own: an empty one leaves its field as it was, even when the
    // other is set.
    const distband::Stops s = distband::imRangeStops(CWbtBand->Value());
    if (s.f1)
        CWFreq1(1).setValue(*s.f1);
    if (s.f2)
        CWFreq2(1).setValue(*s.f2);
}

// Keeps start <= stop for the rising sweep by moving the other end: with 1930 and 1935 in the
// fields, a start of 1940 makes the stop 1940 too, and a stop of 1925 pulls the start down to
// 1925. The comparisons are strict, so if the second field reports its own change the values are
// equal and the exchange ends.
void frmDist::CWFreq1_ValueChanged(int index, double value)
{
    if (index == 0 && value > CWFreq1(1).Value())
        CWFreq1(1).setValue(value);
    else if (index == 1 && value < CWFreq1(0).Value())
        CWFreq1(0).setValue(value);
}

// The mirror image, as this sweep falls: start >= stop. With 1990 down to 1980, a start of 1975
// takes the stop to 1975, and a stop of 1995 lifts the start to 1995.
void frmDist::CWFreq2_ValueChanged(int index, double value)
{
    if (index == 0 && value < CWFreq2(1).Value())
        CWFreq2(1).setValue(value);
    else if (index == 1 && value > CWFreq2(0).Value())
        CWFreq2(0).setValue(value);
}

void frmDist::CWbtBand_ValueChanged(bool) { Band_Init(); }

// Recomputes from the delay already on the face, so a new unit needs no new measurement.
void frmDist::DistCalcByUnit()
{
    faultscreen::showDistance(this, lbl_unit);
}

void frmDist::lbl_dist_Click()
{
    faultscreen::toggleDistanceUnit();
    DistCalcByUnit();
}

// The release is ignored, so one press leaves once. The lambda captures nothing, so the unload
// doesn't depend on this form; no member may be used once leaveScreen has returned.
void frmDist::CWbtnclose_ValueChanged(bool value)
{
    if (value)
        faultscreen::leaveScreen([] { forms::unload<frmDist>(); });
}

// The result is dropped: an index that isn't the panel's has no effect here.
void frmDist::CWbtnmode_ValueChanged(int index, bool value) { cable->buttonChanged(index, value); }
