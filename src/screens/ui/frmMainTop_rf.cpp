// The main field screen's RF button and its part of RF on and off: the button checks the carrier
// frequencies and asks the run's owner, which holds the screen's RF state and runs this screen's
// part around the analyzer screen's RF switch, the switch of the RF run.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/FieldRules.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <QLabel>

void frmMainTop::CWbtnRF_Click()
{
    if (Local_Touch_Refused())
        return;

    // The check reads the frequencies the read-outs show. Switching a running transmitter off
    // is never refused.
    if (!run::owner().fieldRfOn()) {
        const double f1 = vb::Val(lblfreq(1).Caption());
        const double f2 = vb::Val(lblfreq(2).Caption());
        if (!fieldrules::frequenciesInRange(f1, f2, fieldrules::bandRanges())) {
            Message_Box("Out of range the frequency band.", msgstyle::Error, "Frequency ERROR");
            return;
        }
    }
    Picture1->show();
    if (run::owner().fieldRfOn()) {
        run::owner().stop(run::Why::FieldTouch);
        return;
    }
    run::owner().start(forms::get<frmMain>()->runKind(), run::Who::FieldTouch);
    lblimfreq(1).show();
    lblimfreq(2).show();
    lblunit(9).show();
}

void frmMainTop::rfWork(bool value)
{
    if (value)
        rfOnBranch();
    else
        rfOffBranch();
}

void frmMainTop::navigationEnabled(bool on)
{
    for (int i = 0; i <= 6; ++i)
        CWbtnselect(i).setEnabled(on);
    CWbtpfd->setEnabled(on);
    CWButton2->setEnabled(on);
    CWbtdata->setEnabled(on);
}

void frmMainTop::rfOnBranch()
{
    navigationEnabled(false);
    Image1->show();
    lbl_Time_field->show();
    lbl_Time_field->setCaption("00:00:00");
    frmParameter* par = forms::frmParameter_();
    Calc_IM_Freq(static_cast<float>(par->CWeditfreq(1).Value()),
                 static_cast<float>(par->CWeditfreq(2).Value()), imfreq::activeScreen());
    if (G.Rf_On_Time != 9)
        Timer_rf_field->setEnabled(true);
    par->CWeditfreq(1).setEnabled(true);
    par->CWeditfreq(2).setEnabled(true);
    Timer_RFOut->setEnabled(true);
}

void frmMainTop::rfOffBranch()
{
    navigationEnabled(true);
    CWbtnselect(7).setEnabled(false);
    Image1->hide();
    lbl_Time_field->hide();
    lbspu->setForeColor(Qt::black);
    // A recorded measurement ends with one record taken at RF off.
    if (CWbtnselect(7).Value()) {
        Timer1->setEnabled(false);
        hook::call(hooks().writeDataLog);
        Rec_time_reset();
        CWbtnselect(7).setValue(false);
    }
    Timer_rf_field->setEnabled(false);
    Rf_time_reset_field();
    frmMDI* mdi = forms::frmMDI_();
    mdi->Timer_spu->setEnabled(false);
    // A power ramp cut short leaves no intermediate level behind.
    G.Tx_Level_Set = G.Tx_Level;
    lbspu->setForeColor(QColor(192, 192, 192));
    if (G.Alc_Saved == 1)
        forms::frmParameter_()->CWButton1->setValue(true);
    G.Alc_Dirty = 1;
    mdi->Timer_spu->setEnabled(false);
    Timer_RFOut->setEnabled(false);
    lblRFOn->hide();
}
