#include "screens/ui/frmMain.h"

#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/RepaintLimiter.h"
#include "screens/ui/ReverseLabel.h"
#include "screens/ui/frmswppara.h"

#include <QLabel>

namespace forms {
frmMain* frmMain_() { return forms::get<frmMain>(); }
}

namespace {

const QColor kFace(34, 39, 46);
const QColor kPanel(20, 24, 30);
const QColor kText(226, 230, 236);
const QColor kDim(150, 158, 170);
const QColor kLevel(120, 230, 140);

QFont labelFont(double points, bool bold = false)
{
    QFont f = controlstyle::controlFont(10, bold);
    f.setPointSizeF(points);
    return f;
}

VbLabel* readout(QWidget* parent, const QString& caption, double points, const QColor& color,
                 Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* l = new VbLabel(caption, parent);
    l->setFont(labelFont(points, true));
    l->setForeColor(color);
    l->setAlignment(align);
    return l;
}

CWButton* button(QWidget* parent, const char* name, const QString& off, const QString& on = {})
{
    auto* b = new CWButton(parent);
    b->setObjectName(name);
    b->setOffText(off);
    b->setOnText(on.isEmpty() ? off : on);
    return b;
}

} // namespace

frmMain::frmMain()
{
    setWindowTitle("Rudodiru");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kFace);
    p.setColor(QPalette::WindowText, kText);
    setPalette(p);
    buildControls();
    layoutControls();

    CWbtngen->onValueChanged = [this](bool v) { CWbtngen_ValueChanged(v); };
    lblimdbc.on(&VbLabel::onChange, [this](int index) { lblimdbc_Change(index); });
    Timer_RFOut->onTimer = [this] { Timer_RFOut_Timer(); };
    Timer_rf->onTimer = [this] { Timer_rf_Timer(); };
    Sweep_Wire();
    // The screen sees keys before its controls (Alt+F4 while a control has the focus).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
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

// One face for the frequency and time modes: carrier read-outs along the top, the band-1
// frequency and time graphs on the left, the four result slots on the right, the mode and
// command buttons below them. The analyzer display lays out the other views.
//
// The read-outs sit in panels of their own: a read-out whose text changes asks its parent to lay
// out again, which the panel does at no cost, while the screen itself would have its document
// window recompute its frame at every step of a run.
void frmMain::layoutControls()
{
    auto caption = [](QWidget* parent, const QString& text, int left, int top, int width,
                      int height) {
        auto* l = new QLabel(text, parent);
        l->setFont(labelFont(11));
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

    // Carrier read-outs (panel at 120, 90).
    QWidget* carriers = panel(120, 90, 15120, 900);
    for (int k = 1; k <= 2; ++k) {
        const int left = 120 + (k - 1) * 5040;
        caption(carriers, QString("F%1").arg(k), left, 60, 450, 780);
        into(carriers, &lblfreq(k));
        lblfreq(k).Move(left + 450, 60, 1950, 780);
        caption(carriers, "MHz", left + 2460, 60, 750, 780);
        into(carriers, &lblpower(k));
        lblpower(k).Move(left + 3060, 60, 1050, 780);
        caption(carriers, "dBm", left + 4140, 60, 600, 780);
    }
    for (VbLabel* l : {lblindalc, lblindpower})
        into(carriers, l);
    lblindalc->Move(10140, 120, 1500, 660);
    lblindpower->Move(11700, 120, 1980, 660);
    into(carriers, lbl_Time);
    lbl_Time->Move(13740, 120, 1320, 660);
    lbl_Time->hide();
    lbl_Reverse->move(twips::toPx(4200), twips::toPx(3600));

    // Graphs of receive band 1 (band 2 shares their places when shown).
    for (CWGraph* g : {CWGraph1, CWGraph6})
        g->Move(120, 1110, 9240, 3540);
    for (CWGraph* g : {CWGraph2, CWGraph7})
        g->Move(120, 4770, 9240, 3420);
    CWGraph3->Move(120, 1110, 9240, 7080);
    CWSlide1->Move(120, 7500, 9240, 690);

    // Result slots (panel at 9480, 1110): band 1 in rows 0 to 3, band 2 in the same rows when
    // shown.
    QWidget* results = panel(9480, 1110, 5760, 5070);
    for (int i = 0; i <= 7; ++i) {
        const int top = 60 + (i % 4) * 1245;
        for (VbLabel* l : {&lblimfreq(i), &lblimdbc(i), &lblimdbm(i)}) {
            into(results, l);
            if (i >= 4)
                l->hide();
        }
        lblimfreq(i).Move(120, top, 5520, 420);
        lblimdbc(i).Move(120, top + 360, 3300, 840);
        lblimdbm(i).Move(3480, top + 480, 2160, 660);
    }

    // IM order list, reference line, modes and commands.
    caption(this, "IM", 9480, 6300, 450, 600);
    Cmbim->Move(9960, 6300, 2160, 600);
    Cmbim2->Move(9960, 6300, 2160, 600);
    caption(this, "REF", 12240, 6300, 600, 600);
    CWeditref->Move(12840, 6300, 1500, 600);
    caption(this, "dBc", 14400, 6300, 840, 600);
    for (int i = 0; i <= 2; ++i)
        CWbtnmode(i).Move(9480 + i * 1950, 7020, 1830, 600);
    CWBtUL->Move(9480, 7020, 1830, 600);
    CWbtngen->Move(9480, 7740, 1830, 600);
    CWBtAging->Move(9480, 7740, 1830, 600);
    CWbtnselect(0).Move(11430, 7740, 1830, 600);
    CWbtnreturn->Move(13380, 7740, 1830, 600);
    CWbtnswppara->Move(11430, 7020, 1830, 600);
    CWbtnswphold->Move(13380, 7020, 1830, 600);
    CWbtnswpsingle->Move(9480, 6300, 1830, 600);
}

void frmMain::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    // The configuration: initial values after a band change, else the saved ones. It opens the
    // serial port and fills the parameter editor and both screens' read-outs.
    if (G.Setup_Start == 1) {
        Load_Config(0);
        G.Setup_Start = 0;
    } else {
        Load_Config(1);
    }
    forms::frmswppara_();
    const QString band = G.Eqp_Band;
    G.Dual_Rx = (band == "LTE700ULA" || band == "LTE700UL" || band == "AWS/PCS") ? 1 : 0;
    if (G.Dual_Rx == 0) {
        G.Screen_Mode = 1;
        G.Rx_Upper = G.Rx_Start >= G.Tx_Stop[1] ? -1 : 0;
    }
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
