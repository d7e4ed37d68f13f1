#pragma once
// What the history records, the history file and the reports read of the screens, as the hook
// registry (core/state/Hooks.h) carries it: the screens' owners fill these, the logbook reads them
// (logbook/Readings.h). A hook that is not installed leaves its fields as they start here.
#include <QString>

namespace logbook {

// The main field screen's read-outs, as shown (frmMainTop).
struct FieldReadouts {
    QString dbc;       // lblimdbc(0): IM level, dBc ("_ _ _._" when nothing was detected)
    QString dbm;       // lblimdbm(0): IM level, dBm
    QString rssi;      // lblrssi: received level, dBm
    QString freq1;     // lblfreq(1), lblfreq(2): carrier frequencies, MHz
    QString freq2;
    QString power1;    // lblpower(1), lblpower(2): carrier levels, dBm, "OFF" or "over"
    QString power2;
};

// The settings screen (frmsysinfo) and the equipment manager's filter list (frmEQPmanager).
struct SettingsTexts {
    QString bandwidth;     // txt_bw: "300" ... "50k"
    QString rfOnTime;      // txt_rf: "1m" ... "Always"
    QString interval;      // txt_inter: "OFF", "1s" ... "24h"
    QString os;            // lblos: "Windows XP SP3"
    QString limit;         // CWNum_gp's value as text: the pass/fail limit, dBc ("-153")
    bool alcOn = false;    // CWbtalc2
    QString filterBw;      // Cmbfilterbw's text: "300 Hz" ... "50 KHz"
};

// The analyzer screen (frmMain), the parameter editor (frmParameter) and the sweep dialog
// (frmswppara).
struct AnalyzerReadouts {
    QString freq1;         // frmMain.lblfreq(1), lblfreq(2): carrier frequencies, MHz
    QString freq2;
    QString power1;        // frmMain.lblpower(1), lblpower(2): carrier levels, dBm
    QString power2;
    int mode = -1;         // frmMain.CWbtnmode pressed: 0 frequency, 1 time, 2 sweep; -1 none
    double editFreq1 = 0;  // frmParameter.CWeditfreq(1), (2), MHz
    double editFreq2 = 0;
    double offset = 0;     // frmParameter.CWeditoffset(1), dB
    double imFreq = 0;     // frmParameter.CWeditimfreq, MHz
    bool alcOn = false;    // frmParameter.CWButton1
    double sweepTime = 0;  // frmswppara.CWeditswptime, ms
};

} // namespace logbook
