#pragma once
// The delay estimators of the two fault-location screens: the phase voltages of one sweep in
// steps of 0.1 MHz (10 mV per degree, folded between about 0 and 1.8 V) become a one-way delay
// in nanoseconds. Pure functions: no link, no screen, no shared variable.
//
//   distance to PIM:   DistanceGen2 folds peaks and valleys to full scale, sums the absolute
//                      steps (outliers dropped) and fits a line to the running sum (ColTrend);
//   VSWR line monitor: Distance_Calc runs DelayCal5, which keeps the readings inside a window,
//                      unfolds the segments into one rising curve and fits it (Trend2).
// Both turn the fitted slope into a delay with Pim_Fault_Delay.
#include <array>
#include <vector>

namespace faultloc {

// Least-squares line y = intercept + slope x.
struct LineFit {
    double intercept = 0;
    double slope = 0;
};

// A table of rows 0..P + 1 with columns 1 and 2 (column 0 unused): column 2 of row j holds the
// phase voltage of the j-th point of a VSWR run; row 0 and column 1 stay 0.
using PhaseTable = std::vector<std::array<double, 3>>;

// One-way delay in ns of a phase step: frequencies f1, f2 in MHz, voltages u1, u2 in V.
double Pim_Fault_Delay(double f1, double f2, double u1, double u2);

// Line fits with x = position 1..N: over the whole list (ColTrend), over values 1..n of an
// array indexed from 1 (Trend2, element 0 unused), and through (column 1, column 2) of rows
// 1..n of a table (Trend). A count below 1 gives slope 0 and intercept 0; positions beyond the
// array or table are not read.
LineFit ColTrend(const std::vector<double>& list);
LineFit Trend2(int n, const std::vector<double>& fromOne);
LineFit Trend(int n, const PhaseTable& table);

// The distance-to-PIM estimator. Folds the list in place (the highest value of every run above
// 1.5 V becomes 1.8, everything is clamped to 1.8, the lowest of every run below 0.4 V becomes
// 0; first and last positions excepted) and returns the delay of its unfolded running sum.
// A list of fewer than two values gives 0.
double DistanceGen2(std::vector<double>& list);

// The VSWR estimator over column 2 of rows 1..n of the table; the table is not changed.
double DelayCal5(int n, const PhaseTable& table);

// runDelays[run] := DelayCal5(n, table) as a Single (nothing for a run outside the array).
void Distance_Calc(std::vector<float>& runDelays, int run, int n, const PhaseTable& table);

} // namespace faultloc
