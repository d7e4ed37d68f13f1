#pragma once
// The carrier pairs of a sweep: per whole IM frequency of a receive band, the carrier-1 and
// carrier-2 frequencies that produced it on the rising leg (F1_Up, F2_Up) and on the falling leg
// (F1_Down, F2_Down). Every access is bounds-checked: an IM frequency outside the band is
// Subscript out of range, never a read or write beside the tables.
#include "engine/RunError.h"

#include <vector>

namespace engine {

class SweepPairs {
public:
    SweepPairs() = default;  // no band: every access fails
    // Tables from lo to hi MHz, all 0.
    SweepPairs(int lo, int hi);

    int lo() const { return m_lo; }
    int hi() const { return m_hi; }
    // An IM frequency the tables have a place for.
    bool holds(int e) const { return index(e) >= 0; }

    // Stores the pair of the leg (rising: Sweep_Dir 2, else falling) under IM frequency e.
    Trap store(bool rising, int e, float f1, float f2);
    // The pair of the leg at the whole MHz nearest to freq (halves to even).
    struct Pair {
        float f1 = 0;
        float f2 = 0;
    };
    Checked<Pair> at(bool rising, double freq) const;

private:
    int index(double freq) const;  // -1 outside the band
    int m_lo = 0;
    int m_hi = -1;
    std::vector<float> F1_Up, F2_Up, F1_Down, F2_Down;
};

} // namespace engine
