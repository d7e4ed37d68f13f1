#pragma once
// One plot (trace) of a CWGraph: its points in data units, in the order they were given (a
// plot may run back and forth in x), and how it is drawn: LineStyle 1 = line, 0 = none;
// PointStyle 10 = a marker at each point, 0 = none (any other non-zero value draws the marker).
//
// A chart window (setChartWindow) bounds what charting keeps: a trace charted for hours holds
// what its axis can show, not every point of the run.
#include <QColor>
#include <functional>
#include <span>
#include <vector>

class CWPlot {
public:
    explicit CWPlot(std::function<void()> changed) : m_changed(std::move(changed)) {}

    // Data.
    void ClearData();
    // Appends one point after the existing ones (within the chart window, if one is set).
    void ChartXY(double x, double y);
    // Charting keeps what an x axis `span` wide, drawn `columns` pixels wide, can show of a
    // trace whose x grows: the points more than one span before the newest go, and the points
    // that fall within one column's width are kept as that column's first, lowest, highest and
    // last point, in the order they came (what a pixel column of the line shows). A span or
    // column count of 0 keeps every point. The data held now stays as it is.
    void setChartWindow(double span, int columns);
    // Replaces the data by one point, or by the pairs (x[i], y[i]) (as many as the shorter has).
    void PlotXvsY(double x, double y);
    void PlotXvsY(std::span<const double> x, std::span<const double> y);
    void PlotXvsY(std::span<const float> x, std::span<const float> y);
    // Replaces the data by y[i] at x = xFirst + i * xInc.
    void PlotY(std::span<const double> y, double xFirst = 0, double xInc = 1);
    void PlotY(std::span<const float> y, double xFirst = 0, double xInc = 1);

    int PointCount() const { return int(m_x.size()); }
    const std::vector<double>& xData() const { return m_x; }
    const std::vector<double>& yData() const { return m_y; }

    // Appearance.
    int LineStyle() const { return m_lineStyle; }
    void setLineStyle(int s);
    int PointStyle() const { return m_pointStyle; }
    void setPointStyle(int s);
    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor& c);
    QColor PointColor() const { return m_pointColor; }
    void setPointColor(const QColor& c);
    // The y axis the plot is drawn on: 2 (left, the default) or 3 (right).
    int YAxis() const { return m_yAxis; }
    void setYAxis(int axis);

    // Counts replacements and clears, so a painter can tell an append from new data.
    quint64 revision() const { return m_revision; }

private:
    struct Sample {
        double x = 0, y = 0;
        quint64 seq = 0;  // order of arrival
    };
    // The open column of the chart window: where its points start in the data, and its four.
    struct Column {
        bool open = false;
        long long index = 0;
        size_t start = 0;
        Sample first, low, high, last;
    };
    void chartInWindow(double x, double y);
    void dropBefore(double x);
    void replaced();
    void changed()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
    std::vector<double> m_x, m_y;
    quint64 m_revision = 0;
    double m_windowSpan = 0;
    int m_windowColumns = 0;
    Column m_column;
    quint64 m_seq = 0;
    int m_lineStyle = 1;
    int m_pointStyle = 0;
    QColor m_lineColor{128, 255, 128};
    QColor m_pointColor{176, 176, 176};
    int m_yAxis = 2;
};
