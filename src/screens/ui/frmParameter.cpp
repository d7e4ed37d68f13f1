#include "screens/ui/frmParameter.h"

#include "core/state/Hooks.h"
#include "core/link/RfCommands.h"
#include <QPointer>

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "core/ui/frmMDI.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QColor>

namespace forms {
frmParameter* frmParameter_() { return forms::get<frmParameter>(); }
}

namespace {
const QString kFreqError = QStringLiteral("Out of range the frequency band.");
}

frmParameter::frmParameter()
{
    setWindowTitle("Parameter");
    buildCarrierPanel();
}

// The measurement-parameter face: carrier frequencies and levels, offset, IM read-outs, ALC
// and the receive-band switch, one row each.
void frmParameter::buildCarrierPanel()
{
    int top = 120;
    const int row = 720;
    auto place = [&](auto* c, int left, int width) {
        c->Move(left, top, width, 600);
        return c;
    };
    for (int i = 1; i <= 2; ++i, top += row) {
        CWeditfreq.add(i, place(new CWNumEdit(this), 120, 2400));
        CWeditfreq(i).setFormatString(".0");
        CWeditpower.add(i, place(new CWNumEdit(this), 2700, 2000));
        CWeditpower(i).setFormatString(".00");
        TxtOff.add(i, place(new VbTextBox(this), 2700, 2000));
        TxtOff(i).hide();
    }
    ChkEqu = place(new VbCheckBox(this), 120, 2400);
    ChkEqu->setCaption("P1=P2");
    ChkEqu->setValue(1);
    top += row;
    CWeditoffset.add(1, place(new CWNumEdit(this), 120, 2400));
    CWeditoffset(1).setFormatString(".0\"dB\"");
    top += row;
    lblpara_im = place(new VbLabel("0", this), 120, 900);
    CWeditimfreq = place(new CWNumEdit(this), 1080, 2400);
    CWeditimfreq->setFormatString(".0");
    top += row;
    lblpara_im2 = place(new VbLabel("0", this), 120, 900);
    CWeditimfreq2 = place(new CWNumEdit(this), 1080, 2400);
    CWeditimfreq2->setFormatString(".0");
    lblpara_im2->hide();
    CWeditimfreq2->hide();
    top += row;
    CWbtnalc = place(new CWButton(this), 120, 1200);
    CWbtnalc->setCaption("ALC");
    CWbtnalc->setMode(CWButton::Mode::Momentary);
    CWButton1 = place(new CWButton(this), 1440, 1200);
    CWButton1->setOnText("ON");
    CWButton1->setOffText("OFF");
    top += row;
    Pic_UL = new QWidget(this);
    Pic_UL->setGeometry(twips::toPx(120), twips::toPx(top), twips::toPx(2600), twips::toPx(600));
    CWBtUL = new CWButton(Pic_UL);
    CWBtUL->Move(0, 0, 2400, 600);
    CWBtUL->setOffText("Lower");
    CWBtUL->setOnText("Upper");
    Pic_UL->hide();
    top += row;
    Chk_Auto_IM = place(new VbCheckBox(this), 120, 2400);
    Chk_Auto_IM->setCaption("Auto IM");
    Chk_Auto_IM->setValue(1);

    CWeditfreq.on(&CWNumEdit::onValueChanged, [this](int i, double v, double prev, bool oor) {
        CWeditfreq_ValueChanged(i, v, prev, oor);
    });
    CWeditoffset.on(&CWNumEdit::onValueChanged,
                    [this](int i, double, double, bool) { CWeditoffset_ValueChanged(i); });
    CWButton1->onValueChanged = [this](bool v) { CWButton1_ValueChanged(v); };
    CWBtUL->onValueChanged = [this](bool v) { CWBtUL_ValueChanged(v); };

    // The command senders read the offset and the ALC switch here.
    QPointer<frmParameter> self(this);
    hooks().levelOffset = [self] { return self ? self->CWeditoffset(1).Value() : 0.0; };
    hooks().alcButtonOn = [self] { return self && self->CWButton1->Value(); };
}

void frmParameter::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
}

void frmParameter::Freq_Final_Reset()
{
    G.Freq_Inc_Held = 0;
    G.Freq_Dec_Held = 0;
    G.Freq_Dir = 0;
    G.Freq_Guard = 0;
}

// A carrier frequency changed (typed, or set by code). While the configuration is applied, or
// once after Freq_Guard was set, the change is taken as it is. Otherwise a frequency in the
// AWS/PCS gap or a carrier 1 not below carrier 2 is refused and undone; an accepted one goes to
// the read-outs of both measurement screens.
void frmParameter::CWeditfreq_ValueChanged(int index, double value, double previousValue, bool)
{
    if (G.Cfg_Applying != 0) {
        Freq_Final_Reset();
        return;
    }
    if (G.Freq_Guard == 1) {
        Freq_Final_Reset();
        return;
    }
    bool refused = false;
    if (G.Dual_Tx == 1 && G.Freq_Dir == 0 && value >= 1995.1 && value <= 2109.9) {
        Message_Box(kFreqError, 16, "Frequency ERROR");
        refused = true;
    } else if (CWeditfreq(1).Value() >= CWeditfreq(2).Value()) {
        Message_Box(kFreqError, 16, "Frequency ERROR");
        forms::get<frmMain>()->CWbtngen->setValue(false);
        refused = true;
    }
    if (refused) {
        if (G.Freq_Guard == 0) {
            G.Freq_Guard = 1;
            CWeditfreq(index).setValue(previousValue);
        }
        Freq_Final_Reset();
        return;
    }
    const QString text = vb::Format(value, "####0.0");
    forms::get<frmMainTop>()->lblfreq(index).setCaption(text);
    forms::get<frmMain>()->lblfreq(index).setCaption(text);
    Freq_Final_Reset();
}

void frmParameter::CWeditoffset_ValueChanged(int index)
{
    if (CWeditpower.contains(index) && CWeditpower(index).Value() + CWeditoffset(index).Value() > 50) {
        Message_Box(QStringLiteral("INPUT OFFSET Value exceeds Output Power Range (50dBm) ") + "\r\n" +
                        "(Keep : Output Power Level + OFFSET < 50dB)",
                    48, "OFFSET ERROR");
        CWeditoffset(index).SetFocus();
    }
    G.Level_Offset = static_cast<float>(CWeditoffset(index).Value());
}

void frmParameter::CWButton1_ValueChanged(bool value)
{
    VbLabel* alc = forms::get<frmMain>()->lblindalc;
    if (value) {
        alc->setForeColor(QColor(255, 0, 0));
        alc->setCaption("ALC ON");
        G.Alc_Saved = 0;
    } else {
        alc->setForeColor(QColor(255, 255, 0));
        alc->setCaption("ALC OFF");
        G.Alc_Saved = 1;
    }
}

void frmParameter::CWBtUL_ValueChanged(bool value)
{
    G.Rx_Upper = value ? -1 : 0;
}
