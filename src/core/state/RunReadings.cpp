/*
 * Copies the run's values out of the shared globals, so a snapshot stays as taken while the
 * globals change, and holds the one published snapshot.
 */
#include "core/state/RunReadings.h"

#include "core/state/Globals.h"

std::optional<RunReadings>& runReadings()
{
    // Handed out by reference: an assignment or reset through it is what the next caller sees.
    static std::optional<RunReadings> readings;
    return readings;
}

RunExtremes runExtremesNow()
{
    RunExtremes x;
    // Element 0 is skipped and keeps its default, 0 in the minima and -200 in the maxima.
    for (std::size_t k = 1; k <= 4; ++k) {
        x.Slot_Min[k] = G.Slot_Min[k];
        x.Slot_Max[k] = G.Slot_Max[k];
        x.Slot_Min2[k] = G.Slot_Min2[k];
        x.Slot_Max2[k] = G.Slot_Max2[k];
    }
    x.Swp_Up_Min = G.Swp_Up_Min[1];
    x.Swp_Down_Min = G.Swp_Down_Min[1];
    x.Swp_Up_Max = G.Swp_Up_Max[1];
    x.Swp_Down_Max = G.Swp_Down_Max[1];
    x.Hold_Up_Max = G.Hold_Up_Max[1];
    x.Hold_Down_Max = G.Hold_Down_Max[1];
    x.Run_Up_Min = G.Run_Up_Min[1];
    x.Run_Down_Min = G.Run_Down_Min[1];
    return x;
}

RunReadings sharedRunReadings()
{
    RunReadings r;
    r.Im_Freq = G.Im_Freq;
    r.Im_Freq2 = G.Im_Freq2;
    r.Meas_Val_12 = G.Meas_Val[12];
    // Any value but 1 reads as not measured.
    r.measured = G.Meas_Stored == 1;
    r.Avg_Carrier_dBm = G.Avg_Carrier_dBm;
    r.extremes = runExtremesNow();
    r.Top_Min_dBc = G.Top_Min_dBc;
    r.Top_Max_dBc = G.Top_Max_dBc;
    return r;
}
