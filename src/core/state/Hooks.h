#pragma once
// The one hook registry: what code of a lower layer reaches above it. The link, the senders, the
// band plan and the message box (widget-free) reach the screens through it, and the main window
// reaches the screens and subsystems that install themselves. Each form installs its members
// when it is built (the program's wiring installs the rest); an unset hook does nothing, a reader
// gives the control's start value. A hook its caller cannot do without (the screen a form hands
// over to) is required instead: the wiring checks it is set (hook::require) and the caller calls
// it directly.
//
// To add one: a member in the group of the layer that calls it, with the form or routine it stands
// for; the form that owns the routine sets it. resetHooks() clears all of them.
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

enum class SelectReturn : short;

// How remote control ends (hooks().remoteEnd), by who ends it: what becomes of a run the client
// left on, and whether the client's session closes before that run ends.
enum class RemoteEnd : short {
    ClientLost,  // the client went away, or a restart: the session closes, then a run the client
                 // left on ends (an aging run ends by its own limit)
    EndButton,   // the main field screen's end-remote button: a run that is on ends first
                 // (run::Owner::stop), then the session closes
    LocalTouch,  // "Now Remote Control Exit?" answered Yes: the run goes on under local control
};
class EquipmentList;
class frmParameter;
class QTcpSocket;
namespace config {
struct ConfigRecord;
}
namespace logbook {
struct FieldReadouts;
struct SettingsTexts;
struct AnalyzerReadouts;
}

struct Hooks {
    // ---- Serial link ----
    // The link was found working or failed (an exchange's outcome, the port's open or close):
    // status-bar panel 3 shows image 2 or 1.
    std::function<void(bool works)> linkStateChanged;
    // A frame goes out (way 0) or comes in (way 1): the analyzer screen's activity indicator
    // frmMain.CWbtnled(way) on, and off two ticks later.
    std::function<void(int way, bool on)> linkActivity;

    // ---- Command senders ----
    // frmParameter.CWeditoffset(1): the level offset in dB.
    std::function<double()> levelOffset;
    // frmParameter.CWButton1: the ALC button is on.
    std::function<bool()> alcButtonOn;
    // The unit's self-test report read one element (shown in frmEQPmanager.lblrequest(element)).
    std::function<void(int element, const QString& text)> selfTestResult;
    // The self-test report got no reply in time: frmEQPmanager.CWbtnselftest usable again.
    std::function<void()> selfTestTimedOut;

    // ---- Band plan ----
    // The equipment manager's list frmEQPmanager.CmbEqp (loading the form when needed).
    std::function<EquipmentList*()> equipmentList;

    // ---- Configuration (KTRN.CFG) ----
    // The apply step: the record read, put into the screens' controls (mode as Load_Config's).
    std::function<void(const config::ConfigRecord& r, int mode)> applyConfig;
    // The controls the file saves: the carrier block and the receive-band switch.
    std::function<void(config::ConfigRecord& r)> configFromScreens;
    // frmParameter.CWBtUL := on (the file's "RX Band" line): the receive band chosen, band 1's
    // side (Rx_Upper) kept.
    std::function<void(bool on)> setUpperBandSwitch;

    // ---- Message dialog ----
    // frmMDI.window_set: the frame without its maximize box and system menu.
    std::function<void()> windowSet;
    // The dialog frmmsg waits for an answer.
    std::function<bool()> messageDialogOpen;
    // Shows frmmsg with the text and waits for the operator; the pressed button lands in
    // G.Msg_Result. Without it a message goes to the dialog gate (dialogs::respond).
    std::function<void(const QString& text, int style, const QString& title)> showMessageDialog;
    // Shows frmmsg with the text and returns at once: nothing waits for the operator, whose
    // press reaches messagebox::answered.
    std::function<void(const QString& text, int style, const QString& title)> openMessageDialog;

    // ---- Main window: the screens it drives ----
    // frmMainTop.Show: the main field screen, the one child shown at start and the screen the
    // other screens go back to. Required.
    std::function<void()> showFieldScreen;
    // frmMainTop.Enabled := on.
    std::function<void(bool on)> setFieldScreenEnabled;
    // Loads frmParameter and frmMain (shown and hidden again) during the frame's load.
    std::function<void()> loadScreens;
    // The Connection menu's check of the unit ended: the analyzer screen's RF button
    // (frmMain.CWbtngen) usable again.
    std::function<void()> connectionChecked;
    // The reverse-power alarm shown or cleared (its blink): lbl_Reverse of both screens.
    std::function<void(bool shown)> reverseAlarmShown;
    // frmMDI.Timer_spu: one step of the main field screen's power ramp; true when it ended
    // (the frame then stops the timer).
    std::function<bool()> powerRampTick;
    // frmEQPmanager: loaded, unloaded, or shown with its settings (page 0) or self-test page (1).
    std::function<void()> loadEquipmentManager;
    std::function<void()> unloadEquipmentManager;
    std::function<void(int page)> showEquipmentManager;
    // A remote client took control (on) or gave it back (frmMDI.Remote_on and Remote_off): the
    // main field screen's Pic_remote shown with its blink timer Timer3, or hidden with it stopped.
    std::function<void(bool on)> remoteControlChanged;

    // ---- Main window: subsystems that install themselves ----
    // File menu "Start History Save" / "Stop History Save": the history file on and off.
    std::function<void()> historyStart;
    std::function<void()> historyStop;
    // frmPrint.Show: the print form, shown by "Screen Capture & Print" on the analyzer screen.
    std::function<void()> showPrintForm;
    // Unloads frmPrint (a restart unloads it before the main window).
    std::function<void()> unloadPrintForm;
    // frmDist.Show: the distance-to-PIM screen of the hidden Tool menu.
    std::function<void()> showDistance;
    // The connected remote client (the socket frmMDI.SendData writes to); null when none.
    std::function<QTcpSocket*()> remoteClient;
    // The PC beep (the alarm sound of the measurement result display). The program leaves it
    // unset (QApplication::beep sounds); it is the tests' window on the rate-limited beep.
    std::function<void()> beep;

    // ---- Main field screen: screens and routines of other subsystems ----
    // Write_Data_Log: one data-log record of the current measurement.
    std::function<void()> writeDataLog;
    // FrmSelect.Show with its New and Edit buttons, its site panel Picture1 shown at 60, 30
    // (the site list) or hidden (the carrier list).
    std::function<void(bool sitePanel)> showSelectList;
    // frmhistory.Show, frmDatacpy.Show, frmPFD_VSWR.Show.
    std::function<void()> showHistory;
    std::function<void()> showDataCopy;
    std::function<void()> showVswrMonitor;
    // The Data Mng page the carrier/site list returns to: the history copy page frmDatacpy,
    // the history delete page frmDatadel or the carrier/site delete page frmCardel.
    std::function<void(SelectReturn page)> showDataMngPage;
    // frmsysinfo.Show (the settings screen), and frmsysinfo loaded and hidden (the field
    // screen's load). Installed by the sites subsystem.
    std::function<void()> showSettings;
    std::function<void()> loadSettings;
    // The settings screen's pass/fail limit frmsysinfo.CWNum_gp (dBc) and alarm volume
    // frmsysinfo.Slidesnd (0 off to 10), as the analyzer's loop faces read them.
    std::function<double()> passFailLimit;
    std::function<int()> alarmVolume;
    // frmMainTop.Vswr_Table_Check (VSWR.dat matches the unit's correction table) and
    // frmMainTop.Vswr_Table_Download (the unit's table into VSWR.dat).
    std::function<bool()> vswrTableCheck;
    std::function<void()> vswrTableDownload;

    // ---- History and reports: what the records and reports read of other subsystems ----
    // The selected carrier's record (Car_List row Car_Index - 1) and the selected site's record
    // (Car_Site_List row Site_Index - 1), fields from 0; an empty list when none is selected.
    // Installed by the sites subsystem.
    std::function<QStringList()> selectedCarrier;
    std::function<QStringList()> selectedSite;
    // The settings screen's texts (frmsysinfo) and the equipment manager's filter bandwidth
    // (frmEQPmanager.Cmbfilterbw). Installed by the sites subsystem.
    std::function<void(logbook::SettingsTexts& texts)> settingsTexts;
    // The main field screen's read-outs as shown (frmMainTop). Installed by the main field screen.
    std::function<void(logbook::FieldReadouts& readouts)> fieldReadouts;
    // The analyzer screen's read-outs and mode, the parameter editor's carrier settings and the
    // sweep dialog's sweep time. Installed by the measurement screens.
    std::function<void(logbook::AnalyzerReadouts& readouts)> analyzerReadouts;
    // The analyzer screen's graph area as shown (the result graphs of its mode and view), in
    // screen pixels; an empty rectangle when the screen is not loaded or shows no graph.
    // Installed by the measurement screens.
    std::function<QRect()> analyzerGraphArea;

    // ---- Analyzer screen's measurement (screens/ui): the history file ----
    // Write_History(order, IM frequency text, IM level in dBc): a line of the File menu's
    // history file while Hist_State is not Off. Installed by the history subsystem.
    std::function<void(short order, const QString& imFreq, float level)> writeHistory;

    // ---- Parameter editor: the panels the sites subsystem gives it ----
    // Builds the carrier/site panels and the cable panel into frmParameter as it is built (their
    // controls are the editor's members). Installed by the sites subsystem.
    std::function<void(frmParameter& editor)> buildParameterPanels;
    // frmParameter.Form_Activate: the panels back in their places; the cable panel reads Cable.dat
    // when a fault-location screen opened the editor.
    std::function<void(frmParameter& editor)> activateParameterPanels;

    // ---- Measurement screens: the run's first reading ----
    // A measurement loop starts under remote control (engine::loopStart): the deferred
    // reply "1" CR LF to the remote client's RF-on command.
    std::function<void()> finishRfOn;

    // ---- Remote control ----
    // The server's side, installed by the remote subsystem (installRemoteHooks), which also
    // installs finishRfOn above.
    // frmMDI.Timer_rf_on's tick: "1" to the client of the last SET RF ON.
    std::function<void()> remoteTimerRfOn;
    // frmMDI.Timer_capture finished a remote capture (sent, or nothing to send).
    std::function<void()> remoteCaptureDone;
    // frmMDI.ws_remote.Listen (start-up).
    std::function<void()> remoteListen;
    // The start-up (frmMDI::Start) begins (false) or is over (true): a client is served only
    // once it is over; one that connects before waits in the listener and is greeted then.
    std::function<void(bool over)> remoteServe;
    // The one road out of remote control (the lost client, a restart, the end-remote button,
    // Remote_Exit_Ask): the run as `how` says, display off, Remote_Mode 0, the client dropped;
    // the port stays listening.
    std::function<void(RemoteEnd how)> remoteEnd;
};

Hooks& hooks();
void resetHooks();

namespace hook {

// Runs a hook when it is set: hook::call(hooks().beep).
template <class F, class... A>
void call(const std::function<F>& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

// A reader's value, or `fallback` when the hook is not set.
template <class R, class... P, class... A>
R read(const std::function<R(P...)>& f, R fallback, A&&... args)
{
    return f ? f(std::forward<A>(args)...) : fallback;
}

// Stops the program, naming the hook, when a hook it cannot do without is not set: the wiring
// calls it for each required hook once every subsystem has installed its own.
[[noreturn]] void missing(const char* name);

template <class F>
void require(const std::function<F>& f, const char* name)
{
    if (!f)
        missing(name);
}

} // namespace hook
