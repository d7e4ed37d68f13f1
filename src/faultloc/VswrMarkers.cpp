/*
 * Finds the two peaks of a swept trace and turns them into marker positions and label texts. The
 * peak search returns point indexes, the position function converts those to MHz on the axis, and
 * the label functions format values their caller supplies. No state is kept between calls.
 */
#include "faultloc/VswrMarkers.h"

#include "platform/VbNum.h"

#include <algorithm>
#include <cmath>

namespace vswrmarkers {

Peaks peakSearch(const std::vector<float>& trace, int n, bool vswrMode)
{
    const float guard = vswrMode ? 0.0f : -1000.0f;
    // Points 1..last exist in the trace.
    const int last = std::min(n, static_cast<int>(trace.size()) - 1);
    // Reads outside 1..last give the guard, so the first and last points can qualify as peaks and
    // a short trace is never overrun.
    const auto a = [&](int i) { return i < 1 || i > last ? guard : trace[std::size_t(i)]; };

    std::vector<int> candidates;
    // Both comparisons admit equality, so every point of a flat top is a candidate: 1.2, 1.5, 1.5,
    // 1.1 yields both 1.5 points.
    for (int i = 1; i <= last; ++i)
        if (a(i - 1) <= a(i) && a(i) >= a(i + 1))
            candidates.push_back(i);

    Peaks p;
    p.candidates = static_cast<int>(candidates.size());
    float best = guard;
    for (int i : candidates)
        if (a(i) > best) {
            best = a(i);
            p.first = i;
        }
    p.secondValue = guard;
    // Accepting equality here moves the second marker to the last of equal peaks, while the strict
    // test above keeps the first.
    for (int i : candidates)
        if (i != p.first && a(i) >= p.secondValue) {
            p.secondValue = a(i);
            p.second = i;
        }
    // A lone peak would leave both markers on one spot; the second goes one point right, or left
    // when the peak is the last point.
    if (p.candidates == 1)
        p.second = p.first < last ? p.first + 1 : p.first - 1;
    return p;
}

double markerPosition(const Peaks& p, int marker, double x0, double x1)
{
    if (marker == 0)
        return x0 + 0.1 * p.first;
    // Only the VSWR guard is 0: no second candidate in VSWR mode.
    if (p.second == 0 && p.secondValue == 0)
        return (x1 + x0) / 2;
    return x0 + 0.1 * p.second;
}

QString markerLabel(int marker, double x, double y, bool vswrMode, bool infinity)
{
    QString value = vb::Format(y, "###0.0");
    // Exact comparison works because 1000 is assigned as a constant and is represented exactly in
    // both float and double.
    if (vswrMode && infinity && y == kTotalReflection)
        value = "Infinity";
    return "Mkr" + QString::number(marker + 1) + ": " + vb::Format(x, "###0.0") + "MHz, " + value +
           (vswrMode ? "" : "dB");
}

QString deltaLabel(double x1, double y1, double x2, double y2, bool vswrMode)
{
    return "Delta: " + vb::Format(std::fabs(x1 - x2), "###0.0") + "MHz, " +
           vb::Format(std::fabs(y1 - y2), "##0.0") + (vswrMode ? "" : "dB");
}

} // namespace vswrmarkers
