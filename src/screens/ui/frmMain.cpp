#include "screens/ui/frmMain.h"

#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/AltF4Keys.h"
#include "screens/ui/AnalyzerLabels.h"
#include "screens/ui/RepaintLimiter.h"
#include "screens/ui/ReverseLabel.h"
#include "screens/ui/frmswppara.h"

#include <QLabel>

namespace forms {
frmMain* frmMain_() { return forms::get<frmMain>(); }
}

namespace {

const QColor kBackground(34, 39, 46);
const QColor kPanel(20, 24, 30);
const QColor kLevel(120, 230, 140);
using analyzerlabels::kDim;
using analyzerlabels::kText;

// A read-out of the screen: bold, right-aligned unless told otherwise.
VbLabel* readout(QWidget* parent, const QString& caption, double points, const QColor& color,
                 Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    return analyzerlabels::label(parent, caption, points, color, align, true);
}

constexpr formkit::ButtonKit button;

} // namespace

frmMain::frmMain()
{
    setWindowTitle("Rudodiru");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    p.setColor(QPalette::WindowText, kText);
    setPalette(p);
    buildControls();
    buildDisplay();
    layoutControls();
    layoutDisplay();

    CWbtngen->onValueChanged = [this](bool v) { CWbtngen_ValueChanged(v); };
    lblimdbc.on(&VbLabel::onChange, [this](int index) { lblimdbc_Change(index); });
    Timer_RFOut->onTimer = [this] { Timer_RFOut_Timer(); };
    Timer_rf->onTimer = [this] { Timer_rf_Timer(); };
    buildAging();
    Sweep_Wire();
    // Alt+F4 held on either measurement screen, wherever the focus is.
    altf4keys::watch();
}

// The RF run's task works on this screen: it goes with it, not resumed.
frmMain::~frmMain() { run::owner().analyzerGone(); }

// The controls of the screen's top bar, left column and graphs, made group by group: buttons,
// lists and inputs, read-outs, graphs and lamps, timers (frmMain_view.cpp makes the rest).
void frmMain::buildControls()
{
    buildCommandButtons();
    buildInputs();
    buildReadouts();
    buildGraphs();
    buildTimers();
}

// The RF, aging, band, mode, parameter, return and sweep buttons.
void frmMain::buildCommandButtons()
{
    CWbtngen = button(this, "CWbtngen", "RF OFF", "RF ON");
    CWBtAging = button(this, "CWBtAging", "AGING");
    CWBtAging->hide();
    CWBtUL = button(this, "CWBtUL", "Lower", "Upper");
    CWBtUL->hide();
    const char* const modes[] = {"FREQ", "TIME", "SWEEP"};
    for (int i = 0; i <= 2; ++i)
        CWbtnmode.add(i, button(this, "", modes[i]));
    CWbtnmode(0).setValue(true);
    CWbtnselect.add(0, button(this, "", "PARAM"));
    CWbtnselect(0).setMode(CWButton::Mode::Momentary);
    CWbtnreturn = button(this, "CWbtnreturn", "RETURN");
    CWbtnreturn->setMode(CWButton::Mode::Momentary);
    CWbtnswppara = button(this, "CWbtnswppara", "SWEEP SET");
    CWbtnswppara->setMode(CWButton::Mode::Momentary);
    CWbtnswphold = button(this, "CWbtnswphold", "HOLD");
    CWbtnswpsingle = button(this, "CWbtnswpsingle", "SINGLE");
    for (CWButton* b : {CWbtnswppara, CWbtnswphold, CWbtnswpsingle})
        b->hide();
}

// The IM-order lists, the reference line's input and the zoom slide.
void frmMain::buildInputs()
{
    Cmbim = new VbComboBox(this);
    Cmbim->setObjectName("Cmbim");
    Cmbim->AddItem("ALL");
    Cmbim->setListIndex(0);
    Cmbim2 = new VbComboBox(this);
    Cmbim2->setObjectName("Cmbim2");
    Cmbim2->AddItem("ALL");
    Cmbim2->setListIndex(0);
    Cmbim2->hide();
    CWeditref = new CWNumEdit(this);
    CWeditref->setObjectName("CWeditref");
    CWeditref->setFormatString(".0");
    CWSlide1 = new CWSlide(this);
    CWSlide1->setObjectName("CWSlide1");
    CWSlide1->hide();
}

// The IM results, the carriers' frequency and level, the ALC and power lamps, the aging clock
// and the reverse-alarm label.
void frmMain::buildReadouts()
{
    for (int i = 0; i <= 7; ++i) {
        lblimfreq.add(i, readout(this, "No Detect", 12, kDim, Qt::AlignLeft | Qt::AlignVCenter));
        lblimdbc.add(i, readout(this, QString(), 26, kLevel));
        lblimdbm.add(i, readout(this, QString(), 13, kText));
    }
    for (int i = 1; i <= 2; ++i) {
        lblfreq.add(i, readout(this, "0.0", 16, kText));
        lblpower.add(i, readout(this, "OFF", 16, kText));
    }
    lblindalc = readout(this, "ALC ON", 13, QColor(255, 0, 0), Qt::AlignCenter);
    lblindalc->setObjectName("lblindalc");
    lblindpower = readout(this, "POWER OFF", 13, QColor(255, 255, 0), Qt::AlignCenter);
    lblindpower->setObjectName("lblindpower");
    lbl_Time = readout(this, "00:00:00", 13, kText, Qt::AlignCenter);
    lbl_Time->setObjectName("lbl_Time");
    lbl_Time->hide();
    lbl_Reverse = makeReverseLabel(this);
}

// The graphs of the three views and the two hidden lamps.
void frmMain::buildGraphs()
{
    CWGraph1 = new CWGraph(this);
    CWGraph1->setObjectName("CWGraph1");
    CWGraph2 = new CWGraph(this);
    CWGraph2->setObjectName("CWGraph2");
    CWGraph3 = new CWGraph(this);
    CWGraph3->setObjectName("CWGraph3");
    CWGraph3->hide();
    CWGraph6 = new CWGraph(this);
    CWGraph6->setObjectName("CWGraph6");
    CWGraph6->hide();
    CWGraph7 = new CWGraph(this);
    CWGraph7->setObjectName("CWGraph7");
    CWGraph7->hide();
    for (int i = 0; i <= 1; ++i) {
        auto* led = new CWButton(this);
        led->setOnColor(i == 0 ? QColor(255, 64, 64) : QColor(64, 255, 64));
        led->hide();
        CWbtnled.add(i, led);
    }
}

// The RF output, RF and sweep timers, stopped.
void frmMain::buildTimers()
{
    auto timer = [this](int ms) {
        auto* t = new PTimer(this);
        t->setEnabled(false);
        t->setInterval(ms);
        return t;
    };
    Timer_RFOut = timer(500);
    Timer_rf = timer(1000);
    Timer_Sweep = timer(1000);
}

// The layout at 1024 x 600: carrier read-outs along the top with the RF button beside them, the
// command and mode buttons in the left column, the IM-order lists above the graphs, the graphs
// of the view in the middle and the result frames on the right (frmMain_view.cpp lays out the
// views and the sweep panel).
//
// The read-outs sit in panels of their own: a read-out whose text changes asks its parent to lay
// out again, which the panel does at no cost, while the screen itself would have its document
// window recompute its frame at every step of a run.
void frmMain::layoutControls()
{
    auto caption = [](QWidget* parent, const QString& text, int left, int top, int width,
                      int height) {
        auto* l = new QLabel(text, parent);
        l->setFont(analyzerlabels::font(11));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kDim);
        l->setPalette(p);
        l->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
        return l;
    };
    auto panel = [this](int left, int top, int width, int height) {
        auto* f = new QWidget(this);
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, kPanel);
        f->setPalette(p);
        f->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
        return f;
    };
    auto into = [](QWidget* panel, QWidget* w) {
        w->setParent(panel);
        w->show();
    };

    // Carrier read-outs (panel at 120, 90), the RF button beside them.
    QWidget* carriers = panel(120, 90, 11835, 900);
    carriers->setObjectName("carrierBar");
    for (int k = 1; k <= 2; ++k) {
        const int left = 60 + (k - 1) * 4860;
        caption(carriers, QString("F%1").arg(k), left, 60, 390, 780);
        into(carriers, &lblfreq(k));
        lblfreq(k).Move(left + 390, 60, 1830, 780);
        caption(carriers, "MHz", left + 2250, 60, 660, 780);
        into(carriers, &lblpower(k));
        lblpower(k).Move(left + 2880, 60, 1140, 780);
        caption(carriers, "dBm", left + 4050, 60, 600, 780);
    }
    for (VbLabel* l : {lblindalc, lblindpower})
        into(carriers, l);
    lblindalc->Move(9780, 45, 1980, 390);
    lblindpower->Move(9780, 465, 1980, 390);
    lbl_Reverse->move(twips::toPx(4200), twips::toPx(3600));
    CWbtngen->Move(12120, 90, 3015, 900);
    CWBtAging->Move(12120, 90, 1140, 900);

    // Left column: return, reference line, parameter editor, capture, modes, zoom.
    CWbtnreturn->Move(120, 1110, 2535, 660);
    CWeditref->Move(120, 2190, 2535, 570);
    CWbtnselect(0).Move(120, 2880, 2535, 660);
}

void frmMain::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    // Whether the band has a second receive band is known before its configuration is applied:
    // the apply step sets the sweep up, and the sweep reads it (which receive band the upper
    // switch of the file chooses).
    const QString band = G.Eqp_Band;
    G.Dual_Rx = (band == "LTE700ULA" || band == "LTE700UL" || band == "AWS/PCS") ? 1 : 0;
    // The configuration: initial values after a band change, else the saved ones. It opens the
    // serial port and fills the parameter editor and both screens' read-outs.
    if (G.Setup_Start == 1) {
        Load_Config(0);
        G.Setup_Start = 0;
    } else {
        Load_Config(1);
    }
    forms::frmswppara_();
    CWGraph1->show();
    if (G.Dual_Rx == 0)
        G.Screen_Mode = 1;
    else
        CWGraph6->show();
    short view = G.Dual_Rx == 1 ? G.Screen_Mode : short(1);
    Graph_Set(view);
    lblindpower->setForeColor(QColor(255, 255, 0));
    Single_Band_Side();
    CWGraph1->ClearData();
    Show_IM_Markers(1, 0);
    Time_Plot_Add(1, 0);
    Sweep_Legend_Draw();
    G.Top_Max_dBc = -200;
    G.Top_Max_dBm = -200;
    G.Top_Min_dBc = -60;
    G.Top_Min_dBm = -60;
    G.Slot_Max.fill(-200);
    G.Slot_Max2.fill(-200);
    G.Slot_Min.fill(0);
    G.Slot_Min2.fill(0);
    G.Meas_Mode = 0;
}
