/*
 * Turns the band plan in G into sweep limits. The plan is first classed as one of four kinds; a
 * table row then gives the receive band and, for either carrier, a candidate range with its
 * product formula, which one shared search walks. The start frequencies use the same classing but
 * not the table.
 */
#include "faultloc/DistanceBand.h"

#include "core/state/Globals.h"
#include "platform/VbNum.h"

namespace distband {

namespace {

enum class Plan { OneBandUpper, OneBandLower, TwoBandsOff, TwoBandsOn };

Plan planOf(bool bandOn)
{
    // Tested first, so Rx_Upper has no say in which row a two-band plan gets.
    if (G.Dual_Tx != 0)
        return bandOn ? Plan::TwoBandsOn : Plan::TwoBandsOff;
    return G.Rx_Upper != 0 ? Plan::OneBandUpper : Plan::OneBandLower;
}

// One search: candidates c from `first` to `last` (upward or downward), product(c) tested
// against the receive band lo..hi, edges included.
struct Search {
    int first;
    int last;
    int (*product)(int c);
};

struct Row {
    int lo, hi;      // receive band tested
    Search carrier1; // stop of carrier 1
    Search carrier2; // stop of carrier 2
};

// IM_Range_Calc, one row per kind of band plan.
Row rowOf(Plan plan)
{
    switch (plan) {
    case Plan::OneBandUpper:
        return {G.Rx_Start, G.Rx_Stop,
                {G.Tx_Start[1] + 2, G.Tx_Stop[1], [](int c) { return 2 * G.Tx_Stop[2] - c; }},
                {G.Tx_Stop[2] - 1, G.Tx_Start[2], [](int c) { return 2 * c - G.Tx_Start[1]; }}};
    case Plan::OneBandLower:
    case Plan::TwoBandsOff:
        return {G.Rx_Start, G.Rx_Stop,
                {G.Tx_Start[1], G.Tx_Stop[1], [](int c) { return 2 * c - G.Tx_Stop[2]; }},
                {G.Tx_Stop[2], G.Tx_Start[2], [](int c) { return 2 * G.Tx_Start[1] - c; }}};
    case Plan::TwoBandsOn:
        return {G.Rx2_Start, G.Rx2_Stop,
                {G.Tx_Start[1] + 3, G.Tx_Stop[1], [](int c) { return 2 * c - G.Tx2_Stop[2]; }},
                {G.Tx2_Stop[2] - 6, G.Tx2_Start[2] + 1, [](int c) { return 2 * G.Tx_Start[1] - c; }}};
    }
    return {};
}

// Keeps the last candidate that passed and quits at the first miss, so a range that enters the
// band only later gives none. For a band of 890..915 and the product 2c - 960 from 935 upward, 937
// gives 914 and passes, 938 gives 916 and ends the search: the stop is 937.
std::optional<float> search(const Search& s, int lo, int hi, bool upward)
{
    std::optional<float> stop;
    const int dir = upward ? 1 : -1;
    for (int c = s.first; upward ? c <= s.last : c >= s.last; c += dir) {
        const int p = s.product(c);
        if (p < lo || p > hi)
            break;
        stop = static_cast<float>(c);
    }
    return stop;
}

} // namespace

Starts startFrequencies(bool bandOn)
{
    switch (planOf(bandOn)) {
    case Plan::TwoBandsOn:
        return {float(G.Tx_Start[1] + 3), float(G.Tx2_Stop[2])};
    case Plan::TwoBandsOff:
        return {float(G.Tx_Start[1]), float(G.Tx_Stop[2])};
    case Plan::OneBandUpper:
    case Plan::OneBandLower:
        break;
    }
    // Only the trimmed name LTE_Upper moves carrier 1 up by 2 MHz here.
    const float f1 = vb::Trim(G.Eqp_Band) == QLatin1String("LTE_Upper") ? G.Tx_Start[1] + 2 : G.Tx_Start[1];
    return {f1, float(G.Tx_Stop[2])};
}

Stops imRangeStops(bool bandOn)
{
    const Row row = rowOf(planOf(bandOn));
    return {search(row.carrier1, row.lo, row.hi, true), search(row.carrier2, row.lo, row.hi, false)};
}

float im3(float f1, float f2) { return G.Rx_Upper != 0 ? 2 * f2 - f1 : 2 * f1 - f2; }

} // namespace distband
