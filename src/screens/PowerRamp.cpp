#include "screens/PowerRamp.h"

namespace powerramp {

bool advance(std::array<float, 2>& levelSet, const std::array<float, 2>& wanted, short spuTime,
             short& count)
{
    ++count;
    // A ramp length shortened below the steps already done ends the ramp as well.
    const bool last = spuTime <= 0 || count >= spuTime;
    for (std::size_t k = 0; k < levelSet.size(); ++k) {
        if (last) {
            levelSet[k] = wanted[k];
            continue;
        }
        const float step = (wanted[k] - kStartDbm) / static_cast<float>(spuTime);
        levelSet[k] += step;
    }
    return last;
}

} // namespace powerramp
