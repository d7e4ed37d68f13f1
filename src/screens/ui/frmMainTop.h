#pragma once
// The main field-measurement screen: the two carriers, the IM order and frequency, the big PIM
// read-out with its level bar, the RSSI while RF is off, the selected site, the RF button and
// the buttons to the other screens.
//
// Split by concern: frmMainTop.cpp (wiring, handler scope and the deferred restart,
// fault-location services; the Alt+F4 keys are AltF4Keys.h's), frmMainTop_layout.cpp and frmMainTop_places.h (the layout),
// frmMainTop_load.cpp (load), frmMainTop_activate.cpp (activation), frmMainTop_timers.cpp
// (clocks, blinks, RSSI poll, read-out clicks), frmMainTop_rf.cpp (RF button),
// frmMainTop_buttons.cpp (select row, REC, exit and the other buttons), frmMainTop_unit.cpp
// (unit toggle, RSSI read), frmMainTop_remote.cpp (remote panel).
#include "platform/Clock.h"
// moc does not read the coroutine headers.
#ifndef Q_MOC_RUN
#include "platform/Task.h"
#endif
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/FieldClocks.h"

#include <array>
#include <functional>
#include <memory>

class CWButton;
class CWSlide;
class QLabel;
namespace fieldrules {
struct Selection;
}

class frmMainTop : public Form {
    Q_OBJECT
public:
    frmMainTop();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    // The screen's activation: what it shows at once, then its exchanges with the unit (the band
    // queries, the band select and the idle state), each awaited, as a task the screen owns: the
    // call returns at its first wait, and the run's owner counts it as a screen change until its
    // end (run::ScreenChange). One at a time: an activation while one is under way adds nothing.
    void Form_Activate() override;
    // The activation's exchanges are under way.
    bool activationUnderWay() const { return m_activation && !m_activation->finished(); }

    // Fault-location services of the load: the correction-table probe (Cmd_Rejected then says
    // whether the unit has a table), the check of VSWR.dat against the unit's table and its
    // download.
    void Vswr_Probe();
    bool Vswr_Table_Check();
    void Vswr_Table_Download();

    // Clocks (frmMainTop.Rf_time_reset and Rec_time_reset).
    void Rf_time_reset_field();
    void Rec_time_reset();
    // Switches the big read-out: unit 0 (dBc now) to dBm, 1 to dBc; writes the new unit back.
    void Unit_Toggle(short& unit);
    // Reads the received level at the IM frequency into lblrssi: an awaited exchange the screen
    // owns, which the call starts and returns at its first wait; none while one is under way.
    void Rssi_Read();

    // ---- Handlers ----
    void CWbtnRF_Click();
    // The screen's part of RF on and off, which the run's owner runs around the analyzer
    // screen's RF switch: on, before the switch goes on; off, after it has gone off.
    void rfWork(bool on);
    void CWbtnselect_ValueChanged(int index, bool value);
    void CWbtdata_ValueChanged(bool value);
    void CWbtCaputure_ValueChanged(int index, bool value);
    void CWbtpfd_ValueChanged(bool value);
    void CWButton2_ValueChanged(bool value);
    void CWBtAging_ValueChanged(bool value);
    void CWButton1_ValueChanged(bool value);
    void lblimdbc_Change(int index);
    void Readout_Click();
    void Timer_rf_field_Timer();
    void Timer1_Timer();
    void Timer_RFOut_Timer();
    void Timer2_Timer();
    void Timer_rssi_Timer();
    void Timer3_Timer();

    // The remote-control panel shown (with its blink) or hidden (blink stopped).
    void showRemotePanel(bool on);

    // ---- What a run of the analyzer screen's RF handler shows here ----
    // The RSSI poll: Timer_rssi running and lblrssi enabled (on), or both stopped.
    void Rssi_Poll(bool on);
    // The IM order ("3:") into lblimfreq(2) and the IM frequency into lblimfreq(0).
    void Show_IM_Caption(const QString& order, const QString& freq);
    // The run's maximum (which 0, txt_max) or minimum (which 1, txt_min): its text and its place
    // along the level bar (left, twips).
    void Show_Extreme(int which, const QString& text, int leftTwips);

    // The disk query of the REC button (Get_Disk_Space); tests put the drive's state in.
    std::function<void()> diskQuery;

    // ---- Carriers, IM order and read-outs ----
    ControlArray<VbLabel> Label1;     // "F1", "F2" before the carrier read-outs (1, 2)
    ControlArray<VbLabel> lblfreq;    // carrier frequency read-outs (1, 2), MHz
    ControlArray<VbLabel> lblpower;   // carrier level read-outs (1, 2), dBm
    ControlArray<VbLabel> lblunit;    // units: 1, 2 "MHz"; 3, 4 "dBm"; 9 "MHz" of the IM
    ControlArray<VbLabel> lblimfreq;  // 0 IM frequency, 1 "IM", 2 order ("3:", "R:")
    ControlArray<VbLabel> lblimdbc;   // 0: the big IM level read-out
    ControlArray<VbLabel> lblimdbm;   // 0: the small one, in the other unit
    ControlArray<VbLabel> Label2;     // 0 "dBc", 1 "dBm", 2 "RSSI :", 3 "dBm", 4 "PIM :"
    VbLabel* lblrssi = nullptr;       // received level while RF is off, dBm

    // ---- Site ----
    ControlArray<VbLabel> Label3;  // "Site:", "Feeder:", "Sector:" (0..2)
    VbLabel* lblsite = nullptr;
    VbLabel* lblfeeder = nullptr;
    VbLabel* lblsector = nullptr;

    // ---- Status words and RF indicators ----
    VbLabel* lbalc = nullptr;           // "ALC"
    VbLabel* lbrec = nullptr;           // "REC", red while recording
    VbLabel* lbspu = nullptr;           // small "SPU", grey when no ramp runs
    VbLabel* lbaud = nullptr;           // "AUD", grey when the alarm sound is off
    VbLabel* lbhpa = nullptr;           // "HPA OFF", hidden at load
    VbLabel* lblRFOn = nullptr;         // "RF ON", blinked while RF is on
    VbLabel* lbl_Time_field = nullptr;  // frmMainTop.lbl_Time: RF-on clock "00:00:00"
    VbLabel* lbltimespu = nullptr;      // large "SPU", shown during the power ramp
    VbLabel* lblnote = nullptr;         // why a chosen carrier was not applied; hidden otherwise
    QLabel* lbl_Reverse = nullptr;      // reverse-alarm label, hidden until blinked
    QLabel* Image1 = nullptr;           // warning triangle shown while RF is on
    QWidget* Picture1 = nullptr;        // blank strip below the big read-out, shown by RF

    // ---- Level bar ----
    CWSlide* CWSlide1 = nullptr;          // pointers: 1 level, 2 and 3 reference, 4 max, 5 min
    VbTextBox* txt_max = nullptr;         // the run's maximum, moved along the bar
    VbTextBox* txt_min = nullptr;         // the run's minimum
    VbTextBox* txt_slide_unit = nullptr;  // "dBc" or "dBm"
    VbTextBox* txt_Delta = nullptr;       // the run's maximum minus its minimum

    // ---- Buttons ----
    CWButton* CWbtnRF = nullptr;    // the visible RF button
    CWButton* CWBtAging = nullptr;  // aging run, hidden until the settings show it
    // 0 carriers, 1 analyzer screen, 2 alarm sound, 3 exit, 4 sites, 5 settings, 6 history,
    // 7 REC.
    ControlArray<CWButton> CWbtnselect;
    CWButton* CWbtdata = nullptr;         // data pages
    CWButton* CWbtpfd = nullptr;          // distance to PIM
    CWButton* CWButton2 = nullptr;        // VSWR line monitor
    ControlArray<CWButton> CWbtCaputure;  // 8: screen capture

    // ---- Remote-control panel ----
    QWidget* Pic_remote = nullptr;  // shown while a remote client is connected
    VbLabel* lblremote = nullptr;   // its blinking "REMOTE CONTROL"
    CWButton* CWButton1 = nullptr;  // ends remote control

    // ---- Timers ----
    PTimer* Timer_rf_field = nullptr;  // frmMainTop.Timer_rf, 1000 ms: RF-on clock and limit
    PTimer* Timer1 = nullptr;          // 1000 ms: recording clock
    PTimer* Timer_RFOut = nullptr;     // 500 ms: "RF ON" blink
    PTimer* Timer2 = nullptr;          // 300 ms: "SPU" blink
    PTimer* Timer_rssi = nullptr;      // 1000 ms: RSSI poll
    PTimer* Timer3 = nullptr;          // 800 ms: remote panel blink

    // ---- Clock fields ----
    fieldclock::RfClock rfClock;    // Rf_Sec, Rf_Min
    fieldclock::RecClock recClock;  // Rec_Sec, Rec_Min, Rec_Hour

    // Restarts the program with the unit's band once no handler waits in an event pass.
    void requestRestart();

private:
    void buildControls();
    void buildCarrierPanel();
    void buildReadoutPanel();
    void buildLevelBar();
    void buildSitePanel();
    void buildButtons();
    void buildRemotePanel();
    void buildTimers();
    void wireHandlers();

    // Activation steps.
    bool applySelection();
    std::array<CWButton*, 5> siteButtons();
    void clearSite();
    bool carrierLeftByBandChange(const fieldrules::Selection& carrier);
    void applyCarrierFrequencies(const fieldrules::Selection& carrier);
    void chooseImRxBand(const fieldrules::Selection& carrier);
    void applyCarrierLevels(const fieldrules::Selection& carrier);
    bool applySite();
    void showImDisplay();
    void resetLevelBar();
    void readIdentity(const std::array<uint8_t, 256>& rx);
    void activationError();
    // Show_IM_Freq / Show_IM_Freq2 through the engine, or this screen's own labels.
    short showImFreq(int band);
    // The RF state handlers' halves.
    void rfOnBranch();
    void rfOffBranch();
    void navigationEnabled(bool on);
    // REC press and release, the exit.
    void recPress();
    void recRelease();
    void exitProgram();
    // The level bar's scale, markers and pointers for the unit shown big.
    void placeBar(bool dBm);
    coro::Task<> rssiRead();
    std::unique_ptr<coro::Started> m_rssiRead;  // the RSSI read under way, dropped with the screen
    // The activation's frames to the unit and what depends on their replies, awaited.
    coro::Task<> activation();
    std::unique_ptr<coro::Started> m_activation;  // the activation under way, dropped with the screen
};

