// The main field screen's controls and their wiring, the restart it asks for and the
// fault-location services of the load.
#include "screens/ui/frmMainTop.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/ui/frmMDI.h"
#include "core/util/DiskSpace.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/AltF4Keys.h"

frmMainTop::frmMainTop()
{
    setObjectName("frmMainTop");
    diskQuery = [] { Get_Disk_Space(); };
    buildControls();
    buildTimers();
    wireHandlers();
    // Alt+F4 held on either measurement screen, wherever the focus is.
    altf4keys::watch();
}

void frmMainTop::buildTimers()
{
    auto make = [this](const char* name, int interval, void (frmMainTop::*handler)()) {
        auto* t = new PTimer(this);
        t->setObjectName(name);
        t->setEnabled(false);
        t->setInterval(interval);
        t->onTimer = [this, handler] { (this->*handler)(); };
        return t;
    };
    Timer_rf_field = make("Timer_rf", 1000, &frmMainTop::Timer_rf_field_Timer);
    Timer1 = make("Timer1", 1000, &frmMainTop::Timer1_Timer);
    Timer_RFOut = make("Timer_RFOut", 500, &frmMainTop::Timer_RFOut_Timer);
    Timer2 = make("Timer2", 300, &frmMainTop::Timer2_Timer);
    Timer_rssi = make("Timer_rssi", 1000, &frmMainTop::Timer_rssi_Timer);
    Timer3 = make("Timer3", 800, &frmMainTop::Timer3_Timer);
}

void frmMainTop::wireHandlers()
{
    CWbtnRF->onClick = [this] { CWbtnRF_Click(); };
    CWbtnselect.on(&CWButton::onValueChanged,
                   [this](int i, bool v) { CWbtnselect_ValueChanged(i, v); });
    CWbtCaputure.on(&CWButton::onValueChanged,
                    [this](int i, bool v) { CWbtCaputure_ValueChanged(i, v); });
    CWbtdata->onValueChanged = [this](bool v) { CWbtdata_ValueChanged(v); };
    CWbtpfd->onValueChanged = [this](bool v) { CWbtpfd_ValueChanged(v); };
    CWButton2->onValueChanged = [this](bool v) { CWButton2_ValueChanged(v); };
    CWBtAging->onValueChanged = [this](bool v) { CWBtAging_ValueChanged(v); };
    CWButton1->onValueChanged = [this](bool v) { CWButton1_ValueChanged(v); };
    lblimdbc.on(&VbLabel::onChange, [this](int i) { lblimdbc_Change(i); });
    // A touch on any read-out switches the big read-out's unit.
    Label2.on(&VbLabel::onClick, [this](int) { Readout_Click(); });
    lblimdbc.on(&VbLabel::onClick, [this](int) { Readout_Click(); });
    lblimdbm.on(&VbLabel::onClick, [this](int) { Readout_Click(); });
}

void frmMainTop::requestRestart()
{
    // The program leaves from here on: nothing may start between the request and the teardown.
    // This screen's timers stop and it takes no touch. The teardown itself runs once no handler
    // waits in an event pass (frmMDI::Restart_Program, passes::postOutermost).
    leaving::begin(leaving::Why::Restart);
    for (PTimer* t : {Timer_rf_field, Timer1, Timer_RFOut, Timer2, Timer_rssi, Timer3})
        t->setEnabled(false);
    setEnabled(false);
    frmMDI::Restart_Program();
}

void frmMainTop::Vswr_Probe()
{
    G.Cmd_Probe = 1;
    G.Tx_Data[6] = 0;
    Send_Command(6, 1, rfcmd::CorrectionTable, 0);
}

bool frmMainTop::Vswr_Table_Check()
{
    return hook::read(hooks().vswrTableCheck, false);
}

void frmMainTop::Vswr_Table_Download()
{
    hook::call(hooks().vswrTableDownload);
}
