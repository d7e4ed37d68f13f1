/*
 * Places marker texts along the level bar: scale fixes the ends, and markerLeft interpolates a
 * value between them.
 */
#include "screens/LevelBar.h"

#include <cmath>

namespace levelbar {

float meanLevel(float level1, float level2) { return (level1 + level2) / 2.0f; }

Scale scale(bool dBm, float level1, float level2, float barStart, float barStop)
{
    if (!dBm)
        return {barStart, barStop};
    const float a = meanLevel(level1, level2);
    return {a + barStart, a + barStop};
}

int markerLeft(float v, const Scale& s)
{
    // Negated so that a NaN value also lands here.
    if (!(v < s.high))
        return kHighLeft;
    if (!(s.high > s.low) || !(v > s.low))
        return kLowLeft;
    // On a scale of -170 to -70, -120 gives 260 + 11240 x 0.5 = 5880.
    const double left = kLowLeft + (kHighLeft - kLowLeft) * (static_cast<double>(v) - s.low) /
                                       (static_cast<double>(s.high) - s.low);
    return static_cast<int>(std::lround(left));
}

} // namespace levelbar
