#pragma once
// The VSWR line monitor's graph markers: the peak search that places "Mkr1" on the highest and
// "Mkr2" on the next-highest peak of the return-loss or the VSWR trace, and the texts of the
// marker labels and the Delta label. Pure functions of the trace and the axis; the screen keeps
// the cursors and labels.
#include <QString>
#include <vector>

namespace vswrmarkers {

// What the peak search found on a trace of a sweep of n + 1 points.
struct Peaks {
    int first = 0;         // i1: the highest candidate (the first of equal ones); 0 when none
    int second = 0;        // i2: the next-highest (the last of equal ones), or beside the only one
    float secondValue = 0; // its value; the guard (VSWR 0, return loss -1000) when none
    int candidates = 0;    // c: points 1..n that are no lower than either neighbour
};

// Peak_Marker's search on trace (point k at index k) of a sweep of n + 1 points: points 1..n
// (point 0 is never a peak) with the guard on both sides. A trace shorter than n + 1 points is
// searched only as far as it reaches: an empty trace (no measurement yet) has no candidate.
Peaks peakSearch(const std::vector<float>& trace, int n, bool vswrMode);

// Where marker 0 ("Mkr1") or 1 ("Mkr2") goes on a frequency axis from x0 to x1, in MHz:
// x0 + 0.1 i; marker 2 without a second candidate in VSWR mode goes to the axis's middle.
double markerPosition(const Peaks& p, int marker, double x0, double x1);

// "Mkr1: 1935.2MHz, -12.4dB" in return-loss mode; in VSWR mode without "dB", and with
// "Infinity" for the VSWR of a total reflection (1000) when `infinity` is asked for.
QString markerLabel(int marker, double x, double y, bool vswrMode, bool infinity);
// "Delta: 12.3MHz, 4.1dB" (no "dB" in VSWR mode).
QString deltaLabel(double x1, double y1, double x2, double y2, bool vswrMode);

// The VSWR shown for a total reflection.
constexpr float kTotalReflection = 1000.0f;

} // namespace vswrmarkers
