#pragma once
// Times of a measurement run on the program's seconds-since-midnight clock, and the RF-time
// limit table.
#include <optional>

namespace engine {

// Seconds from `then` to `now`, both seconds since midnight; a `now` below `then` means the day
// has turned, so 86400 s more have passed.
double elapsedSince(double then, double now);

// The HPA temperatures are read once more than this has passed since the last reading, ms.
constexpr long long kHpaCheckMs = 30000;

// Minutes of the RF-time limit of an Rf_On_Time index (0..8: 1, 2, 5, 10, 20, 30, 60, 120,
// 180); nullopt for 9 ("Always") or any other value (no limit). The one table: the RF-on clocks
// of both measurement screens check it through rfTimeLimitReached.
std::optional<int> rfTimeLimitMinutes(int index);
// True when a run's clock, at `minutes` whole minutes, has reached the limit of Rf_On_Time
// `index` (never for an index without a limit).
bool rfTimeLimitReached(int index, int minutes);

// The next time-axis position: 0.01 s for the first time-mode point, else the last one plus the
// seconds since the last step.
double nextTimePos(double timePos, double stamp, double now);

} // namespace engine
