#pragma once
// The soft power-up ramp of the main field screen: from 20.0 dBm both carrier levels rise in
// Spu_Time equal steps, one a second, each carrier toward its own wanted level.
#include <array>

namespace powerramp {

constexpr float kStartDbm = 20.0f;

// One tick: counts the step and moves both sent levels on by their step ((wanted - 20.0) /
// spuTime, 32-bit); on the last step (count reaching spuTime) each level is set to its wanted
// level exactly. Returns true on the last step; the caller then resets the count.
bool advance(std::array<float, 2>& levelSet, const std::array<float, 2>& wanted, short spuTime,
             short& count);

} // namespace powerramp
