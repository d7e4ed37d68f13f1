#include "platform/ui/controls/CWPlot.h"

#include <algorithm>

void CWPlot::replaced()
{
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
    m_x.push_back(x);
    m_y.push_back(y);
    changed();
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
    m_yAxis = (axis == 3) ? 3 : 2;
    changed();
}
