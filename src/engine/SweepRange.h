#pragma once
// The arithmetic of a frequency sweep's preparation: the IM product of the reference order, the
// receive window and product each routine uses, the orders whose product falls in the window at
// the two sweep starts, the starts' 1 MHz nudge when none does, and the range check that finds
// the carriers' sweep ends and the IM frequency range of the sweep graph. Frequencies are whole
// MHz.
#include "engine/RunError.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

// The lower product P_lo = (A + 1) f1 - A f2 rises as carrier 1 rises or carrier 2 falls; the
// upper one P_up = (A + 1) f2 - A f1 falls. A = Int(order / 2).
enum class ImSide { Lower, Upper };
int imProduct(int order, int f1, int f2, ImSide side);

// The plan facts and screen state the sweep reads.
struct SweepPlan {
    short dualTx = 0;
    short dualRx = 0;
    short rxUpper = 0;       // -1 = receive band 1 above the carriers
    bool upperButton = false; // the analyzer screen's band button pressed
    short rxStart = 0, rxStop = 0;
    short rx2Start = 0, rx2Stop = 0;
    bool secondBand() const { return upperButton && dualRx == 1; }
};

struct RxWindow {
    int lo = 0;
    int hi = 0;
    ImSide side = ImSide::Lower;
    bool contains(int f) const { return f >= lo && f <= hi; }
};
// The window and product of the sweep preparation and of the range check.
RxWindow setupWindow(const SweepPlan& p);
RxWindow rangeCheckWindow(const SweepPlan& p);
// The product and measure command (0x09 or 0x11) of a sweep step.
struct StepProduct {
    ImSide side = ImSide::Lower;
    int command = 0x09;
};
StepProduct stepProduct(const SweepPlan& p);

// Starts a sweep cannot use: equal starts, and on the plan with two TX bands a start inside the
// gap between them (1995.1 to 2109.9 MHz).
bool startsUnusable(int s1, int s2, short dualTx);
bool inTxGap(double f);

// The odd orders 3 to 27 whose product at (s1, s2) falls in the window, edges included.
struct OrdersInBand {
    short count = 0;
    short first = 0;
    short last = 0;
};
OrdersInBand ordersInBand(int s1, int s2, const RxWindow& w);

// The limits a start is nudged within when no order fits: on the plan with two TX bands the TX
// band option chosen (0: 1930-1995, 1: 2110-2155, else 1930-2155), else carrier 1's range.
struct StartLimits {
    int lower = 0;
    int upper = 0;
};
StartLimits nudgeLimits(short dualTx, int txBandOption, int tx1Start, int tx1Stop);
// The starts moved 1 MHz toward the other band edge (carrier 1 up first, else carrier 2 down,
// jumping the TX gap on the wide option); nullopt when both are at their limits.
struct SweepStarts {
    int s1 = 0;
    int s2 = 0;
    bool operator==(const SweepStarts&) const = default;
};
std::optional<SweepStarts> nudgeStarts(SweepStarts s, const StartLimits& lim, short dualTx,
                                       int txBandOption);

// Scan limits of a band: carrier 2 is scanned down to c2, carrier 1 up to c1. Named bands have
// fixed limits (a dual-band unit only knows "Wibro"); any other band scans up to the other
// carrier's start.
struct ScanLimits {
    int c2 = 0;
    int c1 = 0;
};
ScanLimits scanLimits(const QString& eqpBand, const QString& dualMode, const QString& activeBand,
                      int f1Start, int f2Start);
// The carrier frequencies a scan visits, start and limit included; with two TX bands a frequency
// inside the gap is replaced by the gap's edge in the scan's direction (down: 1995, up: 2110).
std::vector<int> scanPoints(int start, int limit, int stepDir, short dualTx);

struct RangeCheckInput {
    int order = 0;
    int f1Start = 0, f2Start = 0;
    int f1End = 0, f2End = 0;  // the end fields before the check (kept when a scan finds none)
    RxWindow window;
    ScanLimits limits;
    short dualTx = 0;
};
struct RangeCheck {
    int f1End = 0, f2End = 0;
    float min1 = 0, max1 = 0;  // product range of the carrier-2 scan
    float min2 = 0, max2 = 0;  // of the carrier-1 scan
    short rangeA = 0, rangeB = 0;  // frequency axis of the sweep graph
    bool warnStart = false;        // a start or limit of 0
    bool warnRange = false;        // the ends give no usable range
};
// The check. An order below 3 (A = 0) cannot be checked: Division by zero.
Checked<RangeCheck> sweepRangeCheck(const RangeCheckInput& in);

// The farthest sweep ends a range check found for the reference order: beyond them (carrier 1
// above f1End, carrier 2 below f2End) the order's product leaves the receive band. Before any
// check has run nothing is beyond.
struct EndLimits {
    bool known = false;
    int f1End = 0;
    int f2End = 0;
};
// The values an end field may hold (`index` 0: carrier 1's end, 3: carrier 2's): from its
// carrier's sweep start `start` on in the direction its leg moves (carrier 1 up, carrier 2 down),
// up to the farthest end. An end behind its start is outside: its leg would never reach it.
struct EndRange {
    double lo = 0;
    double hi = 0;
    bool contains(double v) const { return v >= lo && v <= hi; }
    double clamp(double v) const { return std::clamp(v, lo, hi); }
};
EndRange endRange(const EndLimits& limits, int index, double start);

inline const QString kRangeWarnText = QStringLiteral("<Information>\r\nCHECK! Frequency Sweep Range!");
inline const QString kRangeWarnTitle = QStringLiteral("CHECK Frequency");
inline const QString kOrderRangeText = QStringLiteral("Frequency of IM order is Out of Range!");
inline const QString kOrderRangeTitle = QStringLiteral("Out of Range IM order");

// The order of a reference list entry: the number after the first blank of the trimmed text
// ("IM  5" gives 5); Type mismatch for a text with no number there.
Checked<short> entryOrder(const QString& entry);

} // namespace engine
