// The parameter editor's build, load and activation. Positions are twips (15 to a pixel); the
// upper part holds the measurement panel (header, carrier 1, carrier 2, switches, IM), the lower
// part the on-screen keyboard.
#include "screens/ui/frmParameter.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/Twips.h"
#include "screens/CarrierRules.h"
#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/ParamKeypad.h"

#include <QPointer>

namespace forms {
frmParameter* frmParameter_() { return forms::get<frmParameter>(); }
}

namespace {

const QColor kBackground(226, 231, 238);

// Names a control as the program knows it: "CWeditfreq", or "CWeditfreq(1)" in a control array.
using keypad::named;
using keypad::placed;

VbLabel* caption(const QString& text, QWidget* parent, int pointSize = 12, bool bold = false)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(controlstyle::controlFont(pointSize, bold));
    l->setWordWrap(false);
    return l;
}

CWButton* arrowButton(const QString& text, QWidget* parent)
{
    auto* b = new CWButton(parent);
    b->setMode(CWButton::Mode::Momentary);
    b->setCaption(text);
    b->setFont(controlstyle::controlFont(16, true));
    return b;
}

} // namespace

frmParameter::frmParameter()
{
    setWindowTitle("Parameter");
    setObjectName("frmParameter");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);

    buildMeasurementHeader();
    buildCarrierPanel(1, 120);
    buildCarrierPanel(2, 4440);
    buildSwitchPanel();
    buildImPanel();
    // The carrier/site and cable panels of the sites subsystem, hosted here.
    hook::call(hooks().buildParameterPanels, *this);
    keyboard = named(new ParamKeyboard(this), "ParamKeyboard");
    wireHandlers();
    setTabOrder();

    // The command senders read the offset and the ALC switch here.
    QPointer<frmParameter> self(this);
    hooks().levelOffset = [self] { return self ? self->CWeditoffset(1).Value() : 0.0; };
    hooks().alcButtonOn = [self] { return self && self->CWButton1->Value(); };
}

// Header of the measurement panel: its title and band, the ALC switch and the Back button.
void frmParameter::buildMeasurementHeader()
{
    Frame1 = placed(named(new VbFrame("Measurement Parameter", this), "Frame1"), 120, 120, 8760, 1320);
    lblband = placed(named(caption(QString(), Frame1, 13, true), "lblband"), 240, 420, 8280, 780);
    lblband->setWordWrap(true);

    CWbtnalc = placed(named(new CWButton(this), "CWbtnalc"), 9000, 300, 1380, 960);
    CWbtnalc->setCaption("ALC");
    CWbtnalc->setMode(CWButton::Mode::Momentary);
    CWButton1 = placed(named(new CWButton(this), "CWButton1"), 10500, 300, 1560, 960);
    CWButton1->setOnText("ON");
    CWButton1->setOffText("OFF");
    CWButton1->setOnColor(QColor(255, 96, 64));

    CWbtnclose = placed(named(new CWButton(this), "CWbtnclose"), 12600, 300, 2580, 960);
    CWbtnclose->setCaption("Back");
    CWbtnclose->setMode(CWButton::Mode::Momentary);
}

// One carrier: its frequency and level with their up/down buttons, and the OFF box over the
// level. Carrier 1 is Picture6(2), carrier 2 Picture6(3).
void frmParameter::buildCarrierPanel(int carrier, int left)
{
    const int frame = carrier + 1;
    VbFrame* box = new VbFrame(QStringLiteral("Carrier %1").arg(carrier), this);
    Picture6.add(frame, placed(named(box, "Picture6", frame), left, 1560, 4200, 2880));

    const int labelBase = carrier == 1 ? 0 : 3;
    Label1.add(labelBase, placed(named(caption(QStringLiteral("F%1 [MHz]").arg(carrier), box), "Label1", labelBase),
                                 1020, 330, 2160, 330));
    Label1.add(labelBase + 1, placed(named(caption(QStringLiteral("P%1 [dBm]").arg(carrier), box), "Label1", labelBase + 1),
                                     1020, 1560, 2160, 330));

    CWBtn_freq_Dec.add(carrier, placed(named(arrowButton(QStringLiteral("\u25BC"), box), "CWBtn_freq_Dec", carrier),
                                       180, 660, 780, 780));
    CWeditfreq.add(carrier, placed(named(new CWNumEdit(box), "CWeditfreq", carrier), 1020, 660, 2160, 780));
    CWeditfreq(carrier).setFormatString(".0");
    CWBtn_freq_Inc.add(carrier, placed(named(arrowButton(QStringLiteral("\u25B2"), box), "CWBtn_freq_Inc", carrier),
                                       3240, 660, 780, 780));

    CWBtn_power_Dec.add(carrier, placed(named(arrowButton(QStringLiteral("\u25BC"), box), "CWBtn_power_Dec", carrier),
                                        180, 1890, 780, 780));
    CWeditpower.add(carrier, placed(named(new CWNumEdit(box), "CWeditpower", carrier), 1020, 1890, 2160, 780));
    CWeditpower(carrier).setFormatString(".00");
    // Until the main field screen sets the limits of the unit's model type: the levels the
    // parameter check accepts.
    CWeditpower(carrier).SetMinMax(9, 50);
    CWBtn_power_Inc.add(carrier, placed(named(arrowButton(QStringLiteral("\u25B2"), box), "CWBtn_power_Inc", carrier),
                                        3240, 1890, 780, 780));

    TxtOff.add(carrier, placed(named(new VbTextBox(box), "TxtOff", carrier), 1020, 1890, 2160, 780));
    TxtOff(carrier).setFont(controlstyle::controlFont(15, true));
    TxtOff(carrier).setAlignment(Qt::AlignCenter);
    TxtOff(carrier).setText("OFF");
    TxtOff(carrier).hide();
}

// Picture6(5): the Auto IM switch, the carrier-2 switch and the level offset.
void frmParameter::buildSwitchPanel()
{
    VbFrame* box = new VbFrame("Options", this);
    Picture6.add(5, placed(named(box, "Picture6", 5), 8760, 1560, 2880, 2880));
    Chk_Auto_IM = placed(named(new VbCheckBox(box), "Chk_Auto_IM"), 180, 330, 2520, 480);
    Chk_Auto_IM->setCaption("Auto IM");
    Chk_Auto_IM->setValue(1);
    ChkEqu = placed(named(new VbCheckBox(box), "ChkEqu"), 180, 870, 2520, 480);
    ChkEqu->setValue(1);
    ChkEqu->setCaption("P1=P2");
    Label1.add(6, placed(named(caption("Cable Loss", box), "Label1", 6), 180, 1500, 1440, 330));
    Label1.add(7, placed(named(caption("(P1, P2)", box, 11), "Label1", 7), 1650, 1500, 1080, 330));
    CWeditoffset.add(1, placed(named(new CWNumEdit(box), "CWeditoffset", 1), 180, 1890, 2520, 780));
    CWeditoffset(1).setFormatString(".0\"dB\"");
    // An offset beyond these could not be sent with any carrier level.
    CWeditoffset(1).SetMinMax(-50, 50);
}

// Picture6(4): the IM order and frequency of the receive band shown, the second group for
// receive band 2 (analyzer screen on a band with two receive bands), and the band switch.
void frmParameter::buildImPanel()
{
    VbFrame* box = new VbFrame("IM Frequency [MHz]", this);
    Picture6.add(4, placed(named(box, "Picture6", 4), 11760, 1560, 3420, 2880));
    Label1.add(2, placed(named(caption("IM", box, 14, true), "Label1", 2), 1365, 390, 660, 420));
    lblpara_im = placed(named(caption("0", box, 14, true), "lblpara_im"), 2070, 390, 540, 420);
    CWeditimfreq = placed(named(new CWNumEdit(box), "CWeditimfreq"), 960, 840, 1500, 660);
    CWeditimfreq->setFormatString(".0");
    Label1.add(5, placed(named(caption("IM", box, 14, true), "Label1", 5), 2055, 390, 660, 420));
    lblpara_im2 = placed(named(caption("0", box, 14, true), "lblpara_im2"), 2760, 390, 540, 420);
    CWeditimfreq2 = placed(named(new CWNumEdit(box), "CWeditimfreq2"), 1800, 840, 1500, 660);
    CWeditimfreq2->setFormatString(".0");
    for (QWidget* w : {static_cast<QWidget*>(&Label1(5)), static_cast<QWidget*>(lblpara_im2),
                       static_cast<QWidget*>(CWeditimfreq2)})
        w->hide();

    Pic_UL = named(new QWidget(box), "Pic_UL");
    Pic_UL->setGeometry(twips::toPx(480), twips::toPx(1740), twips::toPx(2460), twips::toPx(780));
    CWBtUL = named(new CWButton(Pic_UL), "CWBtUL");
    CWBtUL->Move(0, 0, 2460, 780);
    CWBtUL->setOffText("Lower");
    CWBtUL->setOnText("Upper");
    Pic_UL->hide();
}

void frmParameter::wireHandlers()
{
    CWeditfreq.on(&CWNumEdit::onValueChanged, [this](int i, double v, double prev, bool oor) {
        CWeditfreq_ValueChanged(i, v, prev, oor);
    });
    CWeditfreq.on(&CWNumEdit::onGotFocus, [this](int i) { CWeditfreq_GotFocus(i); });
    CWeditfreq.on(&CWNumEdit::onLostFocus, [this](int i) { CWeditfreq_LostFocus(i); });
    CWeditfreq.on(&CWNumEdit::onKeyPress, [this](int i, int& k) { CWeditfreq_KeyPress(i, k); });
    CWeditpower.on(&CWNumEdit::onValueChanged,
                   [this](int i, double v, double, bool) { CWeditpower_ValueChanged(i, v); });
    CWeditpower.on(&CWNumEdit::onGotFocus, [this](int i) { CWeditpower_GotFocus(i); });
    CWeditpower.on(&CWNumEdit::onLostFocus, [this](int i) { CWeditpower_LostFocus(i); });
    CWeditpower.on(&CWNumEdit::onKeyPress, [this](int i, int& k) { CWeditpower_KeyPress(i, k); });
    CWeditimfreq->onClick = [this] { CWeditimfreq_Click(); };
    CWeditimfreq->onLostFocus = [this] { CWeditimfreq_LostFocus(); };
    TxtOff.on(&VbTextBox::onGotFocus, [this](int i) { TxtOff_GotFocus(i); });
    TxtOff.on(&VbTextBox::onLostFocus, [this](int i) { TxtOff_LostFocus(i); });
    CWeditoffset.on(&CWNumEdit::onValueChanged,
                    [this](int i, double, double, bool) { CWeditoffset_ValueChanged(i); });
    CWButton1->onValueChanged = [this](bool v) { CWButton1_ValueChanged(v); };
    CWbtnalc->onClick = [this] { CWbtnalc_Click(); };
    CWBtUL->onValueChanged = [this](bool v) { CWBtUL_ValueChanged(v); };
    ChkEqu->onClick = [this] { ChkEqu_Click(); };
    Chk_Auto_IM->onClick = [this] { Chk_Auto_IM_Click(); };

    CWBtn_freq_Inc.on(&CWButton::onPress, [this](int i) { CWBtn_freq_Inc_Press(i); });
    CWBtn_freq_Dec.on(&CWButton::onPress, [this](int i) { CWBtn_freq_Dec_Press(i); });
    CWBtn_power_Inc.on(&CWButton::onPress, [this](int i) { CWBtn_power_Inc_Press(i); });
    CWBtn_power_Dec.on(&CWButton::onPress, [this](int i) { CWBtn_power_Dec_Press(i); });
    for (ControlArray<CWButton>* a : {&CWBtn_freq_Inc, &CWBtn_freq_Dec, &CWBtn_power_Inc, &CWBtn_power_Dec})
        a->on(&CWButton::onRelease, [this](int i) { CWBtn_Release(i); });
    CWBtn_freq_Inc.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_freq_Inc_ValueChanged(i, v); });
    CWBtn_freq_Dec.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_freq_Dec_ValueChanged(i, v); });
    CWBtn_power_Inc.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_power_Inc_ValueChanged(i, v); });
    CWBtn_power_Dec.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_power_Dec_ValueChanged(i, v); });

    // The focus reason tells a touch or Tab from a focus that code or the window system gives;
    // a touch of a field that has the focus already counts as the user's focus.
    for (int i = 1; i <= 2; ++i) {
        CWeditfreq(i).installEventFilter(this);
        CWeditpower(i).installEventFilter(this);
        TxtOff(i).installEventFilter(this);
    }
}

// Enter on the keyboard is Tab: it walks the fields in this order. A level whose OFF box is shown
// hands the focus on to the box, which comes right after it.
void frmParameter::setTabOrder()
{
    QWidget* const chain[] = {&CWeditfreq(1), &CWeditpower(1), &TxtOff(1), &CWeditfreq(2),
                              &CWeditpower(2), &TxtOff(2), &CWeditoffset(1), CWeditimfreq,
                              CWeditimfreq2};
    for (std::size_t k = 1; k < std::size(chain); ++k)
        QWidget::setTabOrder(chain[k - 1], chain[k]);
    for (QWidget* w : {static_cast<QWidget*>(Chk_Auto_IM), static_cast<QWidget*>(ChkEqu)})
        w->setFocusPolicy(Qt::ClickFocus);
}

void frmParameter::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    keypad::setEditor(this);
    keyboard->Shift_On = 0;
}

void frmParameter::Form_Activate()
{
    Search.Im_Search_Lock = 1;
    if (G.Cable_Edit_From == 1 || G.Cable_Edit_From == 2) {
        if (forms::loaded<frmMDI>()) {
            forms::frmMDI_()->setWindowTitle("DOV Irederev - Cable Add");
            forms::frmMDI_()->window_set();
        }
    }
    // The hosted panels back in their places; the cable panel reads Cable.dat for the cable editor.
    hook::call(hooks().activateParameterPanels, *this);
    IM_Layout();
    Frame1->Move(120, 120);

    QString band = vb::Trim(G.Eqp_Band);
    QString rx = QStringLiteral("RX %1 - %2 MHz").arg(G.Rx_Start).arg(G.Rx_Stop);
    if (G.Dual_Rx == 1)
        rx += QStringLiteral(",  %1 - %2 MHz").arg(G.Rx2_Start).arg(G.Rx2_Stop);
    lblband->setCaption(band.isEmpty() ? rx : band + QStringLiteral("    ") + rx);
}

// The IM frame: one group centred, or two side by side on the analyzer screen of a band with two
// receive bands; on the main field screen such a band shows the band switch instead.
void frmParameter::IM_Layout()
{
    const bool dual = G.Dual_Rx == 1;
    const bool analyzer = G.Analyzer_On == 1;
    Pic_UL->setVisible(dual && !analyzer);
    if (dual && !analyzer) {
        CWBtUL->setOffText(G.Dual_Tx == 1 ? "AWS" : "Lower");
        CWBtUL->setOnText(G.Dual_Tx == 1 ? "PCS" : "Upper");
    }
    const bool second = dual && analyzer;
    for (QWidget* w : {static_cast<QWidget*>(&Label1(5)), static_cast<QWidget*>(lblpara_im2),
                       static_cast<QWidget*>(CWeditimfreq2)})
        w->setVisible(second);
    Label1(2).setLeft(dual ? 375 : 1365);
    lblpara_im->setLeft(dual ? 1080 : 2070);
    CWeditimfreq->setLeft(dual ? 120 : 960);
}
