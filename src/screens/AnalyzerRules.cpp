/*
 * Computes what the analyzer screen shows from plain arguments and keeps no state between calls.
 * Conversions between dBc and dBm add or subtract the mean carrier level. A list click takes the
 * selection state in and returns the next one, which the caller has to store for the following
 * click.
 */
#include "screens/AnalyzerRules.h"

#include "platform/VbNum.h"

namespace analyzer {

std::optional<int> frameRow(int view, int frame)
{
    // Rows per frame 0..7; -1 = below the visible area.
    static constexpr int kRows[3][8] = {
        {0, 1, -1, -1, 2, 3, -1, -1},
        {0, 1, 2, 3, -1, -1, -1, -1},
        {-1, -1, -1, -1, 0, 1, 2, 3},
    };
    // The bounds are tested before the table is read. View 0, frame 4 gives row 2; view 0, frame 2
    // holds -1 and gives nullopt.
    if (view < 0 || view > 2 || frame < 0 || frame > 7 || kRows[view][frame] < 0)
        return std::nullopt;
    return kRows[view][frame];
}

std::optional<short> effectiveView(short requested, short dualRx)
{
    // Tested before the range, so even a request of 7 gives view 1 here.
    if (dualRx == 0)
        return short(1);
    if (requested < 0 || requested > 2)
        return std::nullopt;
    return requested;
}

short doubleClickView(int band, bool halfHeight)
{
    if (!halfHeight)
        return 0;
    return band == 2 ? 2 : 1;
}

QString orderEntry(int order) { return QStringLiteral("IM ") + vb::Str(order); }

QStringList orderEntries(short first, short count)
{
    QStringList entries;
    if (first < 3)
        return entries;
    // First 3 and count 3 give the orders 3, 5 and 7; a count of 0 or less gives an empty list.
    for (short k = 0; k < count; ++k)
        entries << orderEntry(first + 2 * k);
    return entries;
}

short orderOfEntry(const QString& text)
{
    const QString entry = vb::Trim(text);
    const int blank = entry.indexOf(' ');
    // For "IM  3" this leaves " 3", the second blank being part of the number's own text. A number
    // too large for either conversion ends as 0, like a text without one.
    const QString number = blank < 0 ? entry : entry.mid(blank + 1);
    bool overflow = false;
    const double v = vb::Val(number, &overflow);
    if (overflow)
        return 0;
    return vb::CInt(v).value_or(0);
}

int settledIndex(int remembered, int listCount)
{
    return remembered >= 0 && remembered < listCount ? remembered : 0;
}

float markerLevel(int band, float shown)
{
    // The cut itself is still drawn: in band 2, -40.0 stays and -39.9 becomes kNoLevel.
    const float cut = band == 2 ? -40.0f : -60.0f;
    return shown > cut ? kNoLevel : shown;
}

float timeLevel(bool all, float dbc)
{
    if (all && (dbc > -60.0f || dbc < -200.0f))
        return kNoLevel;
    return dbc;
}

float shownLevel(float dbc, short unitDbm, float meanCarrierDbm)
{
    return unitDbm == 1 ? dbc + meanCarrierDbm : dbc;
}

std::optional<std::pair<double, double>> timeWindow(double t, int axisSeconds)
{
    // With a 60 s axis, t = 75 gives 15 to 75, while t = 60 still leaves the axis alone.
    if (t > axisSeconds)
        return std::make_pair(t - axisSeconds, t);
    return std::nullopt;
}

YRange resultRange(short unitDbm, bool zoomed)
{
    // Zoom raises only the upper end, by 40; the lower end depends on the unit alone.
    if (unitDbm != 0)
        return {-160, zoomed ? -20.0 : -60.0};
    return {-200, zoomed ? -60.0 : -100.0};
}

YRange sweepRange(short unitDbm)
{
    return unitDbm != 0 ? YRange{-160, -20} : YRange{-200, -60};
}

QString unitName(short unitDbm) { return unitDbm != 0 ? QStringLiteral("dBm") : QStringLiteral("dBc"); }

QString minMaxText(float minDbc, float maxDbc, short unitDbm, float meanCarrierDbm)
{
    // The flag is reduced to 1 or 0 so that the unit printed matches the conversion below, which
    // tests for exactly 1.
    const QString unit = unitName(unitDbm == 1 ? 1 : 0);
    const float lo = unitDbm == 1 ? meanCarrierDbm + minDbc : minDbc;
    const float hi = unitDbm == 1 ? meanCarrierDbm + maxDbc : maxDbc;
    return QStringLiteral("Min : ") + vb::Format(lo, "##.0") + unit + QStringLiteral("  Max : ") +
           vb::Format(hi, "##.0") + unit;
}

QString peakCursorText(double x, double y, short unitDbm, float meanCarrierDbm)
{
    const QString f = QStringLiteral("###0.0");
    // With a mean carrier of 43 dBm, y = -120 reads "-120.0 dBc (-77.0 dBm)".
    if (unitDbm == 0)
        return vb::Format(x, f) + " MHz, " + vb::Format(y, f) + " dBc " + "(" +
               vb::Format(double(meanCarrierDbm) + y, f) + " dBm" + ")";
    return vb::Format(x, f) + " MHz, " + vb::Format(y, f) + " dBm " + "(" +
           vb::Format(y - double(meanCarrierDbm), f) + " dBc" + ")";
}

std::pair<double, double> peakCursorPlace(int cursor, double rangeA, double rangeB)
{
    return {rangeA + 0.97 * (rangeB - rangeA), cursor == 1 ? -70.0 : -90.0};
}

QString refText(double y) { return vb::Format(y, "###0.0"); }

ListClickOut listClick(const ListClickIn& in)
{
    ListClickOut out;
    out.imSel = in.imSel;
    out.listNew = in.listNew;
    switch (in.mode) {
    case Mode::Frequency:
        out.freqCleared = true;
        out.markerArg = in.rfOn ? 0 : 1;
        break;
    case Mode::Time:
        // A click on entry 3 with listNew 1 returns selectAll, listNew 0 and the old imSel. The
        // caller must store listNew before selecting entry 0, or the nested click lands in this
        // branch again.
        if (in.listNew == 1 && in.index >= 0) {
            // Back to "ALL" and one restart; the choice is not remembered.
            out.selectAll = in.index != 0;
            out.listNew = 0;
            out.timeRestarts = 1;
            return out;
        }
        if (!in.rfOn)
            out.timeRestarts = 1;
        break;
    case Mode::Sweep:
        return out;
    }
    // An index of -1 means no entry is selected, so the earlier choice stands.
    if (in.index >= 0)
        out.imSel = static_cast<short>(in.index);
    return out;
}

} // namespace analyzer
