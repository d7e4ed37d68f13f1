/*
 * Turns measured levels and frequencies into display text, and places a run's highest and lowest
 * level on the slide in twips. Nothing is stored here: the running extremes are the caller's
 * variables, updated in place by reference. Both public extremes functions share one template and
 * differ in the rule that turns a value into a left edge, whose error comes back in the Checked
 * result.
 */
#include "engine/ResultDisplay.h"

#include "platform/VbNum.h"

#include <cmath>

namespace engine {

namespace {

int twipsOf(double t) { return static_cast<int>(std::lround(t)); }

// Where a value lies along the slide: 260 + (value - bottom) x 11240 / (top - bottom).
Checked<int> slidePlace(float numerator, float range)
{
    // With a bar of -170 to -70, a value of -140 gives 30 x 11240 / 100 = 3372, so the left edge
    // is 3632. Nothing holds the result at 260: a value below the bottom lands further left.
    const Checked<float> q = divide(numerator * static_cast<float>(kSlideSpanTwips), range);
    if (!q.ok())
        return {0, q.error};
    return {twipsOf(static_cast<double>(kSlideLeftTwips) + q.value), std::nullopt};
}

Checked<int> slidePlace(double numerator, double range)
{
    // divide() works in single precision, so the zero test is repeated here for doubles; 0 / 0 is
    // again Overflow.
    if (range == 0.0)
        return fail<int>(numerator == 0.0 ? Overflow : DivisionByZero);
    return {twipsOf(kSlideLeftTwips + numerator * kSlideSpanTwips / range), std::nullopt};
}

QString extremeText(float v) { return vb::Format(v, "##0.0"); }

} // namespace

// Both limits pass unchanged, and so does a NaN, since each comparison is false for it.
float displayLevel(float dbc) { return (dbc > -60.0f || dbc < -200.0f) ? -198.0f : dbc; }

bool carrierShown(float levelSet) { return levelSet > 15.0f; }

QString carrierText(float measuredDbm)
{
    if (measuredDbm > 50.0f || measuredDbm < 8.0f)
        return QStringLiteral("over");
    return vb::Format(measuredDbm, "#0.0");
}

QString analyzerCaption(short order, float freqMhz)
{
    // Str puts a space before a number that is not negative, which separates it from "IM"; CStr
    // below adds none.
    return "IM" + vb::Str(order) + " " + vb::Format(freqMhz, "####0.0") + "MHz";
}

QString fieldOrderCaption(short order) { return vb::CStr(order) + ":"; }

QString fieldFreqText(float freqMhz) { return vb::Format(freqMhz, "###0.0"); }

QString levelText(float level) { return vb::Format(level, "####0.0"); }

QString recordFreqText(float freqMhz) { return vb::Format(freqMhz, "####.0#"); }

QString recordLevelText(float level) { return vb::Format(level, "####.00"); }

// Rounding through the log's text keeps this number equal to the logged one: -123.456 becomes
// -123.46.
float historyLevel(float level) { return vb::CSng(vb::Val(recordLevelText(level))); }

QString otherUnitText(const QString& caption, float meanCarrierDbm, short unitDbm)
{
    if (caption.isEmpty())
        return QString();
    const float shown = vb::CSng(vb::Val(caption));
    // With a mean carrier of 43, a dBm caption of -80.0 gives -123.0, and a dBc caption of -123.0
    // gives -80.0.
    const float other = unitDbm == 1 ? shown - meanCarrierDbm : shown + meanCarrierDbm;
    return vb::Format(other, "####0.0 ");
}

bool alarmBeeps(short soundSet, short cmdUnsupported, int slot, float level, float threshold)
{
    return soundSet == 0 && cmdUnsupported == 1 && slot == 0 && level > threshold;
}

namespace {

// The extremes of one result: a new maximum (at or above the last) or minimum (below the last)
// gets its box text and place; `place` gives the left edge of a value in twips.
template <class Place>
Checked<ExtremesUpdate> extremes(float v, float& topMax, float& topMin, bool slideShowsUnit, Place place)
{
    ExtremesUpdate u;
    const auto mark = [&](float value) -> Checked<ExtremeMark> {
        const Checked<int> left = place(value);
        return {ExtremeMark{extremeText(value), left.value, value}, left.error};
    };
    if (v >= topMax) {
        // The caller's maximum changes before the place is computed, so it stays changed when the
        // place fails.
        topMax = v;
        const Checked<ExtremeMark> m = mark(v);
        if (!m.ok())
            return {u, m.error};
        u.max = m.value;
    }
    // Not an else: one value can be both the new maximum and the new minimum.
    if (v < topMin) {
        topMin = v;
        const Checked<ExtremeMark> m = mark(v);
        if (!m.ok())
            return {u, m.error};
        u.min = m.value;
    }
    if (slideShowsUnit)
        u.level = v;
    u.delta = extremeText(topMax - topMin);
    return {u, std::nullopt};
}

} // namespace

Checked<ExtremesUpdate> extremesDbc(float v, float& topMax, float& topMin, float barStart,
                                    float barStop, bool slideShowsDbc)
{
    return extremes(v, topMax, topMin, slideShowsDbc, [&](float value) -> Checked<int> {
        // Tested before the division, so an empty range fails only for a value below barStop.
        if (value >= barStop)
            return {kSlideTopTwips, std::nullopt};
        return slidePlace(value - barStart, barStop - barStart);
    });
}

Checked<ExtremesUpdate> extremesDbm(float d, float& topMax, float& topMin, double scaleMin,
                                    double scaleMax, float meanWanted, float barStop,
                                    bool slideShowsDbm)
{
    return extremes(d, topMax, topMin, slideShowsDbm, [&](float value) -> Checked<int> {
        if (!(meanWanted + barStop > value))
            return {kSlideTopTwips, std::nullopt};
        return slidePlace(static_cast<double>(value) - scaleMin, scaleMax - scaleMin);
    });
}

} // namespace engine
