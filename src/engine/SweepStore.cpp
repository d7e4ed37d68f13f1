/*
 * Turns a cycle's measured extremes into a summary record, a comma-separated row and graph label
 * text. The functions keep no state: every input arrives as an argument, so the caller must pass
 * extremes, pair table and mean carrier of the same cycle. Only the record can fail, through its
 * carrier look-up.
 */
#include "engine/SweepStore.h"

#include "platform/VbNum.h"

namespace engine {

Checked<SweepSummary> cycleSummary(short n, const SweepPoint& upMax, const SweepPoint& upMin,
                                   const SweepPoint& downMax, const SweepPoint& downMin,
                                   float avgCarrierDbm, const SweepPairs& pairs)
{
    SweepSummary s;
    s.Cycle = n;
    struct Slot {
        const SweepPoint& e;
        bool rising;
        float *dbc, *dbm, *freq, *f1, *f2;
    };
    // Each slot ties an extreme to its fields in s, so one loop fills all four groups.
    const Slot extremes[] = {
        {upMin, true, &s.Up_Min_dBc, &s.Up_Min_dBm, &s.Up_Min_Freq, &s.Up_Min_F1, &s.Up_Min_F2},
        {upMax, true, &s.Up_Max_dBc, &s.Up_Max_dBm, &s.Up_Max_Freq, &s.Up_Max_F1, &s.Up_Max_F2},
        {downMin, false, &s.Down_Min_dBc, &s.Down_Min_dBm, &s.Down_Min_Freq, &s.Down_Min_F1,
         &s.Down_Min_F2},
        {downMax, false, &s.Down_Max_dBc, &s.Down_Max_dBm, &s.Down_Max_Freq, &s.Down_Max_F1,
         &s.Down_Max_F2},
    };
    for (const Slot& slot : extremes) {
        *slot.dbc = slot.e[1];
        *slot.dbm = avgCarrierDbm + slot.e[1];
        *slot.freq = slot.e[0];
        // An extreme holds only frequency and level; its carriers come from the table of its own
        // leg.
        const Checked<SweepPairs::Pair> pair = pairs.at(slot.rising, slot.e[0]);
        // The first failed look-up returns a partly filled record: this slot's carriers and all
        // later slots stay 0.
        if (!pair.ok())
            return {s, pair.error};
        *slot.f1 = pair.value.f1;
        *slot.f2 = pair.value.f2;
    }
    return {s, std::nullopt};
}

QString summaryRow(const SweepSummary& s)
{
    QString row = vb::CStr(s.Cycle);
    const float values[] = {
        s.Up_Max_dBc,   s.Up_Max_dBm,   s.Up_Max_Freq,   s.Up_Max_F1,   s.Up_Max_F2,
        s.Up_Min_dBc,   s.Up_Min_dBm,   s.Up_Min_Freq,   s.Up_Min_F1,   s.Up_Min_F2,
        s.Down_Max_dBc, s.Down_Max_dBm, s.Down_Max_Freq, s.Down_Max_F1, s.Down_Max_F2,
        s.Down_Min_dBc, s.Down_Min_dBm, s.Down_Min_Freq, s.Down_Min_F1, s.Down_Min_F2,
    };
    for (float v : values)
        row += "," + vb::Format(v, "##0.0");
    return row;
}

// Holding at the top of short keeps the count from turning negative.
short nextCycleCount(short count) { return count < 32767 ? static_cast<short>(count + 1) : count; }

QString peakLabel(float freq, float dbc, float avgCarrierDbm, float f1, float f2, bool dbmShown)
{
    const QString f = vb::Format(freq, "###0.0");
    const QString c = vb::Format(dbc, "###0.0");
    const QString m = vb::Format(dbc + avgCarrierDbm, "###0.0");
    const QString tail = ", TX1 :" + vb::CStr(f1) + ", TX2: " + vb::CStr(f2) + ")";
    if (dbmShown)
        return f + " MHz, " + m + " dBm " + "(" + c + " dBc" + tail;
    return f + " MHz, " + c + " dBc " + "(" + m + " dBm" + tail;
}

double peakLabelX(short rangeA, short rangeB)
{
    // A range of 1900 to 2000 gives 1997.
    return rangeA + 0.97 * static_cast<double>(rangeB - rangeA);
}

short peakLabelY(bool rising, bool dbmShown)
{
    // The falling leg's label sits 20 below the rising one's, so the two stay apart.
    if (rising)
        return dbmShown ? -30 : -70;
    return dbmShown ? -50 : -90;
}

} // namespace engine
