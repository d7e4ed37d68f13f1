// The main field screen's select row (lists, analyzer screen, alarm sound, settings, history,
// REC, exit) and its data, capture, fault-location and aging buttons. A press acts; a release
// acts only on REC and the aging switch. During remote control a touch only asks whether to
// leave it.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/FieldRules.h"
#include "screens/ui/frmMain.h"
#include "sites/ui/frmsysinfo.h"

namespace {

const QColor kGrey(192, 192, 192);

// Runs a hook that opens a screen of another part of the program; false when that screen is
// not part of this build.
bool open(const std::function<void()>& showScreen)
{
    if (!showScreen)
        return false;
    showScreen();
    return true;
}

} // namespace

void frmMainTop::CWbtnselect_ValueChanged(int index, bool value)
{
    HandlerScope scope(this);
    if (m_skipSelect) {
        m_skipSelect = false;
        return;
    }
    if (!value) {
        if (index == 7)
            recRelease();
        return;
    }
    if (G.Remote_Mode == 1) {
        Remote_Exit_Ask();
        // A two-state REC touched during remote control goes back without recording.
        if (index == 7) {
            m_skipSelect = true;
            CWbtnselect(7).setValue(false);
        }
        return;
    }

    frmMDI* mdi = forms::frmMDI_();
    switch (index) {
    case 0:
        if (!hooks().showSelectList) {
            notBuilt("the carrier list");
            return;
        }
        mdi->setWindowTitle("DOV Irederev - Carrier Select");
        mdi->window_set();
        G.Select_Kind = 0;
        G.Select_Return = 0;
        hooks().showSelectList(false);
        Hide();
        return;
    case 1:
        G.Analyzer_On = 1;
        Timer_rssi->setEnabled(false);
        Label2(1).setEnabled(true);
        Label2(0).setEnabled(true);
        Label2(4).setEnabled(true);
        lblimdbm(0).setEnabled(true);
        lblimdbc(0).setEnabled(true);
        G.Select_Kind = 1;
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
        if (!hooks().showSelectList) {
            notBuilt("the site list");
            return;
        }
        G.Select_Return = 0;
        hooks().showSelectList(true);
        mdi->setWindowTitle("DOV Irederev - Site Select");
        mdi->window_set();
        G.Select_Kind = 4;
        Hide();
        return;
    case 5:
        forms::get<frmsysinfo>()->Show();
        Hide();
        return;
    case 6:
        if (!open(hooks().showHistory)) {
            notBuilt("the history viewer");
            return;
        }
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
        Message_Box("No Log Possible!\r\nDelete history files.", 16, "");
        CWbtnselect(7).setValue(false);
        return;
    case fieldrules::DiskVerdict::Warn:
        Message_Box("Low disk space!\r\nPlease delete history files.", 48, "");
        break;
    case fieldrules::DiskVerdict::Record:
        break;
    }
    lbrec->setForeColor(QColor(255, 0, 0));
    if (G.Rec_Interval == 0) {
        Delay_Sec(0.2f);
        CWbtnselect(7).setValue(false);
        if (hooks().writeDataLog)
            hooks().writeDataLog();
        else
            notBuilt("the data log");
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
    HandlerScope scope(this);
    if (!value)
        return;
    if (G.Remote_Mode == 1) {
        Remote_Exit_Ask();
        return;
    }
    if (!open(hooks().showDataCopy))
        notBuilt("the data pages");
}

void frmMainTop::CWbtCaputure_ValueChanged(int, bool value)
{
    HandlerScope scope(this);
    if (!value)
        return;
    if (G.Remote_Mode == 1) {
        Remote_Exit_Ask();
        return;
    }
    forms::frmMDI_()->Timer_capture->setEnabled(true);
}

void frmMainTop::CWbtpfd_ValueChanged(bool value)
{
    HandlerScope scope(this);
    if (!value)
        return;
    if (G.Remote_Mode == 1) {
        Remote_Exit_Ask();
        return;
    }
    if (!open(hooks().showDistance)) {
        notBuilt("the distance-to-PIM screen");
        return;
    }
    Hide();
}

void frmMainTop::CWButton2_ValueChanged(bool value)
{
    HandlerScope scope(this);
    if (!value)
        return;
    if (G.Remote_Mode == 1) {
        Remote_Exit_Ask();
        return;
    }
    if (!hooks().showVswrMonitor) {
        notBuilt("the VSWR line monitor");
        return;
    }
    Hide();
    hooks().showVswrMonitor();
}

void frmMainTop::CWBtAging_ValueChanged(bool value)
{
    HandlerScope scope(this);
    if (m_skipAging) {
        m_skipAging = false;
        return;
    }
    if (G.Remote_Mode == 1 && G.Remote_Btn_Token != 1) {
        Remote_Exit_Ask();
        // The switch shows its former state again; the aging run is neither started nor stopped.
        m_skipAging = true;
        CWBtAging->setValue(!value);
        return;
    }
    G.Remote_Btn_Token = 0;
    if (hooks().agingRfSwitch)
        hooks().agingRfSwitch(value);
    else
        notBuilt("the aging run");
}
