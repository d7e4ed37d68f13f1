/*
 * Prepares a sweep with plain arithmetic on values passed in and keeps no state between calls. The
 * window functions choose the receive band and product side, and ordersInBand and nudgeStarts help
 * find usable starts. sweepRangeCheck then moves one carrier at a time through scanPoints and
 * feeds each product to a Run, which yields the sweep ends and the graph's axis. endRange and
 * entryOrder serve the input fields.
 */
#include "engine/SweepRange.h"

#include "platform/VbNum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

int halfOrder(int order) { return static_cast<int>(std::floor(order / 2.0)); }

// The run of one scan: where the product enters the window, stays in it and leaves it.
struct Run {
    // Relies on the scan directions: carrier 2 falling or carrier 1 rising makes the lower product
    // rise and the upper one fall. So the lower product enters at `lo` and leaves above `hi`, and
    // the upper one the reverse.
    bool started = false;
    bool ended = false;
    float min = 0;
    float max = 0;
    std::optional<int> end;

    void feed(int x, int p, const RxWindow& w)
    {
        if (ended)
            return;
        const bool upper = w.side == ImSide::Upper;
        if (!started) {
            if (upper ? p <= w.hi : p >= w.lo) {
                started = true;
                (upper ? max : min) = static_cast<float>(p);
                // `end` follows the carrier while the product stays inside, so it holds the last
                // frequency before the product left.
                end = x;
            }
            return;
        }
        if (upper ? p < w.lo : p > w.hi) {
            ended = true;
            // On the lower side max is still 0 when a single point lay inside. A product of 1730
            // is then widened to 1729.5 to 1730.5, so the range is not empty.
            if (max == 0) {
                min -= 0.5f;
                max = min + 1;
            }
            return;
        }
        (upper ? min : max) = static_cast<float>(p);
        end = x;
    }
};

} // namespace

int imProduct(int order, int f1, int f2, ImSide side)
{
    // Order 3 gives A = 1: with carriers at 1930 and 1990 the lower product is 2 * 1930 - 1990 =
    // 1870 and the upper one 2 * 1990 - 1930 = 2050.
    const int a = halfOrder(order);
    return side == ImSide::Lower ? (a + 1) * f1 - a * f2 : (a + 1) * f2 - a * f1;
}

RxWindow setupWindow(const SweepPlan& p)
{
    if (p.secondBand())
        return {p.rx2Start, p.rx2Stop, p.dualTx != 0 ? ImSide::Lower : ImSide::Upper};
    if (p.dualRx != 1 && p.rxUpper == -1)
        return {p.rxStart, p.rxStop, ImSide::Upper};
    return {p.rxStart, p.rxStop, ImSide::Lower};
}

RxWindow rangeCheckWindow(const SweepPlan& p)
{
    if (p.secondBand())
        return {p.rx2Start, p.rx2Stop, p.dualTx != 0 ? ImSide::Lower : ImSide::Upper};
    // This tests dualTx where setupWindow tests dualRx. With dualRx 1, dualTx 0, rxUpper -1 and
    // the band button up, the side is Upper here and Lower there, so the two are not
    // interchangeable.
    if (p.dualTx == 0 && p.rxUpper == -1)
        return {p.rxStart, p.rxStop, ImSide::Upper};
    return {p.rxStart, p.rxStop, ImSide::Lower};
}

StepProduct stepProduct(const SweepPlan& p)
{
    if (p.secondBand() && p.dualTx == 0)
        return {ImSide::Upper, 0x11};
    if (p.dualTx != 0)
        return {ImSide::Lower, 0x09};
    if (p.rxUpper == -1)
        return {ImSide::Upper, 0x09};
    return {ImSide::Lower, 0x09};
}

// For whole MHz this means 1996 to 2109; the edges 1995 and 2110 stay usable.
bool inTxGap(double f) { return f >= 1995.1 && f <= 2109.9; }

bool startsUnusable(int s1, int s2, short dualTx)
{
    return s1 == s2 || (dualTx == 1 && (inTxGap(s1) || inTxGap(s2)));
}

OrdersInBand ordersInBand(int s1, int s2, const RxWindow& w)
{
    OrdersInBand o;
    // j from 2 to 14 gives orders 3 to 27. With starts 1930 and 1990 and a lower window of 1710 to
    // 1755, only order 7 fits (4 * 1930 - 3 * 1990 = 1750), so count is 1 and first and last are
    // both 7.
    for (int j = 2; j <= 14; ++j) {
        const int order = 2 * j - 1;
        if (!w.contains(imProduct(order, s1, s2, w.side)))
            continue;
        if (o.count == 0)
            o.first = static_cast<short>(order);
        o.last = static_cast<short>(order);
        ++o.count;
    }
    return o;
}

StartLimits nudgeLimits(short dualTx, int txBandOption, int tx1Start, int tx1Stop)
{
    if (dualTx != 1)
        return {tx1Start, tx1Stop};
    if (txBandOption == 0)
        return {1930, 1995};
    if (txBandOption == 1)
        return {2110, 2155};
    return {1930, 2155};
}

std::optional<SweepStarts> nudgeStarts(SweepStarts s, const StartLimits& lim, short dualTx,
                                       int txBandOption)
{
    const bool jumpGap = dualTx == 1 && txBandOption == 2;
    // Each call moves one carrier by one step, and carrier 2 waits until carrier 1 is at its upper
    // limit. On the wide option 1995 becomes 1996, which lies in the gap, so the next call jumps
    // to 2110 and returns 2111.
    if (s.s1 < lim.upper) {
        if (jumpGap && inTxGap(s.s1))
            s.s1 = 2110;
        s.s1 += 1;
        return s;
    }
    if (s.s2 > lim.lower) {
        if (jumpGap && inTxGap(s.s2))
            s.s2 = 1995;
        s.s2 -= 1;
        return s;
    }
    return std::nullopt;
}

ScanLimits scanLimits(const QString& eqpBand, const QString& dualMode, const QString& activeBand,
                      int f1Start, int f2Start)
{
    const bool dual = dualMode == "DUAL";
    const QString band = vb::Trim(dual ? activeBand : eqpBand);
    if (band == "Wibro" || band == "Wibro.")
        return {2300, 2170};
    // In dual mode the table is skipped, so a band named in it still gets the other carrier's
    // start as its limit.
    if (!dual) {
        static const struct {
            const char* name;
            int c2, c1;
        } table[] = {{"460MHz", 473, 468},   {"LTE700L-TRA", 754, 736}, {"5G-KRA", 3460, 3450},
                     {"5G-KRB", 3550, 3540}, {"5G-KRC", 3650, 3640},    {"EGSM-TRA", 935, 926},
                     {"5G-TD3500", 3730, 3700}};
        for (const auto& row : table)
            if (band == row.name)
                return {row.c2, row.c1};
    }
    // The order is c2, then c1: carrier 2 scans down to carrier 1's start, and carrier 1 up to
    // carrier 2's.
    return {f1Start, f2Start};
}

std::vector<int> scanPoints(int start, int limit, int stepDir, short dualTx)
{
    std::vector<int> out;
    // stepDir must not be 0, or the loop would not end. A start already beyond the limit gives an
    // empty list.
    for (int x = start; stepDir < 0 ? x >= limit : x <= limit; x += stepDir) {
        if (dualTx == 1 && inTxGap(x))
            x = stepDir < 0 ? 1995 : 2110;
        out.push_back(x);
    }
    return out;
}

Checked<RangeCheck> sweepRangeCheck(const RangeCheckInput& in)
{
    const int a = halfOrder(in.order);
    // A is the divisor in `whole` below, so it must be at least 1.
    if (a < 1)
        return fail<RangeCheck>(DivisionByZero);
    RangeCheck r;
    r.f1End = in.f1End;
    r.f2End = in.f2End;

    Run scan2;
    for (int x : scanPoints(in.f2Start, in.limits.c2, -1, in.dualTx))
        scan2.feed(x, imProduct(in.order, in.f1Start, x, in.window.side), in.window);
    if (scan2.end)
        r.f2End = *scan2.end;
    // With start and limit equal there is nothing to sweep, so the end is the start even if its
    // product lies outside the window.
    if (in.f2Start == in.limits.c2)
        r.f2End = in.f2Start;

    Run scan1;
    for (int x : scanPoints(in.f1Start, in.limits.c1, +1, in.dualTx))
        scan1.feed(x, imProduct(in.order, x, in.f2Start, in.window.side), in.window);
    if (scan1.end)
        r.f1End = *scan1.end;
    if (in.f1Start == in.limits.c1)
        r.f1End = in.f1Start;

    r.min1 = scan2.min;
    r.max1 = scan2.max;
    r.min2 = scan1.min;
    r.max2 = scan1.max;

    r.warnStart = in.f1Start == 0 || in.limits.c1 == 0;
    const auto whole = [a](float mn, float mx) {
        // Computed in double and floored before the comparison with the whole-MHz ends. For order
        // 3, a range of 1710 to 1755 gives 2 * 1710 - 1755 = 1665.
        return static_cast<long long>(std::floor(((a + 1) * double(mn) - mx) / a));
    };
    const long long o = whole(r.min1, r.max1);
    const long long p = whole(r.min2, r.max2);
    // When neither scan enters the window all four range values stay 0, so `o` and `p` are both 0
    // and the warning is raised.
    r.warnRange = r.f1End == o || r.f1End == p || (o == 0 && p == 0);

    // The axis spans both scans, with half-MHz edges floored: 1729.5 becomes 1729 and 1730.5
    // becomes 1730.
    r.rangeA = static_cast<short>(std::floor(std::min(r.min1, r.min2)));
    r.rangeB = static_cast<short>(std::floor(std::max(r.max1, r.max2)));
    return {r, std::nullopt};
}

EndRange endRange(const EndLimits& limits, int index, double start)
{
    constexpr double far = std::numeric_limits<double>::max();
    if (index == 0)
        return {start, limits.known ? std::max(start, double(limits.f1End)) : far};
    return {limits.known ? std::min(start, double(limits.f2End)) : -far, start};
}

Checked<short> entryOrder(const QString& entry)
{
    const QString t = vb::Trim(entry);
    const int blank = t.indexOf(' ');
    // Without this test a missing blank (-1) would make mid(0) return the whole text, and a bare
    // "5" would be read as an order.
    return toInteger(blank < 0 ? QString() : t.mid(blank + 1));
}

} // namespace engine
