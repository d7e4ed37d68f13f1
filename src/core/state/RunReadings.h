#pragma once
// What the remote replies read of a measurement run (GET PIM, IMA, MIN, MAX, STATUS, LOG, SLOG).
// While a run goes on, as the measurement screen showed it when the run's last step ended: a
// reply is sent from an event pass, and the steps process events while they refresh their slots
// (the frequency graph draws one IM marker per pass); a reply read from the live slots there
// would mix two steps. The measurement loops publish these readings before their first step and
// after every step (frmMain::Publish_Readings) and drop them when they end. While RF is on and
// they are there, the replies read them; otherwise the same readings taken of the moment
// (frmMain::Readings_Now). Either way a reply reads this one struct and nothing else of the run.
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// Extremes of the run in dBc, as the measurement keeps them (slots 1 to 4 of both receive bands;
// the sweep pairs' level element).
struct RunExtremes {
    float Slot_Min[5] = {0, 0, 0, 0, 0};
    float Slot_Max[5] = {-200, -200, -200, -200, -200};
    float Slot_Min2[5] = {0, 0, 0, 0, 0};
    float Slot_Max2[5] = {-200, -200, -200, -200, -200};
    float Swp_Up_Min = 0, Swp_Down_Min = 0, Swp_Up_Max = -200, Swp_Down_Max = -200;
    float Hold_Up_Max = -200, Hold_Down_Max = -200;
    float Run_Up_Min = 0, Run_Down_Min = 0;
};

// The extremes as the shared variables hold them now.
RunExtremes runExtremesNow();

struct RunReadings {
    std::array<float, 31> Im_Freq{};       // the IM frequency tables of receive band 1 and 2
    std::array<float, 31> Im_Freq2{};
    float Meas_Val_12 = 0;                 // Meas_Val(12): the first IM order's level, dBc
    bool measured = false;                 // a step of the run (or of the last one) stored it
    float Avg_Carrier_dBm = 0;
    RunExtremes extremes;                  // per-slot and sweep extremes of the run, dBc
    float Top_Min_dBc = 0;                 // the main field screen's extremes, dBc
    float Top_Max_dBc = 0;
    std::array<QString, 4> analyzerImLevel;  // frmMain.lblimdbc(0..3) captions
    QString fieldImLevel;                  // frmMainTop.lblimdbc(0) caption
    double freq1 = 0;                      // frmParameter.CWeditfreq(1), (2), MHz
    double freq2 = 0;
    qsizetype logRows = 0;                 // rows of Log_Rows, Log_Rows2, Swp_Summary_Rows
    qsizetype logRows2 = 0;
    qsizetype summaryRows = 0;
};

// The readings the shared variables hold now: every field but the screens' captions, the
// carriers and the row counts, which the screens add (frmMain::Readings_Now).
RunReadings sharedRunReadings();

// The readings of the measurement loop that runs; empty when none runs (and before its first
// publication).
std::optional<RunReadings>& runReadings();

// Drops the readings when the loop that publishes them ends, however it ends.
struct RunReadingsScope {
    RunReadingsScope() = default;
    RunReadingsScope(const RunReadingsScope&) = delete;
    RunReadingsScope& operator=(const RunReadingsScope&) = delete;
    ~RunReadingsScope() { runReadings().reset(); }
};
