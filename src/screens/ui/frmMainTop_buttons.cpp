// The main field screen's select row (lists, analyzer screen, alarm sound, settings, history,
// REC, exit) and its data, capture, fault-location and aging buttons. A press acts; a release
// acts only on REC and the aging switch. During remote control a touch only asks whether to
// leave it.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/LocalTouch.h"
#include "core/ui/frmMDI.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/FieldRules.h"
#include "screens/ui/RunSwitch.h"
#include "screens/ui/frmMain.h"

namespace {

const QColor kGrey(192, 192, 192);

} // namespace

void frmMainTop::CWbtnselect_ValueChanged(int index, bool value)
{
    if (!value) {
        if (index == 7)
            recRelease();
        return;
    }
    // A two-state REC touched during remote control goes back without recording.
    if (Local_Touch_Refused([this, index] {
            if (index == 7)
                CWbtnselect(7).showValue(false);
        }))
        return;

    frmMDI* mdi = forms::frmMDI_();
    switch (index) {
    case 0:
        mdi->setWindowTitle("DOV Irederev - Carrier Select");
        mdi->window_set();
        G.Select_Kind = SelectKind::Carriers;
        G.Select_Return = SelectReturn::FieldScreen;
        hook::call(hooks().showSelectList, false);
        Hide();
        return;
    case 1:
        run::owner().setAnalyzerActive(true);
        Timer_rssi->setEnabled(false);
        Label2(1).setEnabled(true);
        Label2(0).setEnabled(true);
        Label2(4).setEnabled(true);
        lblimdbm(0).setEnabled(true);
        lblimdbc(0).setEnabled(true);
        G.Select_Kind = SelectKind::Analyzer;
        forms::get<frmMain>()->Show();
        Hide();
        return;
    case 2:
        if (G.Sound_Set == 1) {
            G.Sound_Set = 0;
            lbaud->setForeColor(Qt::black);
        } else if (G.Sound_Set == 0) {
            G.Sound_Set = 1;
            lbaud->setForeColor(kGrey);
        }
        return;
    case 4:
        G.Select_Return = SelectReturn::FieldScreen;
        hook::call(hooks().showSelectList, true);
        mdi->setWindowTitle("DOV Irederev - Site Select");
        mdi->window_set();
        G.Select_Kind = SelectKind::Sites;
        Hide();
        return;
    case 5:
        hook::call(hooks().showSettings);
        Hide();
        return;
    case 6:
        hook::call(hooks().showHistory);
        Hide();
        return;
    case 7:
        recPress();
        return;
    default:
        exitProgram();
        return;
    }
}

// REC pressed: the disk check, then one record (interval "OFF") or the recording clock.
void frmMainTop::recPress()
{
    diskQuery();
    switch (fieldrules::diskVerdict(G.Disk_Total_KB, G.Disk_Free_KB)) {
    case fieldrules::DiskVerdict::Refuse:
        Message_Box("No Log Possible!\r\nDelete history files.", msgstyle::Error, "");
        CWbtnselect(7).setValue(false);
        return;
    case fieldrules::DiskVerdict::Warn:
        Message_Box("Low disk space!\r\nPlease delete history files.", msgstyle::Warning, "");
        break;
    case fieldrules::DiskVerdict::Record:
        break;
    }
    lbrec->setForeColor(QColor(255, 0, 0));
    if (G.Rec_Interval == 0) {
        Delay_Sec(0.2f);
        CWbtnselect(7).setValue(false);
        hook::call(hooks().writeDataLog);
        return;
    }
    Timer1->setEnabled(true);
}

// REC released, by the operator or by code: the recording clock stops and keeps its count.
void frmMainTop::recRelease()
{
    lbrec->setForeColor(kGrey);
    Timer1->setEnabled(false);
}

// Exit: the quit question, RF or the HPAs off, KTRN.CFG with status 3, the end of the program.
void frmMainTop::exitProgram() { forms::frmMDI_()->mnuquit_Click(); }

void frmMainTop::CWbtdata_ValueChanged(bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    hook::call(hooks().showDataCopy);
}

void frmMainTop::CWbtCaputure_ValueChanged(int, bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    forms::frmMDI_()->Timer_capture->setEnabled(true);
}

void frmMainTop::CWbtpfd_ValueChanged(bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    hook::call(hooks().showDistance);
    Hide();
}

void frmMainTop::CWButton2_ValueChanged(bool value)
{
    if (!value)
        return;
    if (Local_Touch_Refused())
        return;
    Hide();
    hook::call(hooks().showVswrMonitor);
}

// The run is the analyzer screen's aging run, started from here.
void frmMainTop::CWBtAging_ValueChanged(bool value)
{
    runswitch::touched(*CWBtAging, value, [] { return forms::get<frmMain>()->startAging(run::Who::FieldTouch); },
                       run::Why::AgingFieldTouch);
}
