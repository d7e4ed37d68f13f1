/*
 * Holds one trace as parallel x and y vectors and reports changes through the owner's callback.
 * Charted points are appended as they come or, once a chart window is set, thinned column by
 * column while old ones are dropped. Calls that swap or clear the whole data end in replaced().
 * The revision rises when held points may have been removed or rewritten, so a plain append leaves
 * it alone.
 */
#include "platform/ui/controls/CWPlot.h"

#include <algorithm>
#include <array>
#include <cmath>

void CWPlot::replaced()
{
    // The column's start is an index into the old data; left open, the next charted point could
    // cut the new data off there.
    m_column.open = false;
    ++m_revision;
    changed();
}

void CWPlot::ClearData()
{
    m_x.clear();
    m_y.clear();
    replaced();
}

void CWPlot::ChartXY(double x, double y)
{
    if (m_windowSpan > 0 && m_windowColumns > 0) {
        chartInWindow(x, y);
        return;
    }
    m_x.push_back(x);
    m_y.push_back(y);
    changed();
}

void CWPlot::setChartWindow(double span, int columns)
{
    // Repeating the same settings keeps the open column, so its points go on being merged.
    if (span == m_windowSpan && columns == m_windowColumns)
        return;
    m_windowSpan = span;
    m_windowColumns = columns;
    m_column.open = false;  // the open column was cut by the old width
}

void CWPlot::chartInWindow(double x, double y)
{
    const double width = m_windowSpan / m_windowColumns;
    // With span 100 and 50 columns the width is 2, so x = 5 falls in column 2; floor puts x = -1
    // in column -1, not 0.
    const long long index = static_cast<long long>(std::floor(x / width));
    const Sample s{x, y, ++m_seq};
    Column& c = m_column;
    if (!c.open || index != c.index || c.start > m_x.size()) {
        c = Column{true, index, m_x.size(), s, s, s, s};
        m_x.push_back(x);
        m_y.push_back(y);
        dropBefore(x - m_windowSpan - width);
    } else {
        if (y < c.low.y)
            c.low = s;
        if (y > c.high.y)
            c.high = s;
        c.last = s;
        // The column's points again: first, the extremes in the order they came, last.
        std::array<Sample, 4> kept{c.first, c.low, c.high, c.last};
        std::sort(kept.begin(), kept.end(), [](const Sample& a, const Sample& b) { return a.seq < b.seq; });
        m_x.resize(c.start);
        m_y.resize(c.start);
        for (size_t i = 0; i < kept.size(); ++i) {
            // One sample can fill several roles: for y = 3, 5, 7 it is first and low, then high
            // and last, so two points remain.
            if (i > 0 && kept[i].seq == kept[i - 1].seq)
                continue;
            m_x.push_back(kept[i].x);
            m_y.push_back(kept[i].y);
        }
    }
    // Points left or rewritten: the painter takes the data anew.
    ++m_revision;
    changed();
}

// Lets go of the points before x, all but the last of them (the line comes in from the left).
void CWPlot::dropBefore(double x)
{
    // The newest point is never below the limit, so n stays short of the open column's start and
    // the subtraction below cannot wrap.
    size_t n = 0;
    while (n + 1 < m_x.size() && m_x[n + 1] < x)
        ++n;
    if (n == 0)
        return;
    m_x.erase(m_x.begin(), m_x.begin() + long(n));
    m_y.erase(m_y.begin(), m_y.begin() + long(n));
    m_column.start -= n;
}

void CWPlot::PlotXvsY(double x, double y)
{
    m_x.assign(1, x);
    m_y.assign(1, y);
    replaced();
}

void CWPlot::PlotXvsY(std::span<const double> x, std::span<const double> y)
{
    const size_t n = std::min(x.size(), y.size());
    m_x.assign(x.begin(), x.begin() + long(n));
    m_y.assign(y.begin(), y.begin() + long(n));
    replaced();
}

void CWPlot::PlotXvsY(std::span<const float> x, std::span<const float> y)
{
    const size_t n = std::min(x.size(), y.size());
    m_x.assign(x.begin(), x.begin() + long(n));
    m_y.assign(y.begin(), y.begin() + long(n));
    replaced();
}

void CWPlot::PlotY(std::span<const double> y, double xFirst, double xInc)
{
    m_x.resize(y.size());
    // Multiplying rather than adding xInc repeatedly keeps rounding errors from piling up.
    for (size_t i = 0; i < y.size(); ++i)
        m_x[i] = xFirst + double(i) * xInc;
    m_y.assign(y.begin(), y.end());
    replaced();
}

void CWPlot::PlotY(std::span<const float> y, double xFirst, double xInc)
{
    m_x.resize(y.size());
    for (size_t i = 0; i < y.size(); ++i)
        m_x[i] = xFirst + double(i) * xInc;
    m_y.assign(y.begin(), y.end());
    replaced();
}

void CWPlot::setLineStyle(int s)
{
    m_lineStyle = s;
    changed();
}

void CWPlot::setPointStyle(int s)
{
    m_pointStyle = s;
    changed();
}

void CWPlot::setLineColor(const QColor& c)
{
    m_lineColor = c;
    changed();
}

void CWPlot::setPointColor(const QColor& c)
{
    m_pointColor = c;
    changed();
}

void CWPlot::setYAxis(int axis)
{
    // Any number but 3 selects the left axis.
    m_yAxis = (axis == 3) ? 3 : 2;
    changed();
}
