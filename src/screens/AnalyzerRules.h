#pragma once
// The analyzer screen's rules as plain values: the views and their result rows, the IM-order
// list entries, the marker cut, the time window and level clamp of the time plot, the axis
// ranges of the units and the zoom, the min/max texts and places, the sweep-cursor read-out and
// the list-click state machine. The screen puts these into its controls.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace analyzer {

// ---- Views ----
// Result row (0 to 3, top to bottom) of each result frame 0..7 in view 0, 1 or 2; nullopt when
// the frame is not shown in that view. View 0 shows frames 0, 1 (band 1) over 4, 5 (band 2); a
// single-band view its band's four frames.
std::optional<int> frameRow(int view, int frame);
// The view a request gives: on a plan without a second receive band every request is view 1;
// otherwise 0, 1, 2 as asked and nullopt (nothing changes) for any other value.
std::optional<short> effectiveView(short requested, short dualRx);
// The view a double click on a result graph of band 1 or 2 asks for: its band alone from the
// two-band view (the graph at half height), the two-band view otherwise.
short doubleClickView(int band, bool halfHeight);

// ---- IM-order lists ----
// "IM " and the order with a blank in front ("IM  3").
QString orderEntry(int order);
// A list's order entries after "ALL": `count` orders rising by 2 from the lowest order found,
// `first`. None when `first` names no IM order (0: the calculation found none in the band), so
// that no list offers an order 0 to measure.
QStringList orderEntries(short first, short count);
// The order a list text names: the leading number after the first blank of the trimmed text
// (of the whole text when it has none), rounded; 0 when there is none. "ALL" gives 0.
short orderOfEntry(const QString& text);
// The entry to select after a rebuild: the remembered index when the list holds it, else 0
// ("ALL", which a rebuilt list always holds).
int settledIndex(int remembered, int listCount);

// ---- Levels ----
inline constexpr float kNoLevel = -198.0f;
// The level drawn for a marker of band 1 (cut above -60.0) or band 2 (cut above -40.0), in the
// shown unit.
float markerLevel(int band, float shown);
// The level the time plot draws for a slot in "ALL" (outside -200.0..-60.0 dBc -> -198.0) or
// for the single chosen order (as it is).
float timeLevel(bool all, float dbc);
// A dBc level in the shown unit.
float shownLevel(float dbc, short unitDbm, float meanCarrierDbm);
// The x window of the time graph for a point at t: t - axis to t once t passes the axis length,
// else nullopt (the axis is left alone).
std::optional<std::pair<double, double>> timeWindow(double t, int axisSeconds);

// ---- Units and axes ----
struct YRange {
    double min = 0;
    double max = 0;
};
// Frequency and time graphs for the unit and the zoom.
YRange resultRange(short unitDbm, bool zoomed);
// The sweep graph for the unit.
YRange sweepRange(short unitDbm);
// "dBc" or "dBm".
QString unitName(short unitDbm);

// ---- Min/max annotations ----
// A slot's running extremes: engine::trackSlot (engine/MeasureReply.h).
// "Min : -120.3dBc  Max : -101.7dBc" from the dBc trackers, in the shown unit.
QString minMaxText(float minDbc, float maxDbc, short unitDbm, float meanCarrierDbm);
// Caption y of slot i (1 to 4) under the y maximum.
inline double minMaxY(double yMax, int slot) { return yMax - 1 - 10.0 * slot; }
// Caption x on a frequency graph (1 MHz in) or a time graph (0.5 s in).
inline double minMaxX(double xMax, bool timeGraph) { return xMax - (timeGraph ? 0.5 : 1.0); }

// ---- Sweep graph cursors ----
// The read-out of peak cursor 1 or 2 at (x MHz, y in the shown unit).
QString peakCursorText(double x, double y, short unitDbm, float meanCarrierDbm);
// The read-out's place: 97 % across the sweep range, y -70 (cursor 1) or -90 (cursor 2).
std::pair<double, double> peakCursorPlace(int cursor, double rangeA, double rangeB);
// The reference level text a dragged cursor gives ("###0.0").
QString refText(double y);

// ---- List click ----
enum class Mode { Frequency, Time, Sweep };
struct ListClickIn {
    Mode mode = Mode::Frequency;
    bool rfOn = false;
    short listNew = 0;  // Im_List_New
    int index = -1;     // the list's index after the click
    short imSel = 0;    // Im_Sel before
};
struct ListClickOut {
    bool freqCleared = false;   // frequency graph cleared, its x axis set, markers drawn
    short markerArg = 0;        // Show_IM_Markers' placeholder flag (when freqCleared)
    bool selectAll = false;     // entry 0 selected (which clicks once more)
    int timeRestarts = 0;       // restarts of the time graph in this click (nested ones apart)
    short imSel = 0;            // Im_Sel after
    short listNew = 0;          // Im_List_New after
};
ListClickOut listClick(const ListClickIn& in);

} // namespace analyzer
