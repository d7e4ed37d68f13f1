/*
 * Works out the cursor's position at each read: the stored m_x and m_y when it is free, or the
 * nearest point of its plot, found through m_plots, when it is snapped. Snapping leaves the stored
 * pair as it was, so a freed cursor reads it again.
 */
#include "platform/ui/controls/CWCursor.h"

#include "platform/ui/controls/CWPlot.h"

#include <cmath>

long CWCursor::snappedIndex() const
{
    if (m_snapPlot < 1 || !m_plots)
        return -1;
    const CWPlot* p = m_plots(m_snapPlot);
    if (!p || p->PointCount() == 0)
        return -1;
    const auto& xs = p->xData();
    long best = 0;
    double bestDist = std::abs(xs[0] - m_x);
    for (size_t i = 1; i < xs.size(); ++i) {
        const double d = std::abs(xs[i] - m_x);
        // The strict comparison keeps the first of two equally near points: with x values 1 and 3
        // and m_x at 2, index 0 stays.
        if (d < bestDist) {
            bestDist = d;
            best = long(i);
        }
    }
    return best;
}

double CWCursor::XPosition() const
{
    const long i = snappedIndex();
    return i < 0 ? m_x : m_plots(m_snapPlot)->xData()[size_t(i)];
}

double CWCursor::YPosition() const
{
    const long i = snappedIndex();
    return i < 0 ? m_y : m_plots(m_snapPlot)->yData()[size_t(i)];
}

void CWCursor::SetPosition(double x, double y)
{
    m_x = x;
    m_y = y;
    changed();
}

void CWCursor::setXPosition(double x)
{
    m_x = x;
    changed();
}

void CWCursor::setYPosition(double y)
{
    m_y = y;
    changed();
}

void CWCursor::setVisible(bool on)
{
    m_visible = on;
    changed();
}

void CWCursor::setStyle(Style s)
{
    m_style = s;
    changed();
}

void CWCursor::setColor(const QColor& c)
{
    m_color = c;
    changed();
}

void CWCursor::setSnapPlot(int plot)
{
    m_snapPlot = plot < 0 ? 0 : plot;
    changed();
}

int CWCursor::YAxis() const
{
    if (m_snapPlot > 0 && m_plots) {
        // When the lookup finds no such plot, the cursor's own axis applies.
        if (const CWPlot* p = m_plots(m_snapPlot))
            return p->YAxis();
    }
    return m_yAxis;
}

void CWCursor::setYAxis(int axis)
{
    m_yAxis = (axis == 3) ? 3 : 2;
    changed();
}
