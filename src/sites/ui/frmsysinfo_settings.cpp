// The settings screen's handlers: the list steppers, the press-and-hold steppers of the power-ramp
// time and the bar limit, the bandwidth caution, the ALC and aging switches (the aging switch
// re-lays both measurement screens), Basic/Advanced, Defaults and Back.
#include "sites/ui/frmsysinfo.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "platform/VbNum.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "sites/HoldRepeat.h"
#include "sites/SysSettings.h"

#include <QSlider>

namespace {

using syssettings::stepIndex;

// The main field screen's right column with and without the aging button (twips).
struct AgingPlaces {
    // Tops and heights are in twips. rfTop and rfHeight place the RF button, the only one whose
    // height changes; the other four fields are tops alone.
    int rfTop, rfHeight;
    int settingTop, soundTop, analyzerTop, captureTop;
};
// With aging on, the RF button ends at 1080 + 885 = 1965, just above the aging button at 2040.
// With it off, the RF button grows to end at 1200 + 1185 = 2385, and the setting button moves up
// from 2880 to 2520 to close the gap.
constexpr AgingPlaces kAgingOn{1080, 885, 2880, 3600, 4320, 5280};
constexpr AgingPlaces kAgingOff{1200, 1185, 2520, 3300, 4140, 5160};
constexpr int kAgingButtonTop = 2040;

const QColor kAdvancedPanel(158, 211, 215);
const QColor kBasicPanel(200, 231, 232);

} // namespace

void frmsysinfo::wireHandlers()
{
    CWBt_intvup->onValueChanged = [this](bool v) { CWBt_intvup_ValueChanged(v); };
    CWBt_intvdown->onValueChanged = [this](bool v) { CWBt_intvdown_ValueChanged(v); };
    CWBt_rfup->onValueChanged = [this](bool v) { CWBt_rfup_ValueChanged(v); };
    CWBt_rfdown->onValueChanged = [this](bool v) { CWBt_rfdown_ValueChanged(v); };
    CWBt_bwup->onValueChanged = [this](bool v) { CWBt_bwup_ValueChanged(v); };
    CWBt_bwdown->onValueChanged = [this](bool v) { CWBt_bwdown_ValueChanged(v); };
    CWBt_timeup->onValueChanged = [this](bool v) { CWBt_timeup_ValueChanged(v); };
    CWBt_timedown->onValueChanged = [this](bool v) { CWBt_timedown_ValueChanged(v); };
    CWBt_gpup->onValueChanged = [this](bool v) { CWBt_gpup_ValueChanged(v); };
    CWBt_gpdown->onValueChanged = [this](bool v) { CWBt_gpdown_ValueChanged(v); };
    // The four press-and-hold buttons share one release handler because there is a single m_hold
    // for all of them.
    for (CWButton* b : {CWBt_timeup, CWBt_timedown, CWBt_gpup, CWBt_gpdown})
        b->onRelease = [this] { holdButton_Release(); };
    txt_bw->onChange = [this] { txt_bw_Change(); };
    CWbtalc2->onValueChanged = [this](bool v) { CWbtalc2_ValueChanged(v); };
    CWbtalc->onValueChanged = [this](bool v) { CWbtalc_ValueChanged(v); };
    CWBtAging2->onValueChanged = [this](bool v) { CWBtAging2_ValueChanged(v); };
    CWBtAging->onValueChanged = [this](bool v) { CWBtAging_ValueChanged(v); };
    CWButton7->onValueChanged = [this](bool v) { CWButton7_ValueChanged(v); };
    CWButton1->onValueChanged = [this](bool v) { CWButton1_ValueChanged(v); };
    CWButton2->onValueChanged = [this](bool v) { CWButton2_ValueChanged(v); };
    CWButton3->onValueChanged = [this](bool v) { CWButton3_ValueChanged(v); };
    CWButton4->onValueChanged = [this](bool v) { CWButton4_ValueChanged(v); };
}

// ---- list steppers: the up button raises the index, the down button lowers it; no wrap ----

void frmsysinfo::CWBt_intvup_ValueChanged(bool value)
{
    // Only the change to true makes a step; the change back to false is ignored, so one press
    // counts once. The other list steppers do the same.
    if (!value)
        return;
    // The last argument is the highest index, so at 17 a further press stays at 17. The index is
    // kept beside the text because Back stores the index, not the text.
    Intv_Index = stepIndex(Intv_Index, +1, 17);
    txt_inter->setText(Intv_List.value(Intv_Index));
}

void frmsysinfo::CWBt_intvdown_ValueChanged(bool value)
{
    if (!value)
        return;
    Intv_Index = stepIndex(Intv_Index, -1, 17);
    txt_inter->setText(Intv_List.value(Intv_Index));
}

void frmsysinfo::CWBt_rfup_ValueChanged(bool value)
{
    if (!value)
        return;
    Rf_Index = stepIndex(Rf_Index, +1, 9);
    txt_rf->setText(Rf_List.value(Rf_Index));
}

void frmsysinfo::CWBt_rfdown_ValueChanged(bool value)
{
    if (!value)
        return;
    Rf_Index = stepIndex(Rf_Index, -1, 9);
    txt_rf->setText(Rf_List.value(Rf_Index));
}

void frmsysinfo::CWBt_bwup_ValueChanged(bool value)
{
    if (!value)
        return;
    Bw_Index = stepIndex(Bw_Index, +1, 9);
    txt_bw->setText(Bw_List.value(Bw_Index));
}

void frmsysinfo::CWBt_bwdown_ValueChanged(bool value)
{
    if (!value)
        return;
    Bw_Index = stepIndex(Bw_Index, -1, 9);
    txt_bw->setText(Bw_List.value(Bw_Index));
}

// ---- press and hold: one step at the press; held 2 s, a hold step every 0.1 s ----

void frmsysinfo::holdPress(CWNumEdit* field, double step, double holdStep)
{
    // The field keeps to its range: a step beyond it stops at the limit.
    field->setValue(field->Value() + step);
    // The lambda runs after this call has returned, so it captures the field pointer and the step
    // by value. It reads the field afresh at each repeat, so the steps add up.
    m_hold->start([field, holdStep] { field->setValue(field->Value() + holdStep); });
}

void frmsysinfo::CWBt_timeup_ValueChanged(bool value)
{
    if (value)
        holdPress(CWNum_time, 1, 1);
}

void frmsysinfo::CWBt_timedown_ValueChanged(bool value)
{
    if (value)
        holdPress(CWNum_time, -1, -1);
}

void frmsysinfo::CWBt_gpup_ValueChanged(bool value)
{
    // The hold step is five times the press step, to cross the wide dB range quickly: from -100
    // the press gives -101, the first repeat -106, the next -111.
    if (value)
        holdPress(CWNum_gp, -1, -5);
}

void frmsysinfo::CWBt_gpdown_ValueChanged(bool value)
{
    if (value)
        holdPress(CWNum_gp, 1, 5);
}

// A button hidden or disabled while held is released by the control itself, so this also ends
// a hold that Back (the screen hidden) or Basic (the buttons disabled) cut short.
void frmsysinfo::holdButton_Release() { m_hold->stop(); }

void frmsysinfo::hideEvent(QHideEvent* e)
{
    // Stops the repeat however the screen comes to be hidden; otherwise it would go on changing a
    // field nobody sees.
    m_hold->stop();
    Form::hideEvent(e);
}

// ---- bandwidth caution, ALC, aging ----

void frmsysinfo::txt_bw_Change()
{
    // The text itself is compared, not Bw_Index, so returning to the start bandwidth brings no
    // caution, while a change to another value does.
    if (txt_bw->Text() != syssettings::startBandwidth())
        Message_Box(syssettings::bandwidthCautionText(), msgstyle::Error, syssettings::bandwidthCautionTitle());
}

void frmsysinfo::CWbtalc2_ValueChanged(bool value)
{
    // The caption is written only when the main screen is loaded; the editor's switch below is set
    // in either case.
    if (forms::loaded<frmMain>())
        forms::get<frmMain>()->lblindalc->setCaption(value ? "ALC ON" : "ALC OFF");
    // The editor's switch does the rest (its own handler).
    forms::frmParameter_()->CWButton1->setValue(value);
}

void frmsysinfo::CWbtalc_ValueChanged(bool value)
{
    if (value)
        CWbtalc2->setValue(!CWbtalc2->Value());
}

void frmsysinfo::CWBtAging2_ValueChanged(bool value) { agingLayout(value); }

void frmsysinfo::CWBtAging_ValueChanged(bool value)
{
    if (!value)
        return;
    // The note depends on the value read after the toggle, so it appears when this button has just
    // switched aging on, not when it switches it off.
    CWBtAging2->setValue(!CWBtAging2->Value());
    if (CWBtAging2->Value())
        Message_Box(syssettings::agingInfoText(), msgstyle::Information, syssettings::agingInfoTitle());
}

void frmsysinfo::agingLayout(bool on)
{
    if (forms::loaded<frmMainTop>()) {
        frmMainTop* f = forms::get<frmMainTop>();
        const AgingPlaces& p = on ? kAgingOn : kAgingOff;
        f->CWBtAging->setVisible(on);
        f->CWbtnRF->setTop(p.rfTop);
        f->CWbtnRF->setHeight(p.rfHeight);
        // The aging button's place matters only while it is shown, so it is left alone when aging
        // is off.
        if (on)
            f->CWBtAging->setTop(kAgingButtonTop);
        f->CWbtnselect(5).setTop(p.settingTop);
        f->CWbtnselect(2).setTop(p.soundTop);
        f->CWbtnselect(1).setTop(p.analyzerTop);
        f->CWbtCaputure(8).setTop(p.captureTop);
    }
    forms::get<frmMain>()->Aging_Layout(on);
}

// ---- Basic / Advanced, Defaults, Back ----

void frmsysinfo::Mode_Show(short& mode)
{
    // The mode is only read here, although it comes by reference. The enabled state set on
    // Picture4(0) below is the record of the current mode: the Basic/Advanced button and Defaults
    // both read it back.
    const bool advanced = mode != 1;
    for (int k = 0; k <= 5; ++k) {
        paintPanel(&Picture4(k), advanced ? kAdvancedPanel : kBasicPanel);
        Picture4(k).setEnabled(advanced);
        Label12(k).setEnabled(advanced);
    }
    // The REC interval and RF ON time steppers are not in this list, so they work in Basic too.
    QWidget* const advancedOnly[] = {CWNum_time, txt_bw,     CWNum_gp,      CWBt_bwup,   CWBt_bwdown,
                                     CWBt_timeup, CWBt_timedown, CWBt_gpup, CWBt_gpdown, CWbtalc,
                                     CWbtalc2,   CWBtAging,  CWBtAging2,    Slidesnd};
    for (QWidget* w : advancedOnly)
        w->setEnabled(advanced);
}

void frmsysinfo::CWButton7_ValueChanged(bool value)
{
    if (!value)
        return;
    // Read before Mode_Show, which flips it. The caption then names the mode the next press leads
    // to: leaving Advanced calls Mode_Show with 1 and shows "Advanced".
    const bool advancedNow = Picture4(0).Enabled();
    short mode = advancedNow ? 1 : 2;
    Mode_Show(mode);
    CWButton7->setCaption(advancedNow ? "Advanced" : "Basic");
}

void frmsysinfo::CWButton1_ValueChanged(bool value)
{
    if (!value)
        return;
    // Defaults touches only what the current mode lets the operator change. Even in Advanced the
    // alarm volume keeps its setting.
    if (Picture4(0).Enabled()) {
        CWNum_time->setValue(syssettings::kDefaultSpuTime);
        CWNum_gp->setValue(syssettings::kDefaultBarRef);
        txt_inter->setText(Intv_List.value(syssettings::kDefaultRecInterval));
        Rf_Index = syssettings::kDefaultRfOnTime;
        txt_rf->setText(Rf_List.value(Rf_Index));
        txt_bw->setText(Bw_List.value(syssettings::kDefaultBandwidth));
        CWbtalc2->setValue(true);
        CWBtAging2->setValue(false);
        // The indexes have to end up matching the texts set above, since the next stepper press
        // and Back start from them.
        Intv_Index = syssettings::kDefaultRecInterval;
        Bw_Index = syssettings::kDefaultBandwidth;
        return;
    }
    // In Basic the greyed settings keep their values, including ones chosen earlier in Advanced.
    txt_inter->setText(Intv_List.value(syssettings::kDefaultRecInterval));
    Intv_Index = syssettings::kDefaultRecInterval;
    Rf_Index = syssettings::kDefaultRfOnTime;
    txt_rf->setText(Rf_List.value(Rf_Index));
}

void frmsysinfo::CWButton2_ValueChanged(bool value)
{
    if (!value)
        return;
    // The shared settings get the choices only here. ALC and aging are not among them, as their
    // switches act at once.
    G.Rec_Interval = Intv_Index;
    // A time that CInt cannot convert is stored as 0.
    G.Spu_Time = vb::CInt(CWNum_time->Value()).value_or(0);
    G.Band_Width = Bw_Index;
    G.Bar_Ref = static_cast<float>(CWNum_gp->Value());
    G.Rf_On_Time = Rf_Index;
    // The main field screen is shown before this one hides, so there is no moment without either.
    forms::get<frmMainTop>()->Show();
    Hide();
}
