/*
 * Works out elapsed time across midnight, the RF-time limit of a list index and the next time-axis
 * position, keeping no state between calls.
 */
#include "engine/RunClock.h"

#include <array>

namespace engine {

double elapsedSince(double then, double now)
{
    // From 86390 to 5 the difference is -86385, and adding a day gives 15 s.
    const double d = now - then;
    return d < 0 ? d + 86400.0 : d;
}

std::optional<int> rfTimeLimitMinutes(int index)
{
    static constexpr std::array<int, 9> kMinutes = {1, 2, 5, 10, 20, 30, 60, 120, 180};
    if (index < 0 || index >= static_cast<int>(kMinutes.size()))
        return std::nullopt;
    return kMinutes[static_cast<std::size_t>(index)];
}

bool rfTimeLimitReached(int index, int minutes)
{
    const std::optional<int> limit = rfTimeLimitMinutes(index);
    return limit && minutes == *limit;
}

double nextTimePos(double timePos, double stamp, double now)
{
    if (timePos == 0)
        return 0.01;
    return timePos + elapsedSince(stamp, now);
}

} // namespace engine
