#pragma once
// The main field screen's level bar below the big read-out: its scale in dBc or dBm and the
// places of the run's maximum and minimum texts along it (twips).
namespace levelbar {

// Left edge of a marker text at the bar's low end, and where a value at or above the high end
// sits.
constexpr int kLowLeft = 260;
constexpr int kHighLeft = 11500;
// Where the texts stand before a run (at activation and RF on).
constexpr int kStartLeft = 260;

struct Scale {
    float low;
    float high;
};

// The mean of the two wanted carrier levels, as a Single.
float meanLevel(float level1, float level2);

// The bar's scale: Bar_Start..Bar_Stop in dBc; in dBm both ends moved by the mean carrier level.
Scale scale(bool dBm, float level1, float level2, float barStart, float barStop);

// Left edge of the text of value v: 260 + 11240 x (v - low) / (high - low) below the high end,
// 11500 at or above it. A value below the low end stays at the low end, and a scale without
// span (high at or below low) puts every value there too.
int markerLeft(float v, const Scale& s);

} // namespace levelbar
