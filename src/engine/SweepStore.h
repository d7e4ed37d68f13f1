#pragma once
// What a sweep run keeps of its cycles: the summary record of a completed cycle and its text row
// for the remote client, the text and place of a leg's peak label on the sweep graph, and the
// cycle count. Levels are held in dBc; a dBm value is dBc + the mean carrier level.
#include "engine/RunError.h"
#include "engine/SweepPairs.h"

#include <QString>
#include <array>

namespace engine {

using SweepPoint = std::array<float, 2>;  // (IM frequency MHz, level dBc)

// Summary records are kept for cycles 1 to 1000; later cycles are counted but not stored.
constexpr int kSummaryCap = 1000;

struct SweepSummary {
    short Cycle = 0;
    float Up_Min_dBc = 0, Up_Min_dBm = 0, Up_Min_Freq = 0, Up_Min_F1 = 0, Up_Min_F2 = 0;
    float Up_Max_dBc = 0, Up_Max_dBm = 0, Up_Max_Freq = 0, Up_Max_F1 = 0, Up_Max_F2 = 0;
    float Down_Min_dBc = 0, Down_Min_dBm = 0, Down_Min_Freq = 0, Down_Min_F1 = 0, Down_Min_F2 = 0;
    float Down_Max_dBc = 0, Down_Max_dBm = 0, Down_Max_Freq = 0, Down_Max_F1 = 0, Down_Max_F2 = 0;
};

// The record of cycle n from the cycle's four extremes; Subscript out of range when a table has
// no entry at an extreme's frequency (a leg whose maximum stayed -200 or minimum stayed 0).
Checked<SweepSummary> cycleSummary(short n, const SweepPoint& upMax, const SweepPoint& upMin,
                                   const SweepPoint& downMax, const SweepPoint& downMin,
                                   float avgCarrierDbm, const SweepPairs& pairs);
// "n,v1,...,v20": rising maximum, rising minimum, falling maximum, falling minimum (dBc, dBm,
// IM frequency, F1, F2 each), every value "##0.0".
QString summaryRow(const SweepSummary& s);

// The cycle count after one more cycle; it stays at 32767.
short nextCycleCount(short count);

// The peak label: "1870.0 MHz, -112.3 dBc (-69.1 dBm, TX1 :1930, TX2: 1990)" with dBc shown,
// "1870.0 MHz, -69.1 dBm (-112.3 dBc, TX1 :1930, TX2: 1990)" with dBm shown.
QString peakLabel(float freq, float dbc, float avgCarrierDbm, float f1, float f2, bool dbmShown);
// Its place: 97 % across the graph's frequency range; a fixed level per leg and unit.
double peakLabelX(short rangeA, short rangeB);
short peakLabelY(bool rising, bool dbmShown);

} // namespace engine
