// The VSWR graph's peak search and its marker and Delta label texts.
#include "faultloc/VswrMarkers.h"

#include <gtest/gtest.h>

using namespace vswrmarkers;

namespace {

// A trace of points 0..n with index n + 1 filled as the measurement leaves it (point 0's value).
std::vector<float> trace(std::vector<float> points)
{
    points.push_back(points.front());
    return points;
}

} // namespace

TEST(VswrPeakSearch, MarkersOfTypicalTraces)
{
    const struct {
        const char* what;
        std::vector<float> trace;  // points 0..n (n + 1 filled from point 0)
        bool vswr;
        int first, second, candidates;
        double marker1, marker2;   // on an axis 2110 .. 2110.5 MHz
    } cases[] = {
        {"rising: the only peak at n, marker 2 one point below", {-30, -25, -20, -15, -10, -5}, false, 5, 4, 1,
         2110.5, 2110.4},
        {"flat: every point a candidate, first and last", {-20, -20, -20, -20, -20, -20}, false, 1, 5, 5,
         2110.1, 2110.5},
        {"two equal peaks: lower frequency first", {-30, -12, -25, -30, -12, -28}, false, 1, 4, 2, 2110.1, 2110.4},
        {"point 0 is never a peak", {-5, -20, -25, -10, -30, -40}, false, 3, 1, 2, 2110.3, 2110.1},
        {"VSWR: the highest and the next", {1.2f, 1.5f, 3.0f, 1.5f, 2.0f, 1.1f}, true, 2, 4, 2, 2110.2, 2110.4},
        {"VSWR rising", {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1000}, true, 5, 4, 1, 2110.5, 2110.4},
        {"one point: the only peak with its neighbour below", {-30, -10}, false, 1, 0, 1, 2110.1, 2110.0},
        {"one point, VSWR: marker 2 to the middle", {1.5f, 2.0f}, true, 1, 0, 1, 2110.1, 2110.25},
    };
    for (const auto& c : cases) {
        const int n = int(c.trace.size()) - 1;
        const Peaks p = peakSearch(trace(c.trace), n, c.vswr);
        EXPECT_EQ(p.first, c.first) << c.what;
        EXPECT_EQ(p.second, c.second) << c.what;
        EXPECT_EQ(p.candidates, c.candidates) << c.what;
        EXPECT_NEAR(markerPosition(p, 0, 2110, 2110.5), c.marker1, 1e-9) << c.what;
        EXPECT_NEAR(markerPosition(p, 1, 2110, 2110.5), c.marker2, 1e-9) << c.what;
    }
}

TEST(VswrPeakSearch, NoCandidateBeforeAnyMeasurement)
{
    // Empty traces (the screen before its first measurement) and a count beyond the trace: no
    // candidate, marker 1 at the axis's start, marker 2 at the start (return loss) or the middle.
    for (const std::vector<float>& t : {std::vector<float>{}, std::vector<float>{-20}}) {
        for (int n : {0, 601}) {
            SCOPED_TRACE(testing::Message() << (t.empty() ? "empty trace" : "one point") << ", count " << n);
            const Peaks rl = peakSearch(t, n, false);
            EXPECT_EQ(rl.candidates, 0);
            EXPECT_EQ(markerPosition(rl, 0, 2110, 2170), 2110);
            EXPECT_EQ(markerPosition(rl, 1, 2110, 2170), 2110);
            const Peaks vswr = peakSearch(t, n, true);
            EXPECT_EQ(vswr.candidates, 0);
            EXPECT_EQ(markerPosition(vswr, 0, 2110, 2170), 2110);
            EXPECT_EQ(markerPosition(vswr, 1, 2110, 2170), 2140);
        }
    }
}

TEST(VswrMarkerLabels, Texts)
{
    EXPECT_EQ(markerLabel(0, 1935.2, -12.4, false, true), "Mkr1: 1935.2MHz, -12.4dB");
    EXPECT_EQ(markerLabel(1, 2110.0, 0, false, true), "Mkr2: 2110.0MHz, 0.0dB");
    EXPECT_EQ(markerLabel(0, 1935.2, 1.6709, true, true), "Mkr1: 1935.2MHz, 1.7");
    EXPECT_EQ(markerLabel(0, 1935.2, 1000, true, true), "Mkr1: 1935.2MHz, Infinity");
    EXPECT_EQ(markerLabel(0, 1935.2, 1000, true, false), "Mkr1: 1935.2MHz, 1000.0");
    EXPECT_EQ(markerLabel(0, 1935.2, 0, false, true), "Mkr1: 1935.2MHz, 0.0dB");
    EXPECT_EQ(deltaLabel(1935.2, -12.4, 1947.5, -16.5, false), "Delta: 12.3MHz, 4.1dB");
    EXPECT_EQ(deltaLabel(1947.5, 1.2, 1935.2, 3.4, true), "Delta: 12.3MHz, 2.2");
}
