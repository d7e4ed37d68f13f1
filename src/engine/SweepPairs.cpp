/*
 * Keeps the carrier pairs in four tables of equal length, one place per whole MHz. Both store and
 * at go through index, which is the one bounds check.
 */
#include "engine/SweepPairs.h"

#include <cmath>

namespace engine {

SweepPairs::SweepPairs(int lo, int hi) : m_lo(lo), m_hi(hi)
{
    const std::size_t n = hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0;
    for (auto* t : {&F1_Up, &F2_Up, &F1_Down, &F2_Down})
        t->assign(n, 0.0f);
    // An inverted band is made plainly empty: lo 1710 with hi 1700 gives hi 1709, so index refuses
    // every frequency.
    if (n == 0)
        m_hi = m_lo - 1;
}

int SweepPairs::index(double freq) const
{
    // NaN would pass both range comparisons below and reach the integer cast, so it is refused
    // here.
    if (!std::isfinite(freq))
        return -1;
    // With lo 1710, 1732.5 rounds to 1732 and gives place 22, while 1733.5 rounds to 1734 and
    // gives 24.
    const double whole = std::nearbyint(freq);  // halves to even (default rounding mode)
    if (whole < m_lo || whole > m_hi)
        return -1;
    return static_cast<int>(whole) - m_lo;
}

Trap SweepPairs::store(bool rising, int e, float f1, float f2)
{
    const int i = index(e);
    if (i < 0)
        return runError(SubscriptOutOfRange);
    (rising ? F1_Up : F1_Down)[static_cast<std::size_t>(i)] = f1;
    (rising ? F2_Up : F2_Down)[static_cast<std::size_t>(i)] = f2;
    return std::nullopt;
}

Checked<SweepPairs::Pair> SweepPairs::at(bool rising, double freq) const
{
    const int i = index(freq);
    if (i < 0)
        return fail<Pair>(SubscriptOutOfRange);
    const auto k = static_cast<std::size_t>(i);
    return {Pair{(rising ? F1_Up : F1_Down)[k], (rising ? F2_Up : F2_Down)[k]}, std::nullopt};
}

} // namespace engine
