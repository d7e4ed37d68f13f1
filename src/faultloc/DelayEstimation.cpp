#include "faultloc/DelayEstimation.h"

#include <cmath>
#include <cstddef>

namespace faultloc {

namespace {

constexpr double kPeakLevel = 1.5;     // a value above it belongs to a peak
constexpr double kValleyLevel = 0.4;   // a value below it belongs to a valley
constexpr double kFullScale = 1.8;     // the distance-to-PIM estimator's full scale
constexpr double kUnfoldStep = 1.836;  // the VSWR estimator's full scale
constexpr double kMirror = 0.95;       // the VSWR estimator mirrors a falling start about it
constexpr double kOutlierFactor = 2.5;

// The sums of a least-squares line over points (x(k), y(k)), k = 1..n, in this order.
template <class X, class Y>
LineFit fit(int n, X x, Y y)
{
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int k = 1; k <= n; ++k) {
        const double xk = x(k), yk = y(k);
        sx += xk;
        sy += yk;
        sxy += xk * yk;
        sxx += xk * xk;
    }
    const double count = n > 0 ? n : 0;
    double d = count * sxx - sx * sx;
    if (d == 0)
        d = 1;
    const double n1 = count == 0 ? 1 : count;
    LineFit r;
    r.slope = (n1 * sxy - sy * sx) / d;
    r.intercept = (sy - sx * r.slope) / n1;
    return r;
}

// The delay of a fitted line: its values at positions 1 and 2, 0.1 MHz apart.
double delayOf(const LineFit& f)
{
    return Pim_Fault_Delay(0, 0.1, f.intercept + f.slope, f.intercept + 2 * f.slope);
}

// Steps 1 and 3 of DistanceGen2: the extreme value of every run of values beyond `level`
// (above it for peaks, below it for valleys) becomes `to`, unless it stands first or last.
template <class Beyond, class More>
void foldRuns(std::vector<double>& l, Beyond beyond, More more, double to)
{
    const int n = static_cast<int>(l.size());
    bool in = false;
    double m = 0;
    int p = 0;
    const auto inner = [&] { return 1 < p && p < n; };
    for (int k = 1; k <= n; ++k) {
        const double v = l[static_cast<std::size_t>(k - 1)];
        if (beyond(v)) {
            if (!in) {
                in = true;
                m = v;
                p = k;
            } else if (more(v, m)) {
                m = v;
                p = k;
            }
            if (k == n && inner())
                l[static_cast<std::size_t>(p - 1)] = to;
        } else {
            if (in && inner())
                l[static_cast<std::size_t>(p - 1)] = to;
            in = false;
        }
    }
}

// DelayCal5's readings at positions 0..2n + 1: the shift reads up to 2n - 1, the segment walk up
// to n + 1.
struct Positions {
    explicit Positions(int n) : b(static_cast<std::size_t>(2 * n + 2), 0.0) {}
    double& operator()(int k) { return b[static_cast<std::size_t>(k)]; }
    std::vector<double> b;
};

// Window: the readings of rows 1..n between the valley and the peak level; 0 for the others.
void windowReadings(Positions& at, int n, const PhaseTable& table)
{
    const int rows = static_cast<int>(table.size());
    for (int k = 1; k <= n; ++k) {
        const double v = k < rows ? table[static_cast<std::size_t>(k)][2] : 0.0;
        at(k) = (v >= kValleyLevel && v <= kPeakLevel) ? v : 0;
    }
}

// Isolated readings dropped, then the ends without a neighbour.
void dropIsolated(Positions& at, int n)
{
    const auto isolated = [&at](int k) { return at(k) != 0 && at(k - 1) == 0 && at(k + 1) == 0; };
    for (int k = 2; k <= n; ++k)
        if (isolated(k))
            at(k) = 0;
    for (int k = 1; k <= n; ++k) {
        if (k == 1) {
            if (at(2) == 0)
                at(1) = 0;
        } else if (k == n) {
            if (at(n - 1) == 0)
                at(n) = 0;
        } else if (isolated(k)) {
            at(k) = 0;
        }
    }
}

// Start: the first kept reading moves to position 1; a falling start is mirrored about kMirror.
// Returns the last kept position.
int moveToStart(Positions& at, int n)
{
    int s = 0;
    bool falling = false;
    for (int f = 1; f <= n; ++f)
        if (at(f) != 0) {
            falling = at(f) >= at(f + 1);
            s = n - f;
            break;
        }
    for (int k = 1; k <= n; ++k)
        at(k) = at(n - s - 1 + k);

    int last = 0;
    for (int k = s; k >= 1; --k)
        if (at(k) != 0) {
            last = k;
            break;
        }

    if (falling)
        for (int k = 1; k <= last; ++k)
            if (at(k) != 0)
                at(k) = 2 * kMirror - at(k);
    return last;
}

// Unfold: segment g lifted by g x full scale, the odd ones turned over.
void unfoldSegments(Positions& at, int last)
{
    int g = 0;
    for (int k = 1; k <= last; ++k) {
        if (at(k) == 0)
            continue;
        at(k) = (g % 2 == 0) ? at(k) + g * kUnfoldStep : kUnfoldStep - at(k) + g * kUnfoldStep;
        if (at(k + 1) == 0)
            ++g;
    }
}

// Gaps filled on a straight line to the next value.
void fillGaps(Positions& at, int last)
{
    for (int k = 2; k <= last;) {
        if (at(k) != 0) {
            ++k;
            continue;
        }
        const int s0 = k;
        int e = k;
        while (e <= last && at(e) == 0)
            ++e;
        if (e > last)
            break;
        const int gap = e - s0;
        const double base = at(s0 - 1);
        const double end = at(e);
        for (int j = s0; j <= e; ++j)
            at(j) = base + (end - base) / (gap + 1) * (j - s0 + 1);
        k = e + 1;
    }
}

} // namespace

double Pim_Fault_Delay(double f1, double f2, double u1, double u2)
{
    const double df = (f2 - f1) * 1000000;
    const double dphi = ((u2 - u1) * 1000) / 10;
    const double tau = (dphi / df) * (1.0 / 360);
    return (tau * 1000000000) / 2;
}

LineFit ColTrend(const std::vector<double>& list)
{
    return fit(
        static_cast<int>(list.size()), [](int k) { return double(k); },
        [&list](int k) { return list[static_cast<std::size_t>(k - 1)]; });
}

LineFit Trend2(int n, const std::vector<double>& fromOne)
{
    const int last = static_cast<int>(fromOne.size()) - 1;
    return fit(
        n < last ? n : last, [](int k) { return double(k); },
        [&fromOne](int k) { return fromOne[static_cast<std::size_t>(k)]; });
}

LineFit Trend(int n, const PhaseTable& table)
{
    const int last = static_cast<int>(table.size()) - 1;
    const auto row = [&table](int k) -> const std::array<double, 3>& {
        return table[static_cast<std::size_t>(k)];
    };
    return fit(
        n < last ? n : last, [&row](int k) { return row(k)[1]; }, [&row](int k) { return row(k)[2]; });
}

double DistanceGen2(std::vector<double>& l)
{
    const std::size_t n = l.size();
    if (n < 2)
        return 0;

    foldRuns(l, [](double v) { return v > kPeakLevel; }, [](double v, double m) { return v > m; },
             kFullScale);
    for (double& v : l)
        if (v > kFullScale)
            v = kFullScale;
    foldRuns(l, [](double v) { return v < kValleyLevel; }, [](double v, double m) { return v < m; },
             0.0);

    std::vector<double> steps(n - 1);
    double total = 0;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        steps[k] = std::fabs(l[k] - l[k + 1]);
        total += steps[k];
    }
    const double threshold = (total / static_cast<double>(n - 1)) * kOutlierFactor;

    std::vector<double> sum;
    sum.reserve(steps.size());
    for (double d : steps) {
        if (d > threshold)
            continue;
        sum.push_back(sum.empty() ? d : d + sum.back());
    }
    return delayOf(ColTrend(sum));
}

double DelayCal5(int n, const PhaseTable& table)
{
    if (n < 1)
        return 0;
    Positions at(n);
    windowReadings(at, n, table);
    dropIsolated(at, n);
    const int last = moveToStart(at, n);
    unfoldSegments(at, last);
    fillGaps(at, last);
    const double d = delayOf(Trend2(last - 1, at.b));
    if (d == 0)
        return delayOf(Trend(n - 1, table));
    return d;
}

void Distance_Calc(std::vector<float>& runDelays, int run, int n, const PhaseTable& table)
{
    if (run < 0 || run >= static_cast<int>(runDelays.size()))
        return;
    runDelays[static_cast<std::size_t>(run)] = static_cast<float>(DelayCal5(n, table));
}

} // namespace faultloc
