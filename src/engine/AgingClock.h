#pragma once
// The aging run's clock and its time limit. The clock counts the seconds an aging run has been
// on; a run stopped early leaves it where it stopped and the next run counts on from there. It
// is zeroed only when the limit ends a run.
#include <optional>

namespace engine {

// Minutes of an aging time index (Aging_Time 1..7 = 1, 2, 5, 10, 20, 30, 60); nullopt for 0
// (continuous) and for any other index, which a damaged configuration file may hold.
std::optional<int> agingLimitMinutes(int index);

// The aging clock (Aging_Clock_Sec 0..59, Aging_Clock_Min).
struct AgingClock {
    short Aging_Clock_Sec = 0;
    short Aging_Clock_Min = 0;

    // One second more; the minutes stop at their largest value rather than wrap.
    void tick();
    // True when the clock has reached or passed the limit of aging time `index`. A clock already
    // past it (the aging time lowered between runs) counts as reached, so no run is endless.
    bool limitReached(int index) const;
    void reset() { *this = {}; }
};

} // namespace engine
