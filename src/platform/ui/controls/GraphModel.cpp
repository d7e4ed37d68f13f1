/*
 * Owns a graph's axes, plots, cursors and annotations and funnels their change callbacks through
 * touched() into onChanged. The axes exist from construction; the rest are created when Plots(),
 * Cursors() or Annotations() is asked for a number not yet there, while plot(), cursor() and
 * annotation() only look up.
 */
#include "platform/ui/controls/GraphModel.h"

GraphModel::GraphModel()
{
    for (int i = 0; i < 3; ++i)
        m_axes.push_back(std::make_unique<CWAxis>([this] { touched(); }));
    // The second y axis is shown only by graphs that use it.
    m_axes[2]->setVisible(false);
}

CWAxis& GraphModel::Axes(int n) { return *m_axes[size_t((n >= 1 && n <= 3) ? n - 1 : 0)]; }

const CWAxis& GraphModel::axis(int n) const
{
    return *m_axes[size_t((n >= 1 && n <= 3) ? n - 1 : 0)];
}

CWPlot& GraphModel::Plots(int n)
{
    if (n < 1)
        n = 1;
    // Gaps are filled too: asking for plot 4 when one exists adds 2, 3 and 4. The vector holds
    // pointers, so references handed out earlier survive its growth.
    while (int(m_plots.size()) < n) {
        m_plots.push_back(std::make_unique<CWPlot>([this] { touched(); }));
        m_plots.back()->setChartWindow(m_chartSpan, m_chartColumns);
    }
    return *m_plots[size_t(n - 1)];
}

CWCursor& GraphModel::Cursors(int n)
{
    if (n < 1)
        n = 1;
    // The cursor's plot lookup yields nullptr for a missing number instead of adding a plot.
    while (int(m_cursors.size()) < n)
        m_cursors.push_back(std::make_unique<CWCursor>([this] { touched(); },
                                                       [this](int p) { return plot(p); }));
    return *m_cursors[size_t(n - 1)];
}

CWAnnotation& GraphModel::Annotations(int n)
{
    if (n < 1)
        n = 1;
    while (int(m_annotations.size()) < n)
        m_annotations.push_back(std::make_unique<CWAnnotation>([this] { touched(); }));
    return *m_annotations[size_t(n - 1)];
}

const CWPlot* GraphModel::plot(int n) const
{
    return (n >= 1 && n <= PlotCount()) ? m_plots[size_t(n - 1)].get() : nullptr;
}

const CWCursor* GraphModel::cursor(int n) const
{
    return (n >= 1 && n <= CursorCount()) ? m_cursors[size_t(n - 1)].get() : nullptr;
}

const CWAnnotation* GraphModel::annotation(int n) const
{
    return (n >= 1 && n <= AnnotationCount()) ? m_annotations[size_t(n - 1)].get() : nullptr;
}

void GraphModel::ClearData()
{
    for (auto& p : m_plots)
        p->ClearData();
}

void GraphModel::ChartXY(double x, std::span<const double> ys)
{
    // Each point notifies separately: a row of three values calls onChanged three times.
    for (size_t i = 0; i < ys.size(); ++i)
        Plots(int(i) + 1).ChartXY(x, ys[i]);
}

void GraphModel::setChartWindow(double span, int columns)
{
    m_chartSpan = span;
    m_chartColumns = columns;
    for (auto& p : m_plots)
        p->setChartWindow(span, columns);
}

void GraphModel::setBackColor(const QColor& c)
{
    m_backColor = c;
    touched();
}
