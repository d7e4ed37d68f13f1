#pragma once
// What the result display shows for a measured level, as texts and numbers: the display clamp,
// the read-out and record formats, the carrier read-out, the PIM alarm condition and the main
// field screen's extremes with their places along the level slide. The screens only put these
// into their controls.
#include "engine/RunError.h"

#include <QString>
#include <optional>

namespace engine {

// A level above -60.0 or below -200.0 dBc is shown, recorded and logged as -198.0.
float displayLevel(float dbc);

// Carrier read-out of a carrier sent above 15.0 dBm: "over" outside 8.0..50.0 dBm, else "#0.0".
bool carrierShown(float levelSet);
QString carrierText(float measuredDbm);
inline const QString kCarrierOff = QStringLiteral("OFF");

// Texts of one result.
QString analyzerCaption(short order, float freqMhz);  // "IM 3 1950.0MHz"
QString fieldOrderCaption(short order);               // "3:"
QString fieldFreqText(float freqMhz);                 // "###0.0"
QString levelText(float level);                       // "####0.0"
QString recordFreqText(float freqMhz);                // "####.0#" (history and log)
QString recordLevelText(float level);                 // "####.00" (log)
float historyLevel(float level);                      // the level rounded to two decimals
inline const QString kNoDetect = QStringLiteral("No Detect");
inline const QString kNoLevel = QStringLiteral("_ _ _._");

// The analyzer screen's second read-out: the caption's number in the other unit ("####0.0 "),
// empty for an empty caption. unitDbm 1: the caption shows dBm, the other is dBc.
QString otherUnitText(const QString& caption, float meanCarrierDbm, short unitDbm);

// The PC alarm beep: sound on, the unit without its own alarm, the first order, level above the
// threshold (equal does not beep).
bool alarmBeeps(short soundSet, short cmdUnsupported, int slot, float level, float threshold);

// One mark of the level slide: the box text ("##0.0"), its left edge in twips, the pointer value.
struct ExtremeMark {
    QString text;
    int leftTwips = 0;
    float value = 0;
};
// What one result changes on the main field screen.
struct ExtremesUpdate {
    std::optional<ExtremeMark> max;   // txt_max and pointer 4
    std::optional<ExtremeMark> min;   // txt_min and pointer 5
    std::optional<float> level;       // pointer 1 (only when the slide shows this unit)
    QString delta;                    // txt_Delta: maximum - minimum ("##0.0")
};
// The range of the slide in twips: the bottom maps to 260, the top to 11500.
constexpr int kSlideLeftTwips = 260;
constexpr int kSlideSpanTwips = 11240;
constexpr int kSlideTopTwips = 11500;
// The box's place when RF goes on: the left edge.
constexpr int kSlideResetTwips = 240;

// dBc extremes (Top_Unit_dBm 0) of level v against the bar range barStart..barStop; updates
// topMax / topMin. Division by zero for an empty bar range.
Checked<ExtremesUpdate> extremesDbc(float v, float& topMax, float& topMin, float barStart,
                                    float barStop, bool slideShowsDbc);
// dBm extremes (Top_Unit_dBm 1) of d = mean carrier + level against the slide's scale; a value
// at or above meanWanted + barStop goes to the top.
Checked<ExtremesUpdate> extremesDbm(float d, float& topMax, float& topMin, double scaleMin,
                                    double scaleMax, float meanWanted, float barStop,
                                    bool slideShowsDbm);

} // namespace engine
