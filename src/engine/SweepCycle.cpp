/*
 * Moves a sweep position through the rising and falling legs and keeps the flags that tell when a
 * cycle is complete. For each step nextLeg settles the leg, markPoint books the point, and advance
 * or endLeg prepares the following step.
 */
#include "engine/SweepCycle.h"

#include "platform/VbNum.h"

#include <algorithm>

namespace engine {

int risingLast(const SweepEnds& e) { return std::max(e.f1Start, e.f1End); }
int fallingLast(const SweepEnds& e) { return std::min(e.f2Start, e.f2End); }

bool nextLeg(SweepPosition& p, const SweepEnds& e)
{
    // With carrier 1 from 1930 to 1935, advance leaves 1936 after the last point, and this
    // switches to the falling leg at both starts. The second test cannot fire in the same call, as
    // carrier 2 is then at its start.
    if (p.dir == 2 && p.f1 > risingLast(e)) {
        p.dir = 1;
        p.f1 = e.f1Start;
        p.f2 = e.f2Start;
    }
    if (p.dir == 1 && p.f2 < fallingLast(e)) {
        p.dir = 2;
        p.f2 = e.f2Start;
        p.f1 = e.f1Start;
        return true;
    }
    return false;
}

bool markPoint(SweepPosition& p, const SweepEnds& e)
{
    p.done = 0;
    if (p.dir == 1) {
        if (p.f2 <= e.f2End)
            p.stopHit = 1;
        if (p.startHit == 1 && p.stopHit == 1)
            p.done = 1;
        // The falling leg may set `done`, but only a rising point returns true, so the cycle is
        // handed over once.
        return false;
    }
    if (p.f1 >= e.f1End)
        p.startHit = 1;
    if (p.startHit == 1 && p.stopHit == 1) {
        p.done = 1;
        return true;
    }
    return false;
}

void advance(SweepPosition& p)
{
    if (p.dir == 2)
        ++p.f1;
    else
        --p.f2;
}

void endLeg(SweepPosition& p, const SweepEnds& e)
{
    if (p.dir == 2) {
        p.startHit = 1;
        p.done = 0;
        // One past the last frequency satisfies the strict comparison in nextLeg, which then
        // changes the leg.
        p.f1 = risingLast(e) + 1;
    } else {
        p.stopHit = 1;
        p.done = p.startHit == 1 ? 1 : 0;
        p.f2 = fallingLast(e) - 1;
    }
}

QString sweepCarrierText(float dbm)
{
    // Levels below 8.0 read "over" too, as does NaN, which fails both comparisons.
    if (dbm >= 8.0f && dbm <= 50.0f)
        return vb::Format(dbm, "#0.0");
    return QStringLiteral("over");
}

std::optional<int> sweepTimeLimitSeconds(int index)
{
    static const int seconds[] = {15, 30, 60, 90, 120, 150, 180};
    if (index < 1 || index > 7)
        return std::nullopt;
    return seconds[index - 1];
}

} // namespace engine
