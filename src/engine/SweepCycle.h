#pragma once
// The legs of a sweep cycle: carrier 1 rises from its start to its end with carrier 2 at its
// start (Sweep_Dir 2), then carrier 2 falls from its start to its end with carrier 1 at its
// start (Sweep_Dir 1). Both legs begin at the same pair. A cycle is complete once both leg ends
// were measured; that is noticed at the first point of the next cycle.
//
// A leg ends at its first point at or past its end in the direction its carrier moves, whatever
// the ends hold: an end behind its start (carrier 1's below its start, carrier 2's above) gives a
// leg of its start alone. So every cycle ends, and with it every stop request, which the sweep
// serves at a cycle's end.
#include <QString>
#include <optional>

namespace engine {

struct SweepEnds {
    int f1Start = 0, f1End = 0;
    int f2Start = 0, f2End = 0;
};

struct SweepPosition {
    int f1 = 0, f2 = 0;
    short dir = 2;
    short startHit = 0, stopHit = 0, done = 0;
};

// The last carrier frequency of each leg: its end, or its start when the end lies behind it.
int risingLast(const SweepEnds& e);
int fallingLast(const SweepEnds& e);

// The leg change before a step. True when the falling leg had passed its end (the cycle's last
// point is measured; a single sweep ends here).
bool nextLeg(SweepPosition& p, const SweepEnds& e);
// The hit bookkeeping of a point on the current leg. True when the point is the first of a new
// cycle and the previous cycle is complete (both hits); the caller processes that cycle and
// clears both hits.
bool markPoint(SweepPosition& p, const SweepEnds& e);
// The carriers after a point: carrier 1 up on the rising leg, carrier 2 down on the falling one.
void advance(SweepPosition& p);
// A leg ended before its end frequency (its next product would lie outside the receive band):
// it counts as having reached its end, so the cycle goes on as after the end's point. The
// rising leg's hit is set and the falling leg follows at the next step; the falling leg's hit is
// set (the cycle is done when the rising one is too) and the next step starts a new cycle.
void endLeg(SweepPosition& p, const SweepEnds& e);

// A sweep step's carrier level read-out: "#0.0" from 8.0 to 50.0 dBm, else "over".
QString sweepCarrierText(float dbm);
// Seconds of the sweep-time limit of a Sweep_Time_Idx (1..7: 15, 30, 60, 90, 120, 150, 180);
// nullopt for 0 ("Continuous") or any other value.
std::optional<int> sweepTimeLimitSeconds(int index);

} // namespace engine
