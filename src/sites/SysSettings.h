#pragma once
// What the system settings screen (frmsysinfo) shows and steps, without its controls: the three
// setting lists, the stepping of a list index, and the texts of the information panel.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace syssettings {

// The lists, index 0 first; the index is the value of the shared setting.
QStringList recIntervalList();  // Rec_Interval: "OFF", "1s" .. "24h" (0 to 17)
QStringList rfOnTimeList();     // Rf_On_Time: "1m" .. "180m", "Always" (0 to 9)
QStringList bandwidthList();    // Band_Width: "300" .. "50k" (0 to 9)

// Factory choices.
constexpr short kDefaultRecInterval = 0;   // "OFF"
constexpr short kDefaultRfOnTime = 3;      // "10m"
constexpr short kDefaultBandwidth = 2;     // "1.2k"
constexpr short kDefaultSpuTime = 0;
constexpr double kDefaultBarRef = -153;

// Ranges of the two numeric fields.
constexpr double kSpuMin = 0, kSpuMax = 60;
constexpr double kBarMin = -200, kBarMax = -60;

// The index one step on (delta +1) or back (-1), held at 0 and at `last`: no wrap-around.
short stepIndex(short index, int delta, short last);

// The bandwidth whose choice needs no caution ("1.2k", the one every start sets).
QString startBandwidth();
// The caution shown when another bandwidth is chosen (style 16).
QString bandwidthCautionText();
QString bandwidthCautionTitle();
// The information shown when the aging function is switched on by its label button (style 64).
QString agingInfoText();
QString agingInfoTitle();

// ---- information panel ----

// "start - stop" of a range with the standard number texts (a blank before a number that is not
// negative): 2110 to 2170 gives " 2110 -  2170".
QString rangeText(int start, int stop);
// The calibration date "yyyymmdd" as "yyyy mm dd": the first four characters, the fifth and
// sixth, the last two.
QString calDateText(const QString& calDate);
// "V" and the numeric value of the last four characters of the hardware version / 100 as
// "#0.00": a last four of 150 gives "V1.50".
QString hwVersionText(const QString& hwVersion);
// The free share of the drive, "##0" and " %"; "0 %" when the query gave no total.
QString diskSpaceText(std::int64_t freeKb, std::int64_t totalKb);
QString serialText(const QString& serialNo);  // "S/N " & serial number
QString modelText(const QString& modelCode);  // "PIM " & model code
QString softwareVersion();                    // "V2.2.3"
QString osText();                             // "Windows XP SP3"

// The band plan as the panel needs it.
struct BandPlanView {
    int txStart1 = 0, txStop1 = 0;  // carrier 1's settable range
    int txStart2 = 0, txStop2 = 0;  // carrier 2's
    int rxStart = 0, rxStop = 0;    // receive band 1
    int rx2Start = 0, rx2Stop = 0;  // receive band 2
    bool dualRx = false;            // a second receive band
    bool dualTx = false;            // the AWS/PCS pair of transmit bands
};

// The transmit and receive lines of the panel; a second line is shown only when set.
struct BandLines {
    QString tx, rx;
    QString tx2, rx2;  // second transmit line (lbltxf2 with Shape2), second receive line
                       // (lblrxf2 with Shape1(9)); empty = hidden
};
BandLines bandLines(const BandPlanView& plan);
// The view of the current band plan (the shared variables).
BandPlanView currentBandPlan();

} // namespace syssettings
