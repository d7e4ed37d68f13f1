#pragma once
// Positions and sizes as the forms give them: twips, 15 to a pixel of the 1024 x 600 screen.
#include <cmath>

namespace twips {

constexpr int kPerPixel = 15;

inline int toPx(int t) { return static_cast<int>(std::lround(t / double(kPerPixel))); }
inline int fromPx(int px) { return px * kPerPixel; }

} // namespace twips
