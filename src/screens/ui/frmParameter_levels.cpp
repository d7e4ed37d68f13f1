// The parameter editor's levels and switches: the level follow of the carrier-2 switch, the OFF
// boxes, the offset and its limit, the ALC switch, the receive-band switch and the Auto IM switch.
#include "screens/ui/frmParameter.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "screens/CarrierRules.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmMain.h"

#include <QColor>

void frmParameter::setLevelByUser(int index, double value)
{
    m_levelByUser = index;
    CWeditpower(index).setValue(value);
    m_levelByUser = 0;
}

// While ChkEqu is checked a level the user changes carries the other one with it. Only the
// user's own change does: the carrier selection, the analyzer screen's parameter button and the
// remote server write both levels in turn, and a follow there would overwrite the first level
// they wrote with the second.
void frmParameter::CWeditpower_ValueChanged(int index, double value)
{
    const bool byUser = m_levelByUser == index;
    m_levelByUser = 0;
    if (!byUser || ChkEqu->Value() != 1)
        return;
    const int other = index == 1 ? 2 : 1;
    CWeditpower(other).setValue(value);
}

void frmParameter::ChkEqu_Click()
{
    if (ChkEqu->Value() == 1) {
        ChkEqu->setCaption("P2=P1");
        CWeditpower(2).setValue(CWeditpower(1).Value());
        TxtOff(2).hide();
    } else {
        ChkEqu->setCaption("P2=OFF");
        CWeditpower(2).setValue(CWeditpower(2).Minimum());
        TxtOff(2).setText("OFF");
        TxtOff(2).show();
    }
}

// Leaving an OFF box: "OFF" as it is keeps the carrier off; any other text sets the level to
// the text's leading number (0 when none; the edit's limits apply) and the carrier is on again.
void frmParameter::TxtOff_LostFocus(int index)
{
    Param_Color_Reset();
    if (TxtOff(index).Text() == QLatin1String("OFF"))
        return;
    setLevelByUser(index, carrier::leadingNumber(TxtOff(index).Text()));
    TxtOff(index).hide();
}

void frmParameter::CWeditoffset_ValueChanged(int index)
{
    if (CWeditpower.contains(index) && carrier::offsetTooHigh(CWeditpower(index).Value(), CWeditoffset(index).Value())) {
        Message_Box(QStringLiteral("INPUT OFFSET Value exceeds Output Power Range (50dBm) ") + "\r\n" +
                        "(Keep : Output Power Level + OFFSET < 50dB)",
                    msgstyle::Warning, "OFFSET ERROR");
        CWeditoffset(index).SetFocus();
    }
    G.Level_Offset = static_cast<float>(CWeditoffset(index).Value());
}

void frmParameter::CWButton1_ValueChanged(bool value)
{
    if (forms::loaded<frmMain>()) {
        VbLabel* alc = forms::get<frmMain>()->lblindalc;
        alc->setForeColor(value ? QColor(255, 0, 0) : QColor(255, 255, 0));
        alc->setCaption(value ? "ALC ON" : "ALC OFF");
    }
    G.Alc_Saved = value ? 0 : 1;
}

void frmParameter::CWbtnalc_Click()
{
    CWButton1->setValue(!CWButton1->Value());
    G.Alc_Off = CWButton1->Value() ? 0 : 1;
}

// The receive band the editor shows its IM values for; the lists are left as they are.
void frmParameter::CWBtUL_ValueChanged(bool value)
{
    G.Rx_Upper = value ? -1 : 0;
    // On a plan with two receive bands the button is the operator's choice of band, which the
    // site list and the field screen read from its own variable.
    if (G.Dual_Rx == 1)
        G.Upper_Rx_Chosen = value ? -1 : 0;
    if (value) {
        Show_IM_Freq2();
        writeImValues(2, CWeditimfreq, lblpara_im);
    } else {
        Show_IM_Freq();
        writeImValues(1, CWeditimfreq, lblpara_im);
    }
}

void frmParameter::chooseRxBand(bool upper)
{
    const short planSide = G.Rx_Upper;
    CWBtUL->setValue(upper);
    G.Rx_Upper = planSide;
    if (G.Dual_Rx == 1)
        G.Upper_Rx_Chosen = upper ? -1 : 0;
}

void frmParameter::Chk_Auto_IM_Click() { Chk_Auto_IM->setCaption(Chk_Auto_IM->Value() == 1 ? "Auto IM" : "Auto OFF"); }
