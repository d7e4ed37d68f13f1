// The main field screen's clocks and blinks, the RSSI poll, the dBm companion of the big
// read-out and the touch on a read-out that switches its unit.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/ui/LocalTouch.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/FieldRules.h"

void frmMainTop::Rf_time_reset_field() { rfClock.reset(); }

void frmMainTop::Rec_time_reset() { recClock.reset(); }

// RF-on clock: the time since RF went on, and RF off when the RF ON time is reached.
void frmMainTop::Timer_rf_field_Timer()
{
    rfClock.tick();
    lbl_Time_field->setCaption(rfClock.text());
    if (!rfClock.atLimit(G.Rf_On_Time))
        return;
    run::owner().stop(run::Why::FieldClock);
    Rf_time_reset_field();
    Timer_rf_field->setEnabled(false);
}

// Recording clock: one data-log record per recording interval.
void frmMainTop::Timer1_Timer()
{
    recClock.tick();
    if (!recClock.recordDue(G.Rec_Interval))
        return;
    hook::call(hooks().writeDataLog);
    Rec_time_reset();
}

void frmMainTop::Timer_RFOut_Timer() { lblRFOn->setVisible(!lblRFOn->Visible()); }

void frmMainTop::Timer2_Timer()
{
    if (run::owner().rfSwitchOn()) {
        lbltimespu->setVisible(!lbltimespu->Visible());
        return;
    }
    Timer2->setEnabled(false);
    lbltimespu->hide();
}

// RSSI poll: with RF off the PIM read-outs are stale (greyed), the RSSI is read instead.
void frmMainTop::Timer_rssi_Timer()
{
    if (lblimdbc(0).isEnabled()) {
        Label2(1).setEnabled(false);
        Label2(0).setEnabled(false);
        Label2(4).setEnabled(false);
        lblimdbm(0).setEnabled(false);
        lblimdbc(0).setEnabled(false);
    }
    // The analyzer screen reads no RSSI; nor does a program that leaves: the close's and the
    // restart's frames are the last the unit gets.
    if (G.Analyzer_On == 1 || leaving::active()) {
        Timer_rssi->setEnabled(false);
        return;
    }
    Rssi_Read();
}

void frmMainTop::lblimdbc_Change(int index)
{
    if (!lblimdbm.contains(index))
        return;
    lblimdbm(index).setCaption(
        fieldrules::dbmCompanion(lblimdbc(index).Caption(), G.Avg_Carrier_dBm));
}

void frmMainTop::Readout_Click()
{
    if (Local_Touch_Refused())
        return;
    Unit_Toggle(G.Top_Unit_dBm);
}
