#pragma once
// The main field screen's two clocks: the RF-on clock, which switches RF off when the RF ON
// time setting is reached, and the recording clock, which writes one data-log record per
// recording interval. The RF-on limit is the engine's RF-time table (engine/RunClock.h); the
// recording table is indexed as the settings screen stores it.
#include <QString>

namespace fieldclock {

// The RF-on clock (Rf_Sec 0..59, Rf_Min not wrapped).
struct RfClock {
    short Rf_Sec = 0;
    short Rf_Min = 0;

    // One second more.
    void tick();
    // "hh:mm:ss" since RF went on (hours are Rf_Min \ 60).
    QString text() const;
    // True when the minutes have reached the limit of Rf_On_Time `index`
    // (engine::rfTimeLimitReached).
    bool atLimit(int index) const;
    void reset() { *this = {}; }
};

// The recording clock (Rec_Sec and Rec_Min 0..59, Rec_Hour not wrapped).
struct RecClock {
    short Rec_Sec = 0;
    short Rec_Min = 0;
    short Rec_Hour = 0;

    void tick();
    // True when the field that Rec_Interval `index` names equals its value: 1..6 Rec_Sec = 1,
    // 2, 5, 10, 20, 30; 7..12 Rec_Min = 1, 2, 5, 10, 15, 30; 13..17 Rec_Hour = 1, 2, 5, 12, 24.
    // Index 0 (off) and any index outside 1..17: never.
    bool recordDue(int index) const;
    void reset() { *this = {}; }
};

} // namespace fieldclock
