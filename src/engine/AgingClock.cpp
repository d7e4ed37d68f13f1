/*
 * Counts a run's time in minutes and seconds and compares it with the limit an index selects.
 */
#include "engine/AgingClock.h"

#include <array>
#include <limits>

namespace engine {

std::optional<int> agingLimitMinutes(int index)
{
    static constexpr std::array<int, 8> kMinutes{0, 1, 2, 5, 10, 20, 30, 60};
    if (index < 1 || index >= static_cast<int>(kMinutes.size()))
        return std::nullopt;
    return kMinutes[static_cast<std::size_t>(index)];
}

void AgingClock::tick()
{
    if (++Aging_Clock_Sec < 60)
        return;
    Aging_Clock_Sec = 0;
    if (Aging_Clock_Min < std::numeric_limits<short>::max())
        ++Aging_Clock_Min;
}

bool AgingClock::limitReached(int index) const
{
    const std::optional<int> limit = agingLimitMinutes(index);
    if (!limit)
        return false;
    // Compared in seconds: for index 2, 1:59 gives 119 against 120, and 2:00 reaches it.
    return Aging_Clock_Min * 60 + Aging_Clock_Sec >= *limit * 60;
}

} // namespace engine
