#pragma once
// What a CWGraph shows, as plain data in data units: three axes (1 = x, 2 = y left, 3 = y
// right), plots, cursors and annotations, numbered from 1, and the background colour. It knows
// nothing of pixels; the graph widget draws it and tells it nothing back except the operator's
// cursor drags. Every change calls onChanged (the widget schedules a redraw).
#include "platform/ui/controls/CWAnnotation.h"
#include "platform/ui/controls/CWAxis.h"
#include "platform/ui/controls/CWCursor.h"
#include "platform/ui/controls/CWPlot.h"

#include <QColor>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class GraphModel {
public:
    GraphModel();
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    // Axis n (1 to 3; another number gives axis 1).
    CWAxis& Axes(int n);
    const CWAxis& axis(int n) const;
    // Plot, cursor, annotation n, counted from 1; asking for one beyond the last adds it.
    CWPlot& Plots(int n);
    CWCursor& Cursors(int n);
    CWAnnotation& Annotations(int n);
    int PlotCount() const { return int(m_plots.size()); }
    int CursorCount() const { return int(m_cursors.size()); }
    int AnnotationCount() const { return int(m_annotations.size()); }
    // Existing elements only (nullptr when there is no such element).
    const CWPlot* plot(int n) const;
    const CWCursor* cursor(int n) const;
    const CWAnnotation* annotation(int n) const;

    // Removes the data of every plot.
    void ClearData();
    // Appends one row to the chart: the point (x, ys[i]) to plot i + 1.
    void ChartXY(double x, std::span<const double> ys);
    // The chart window of every plot, those added later included (CWPlot::setChartWindow).
    void setChartWindow(double span, int columns);

    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);

    std::function<void()> onChanged;

private:
    void touched()
    {
        if (onChanged)
            onChanged();
    }
    std::vector<std::unique_ptr<CWAxis>> m_axes;
    std::vector<std::unique_ptr<CWPlot>> m_plots;
    std::vector<std::unique_ptr<CWCursor>> m_cursors;
    std::vector<std::unique_ptr<CWAnnotation>> m_annotations;
    QColor m_backColor{0, 0, 0};
    double m_chartSpan = 0;
    int m_chartColumns = 0;
};
