#pragma once
// The measurement graph: axes, plots, cursors and annotations held in data
// units by a GraphModel, drawn by a QCustomPlot. Changes are gathered and drawn at most once per
// display slot of kMinRedrawMs on the program clock, so a measurement loop that adds points fast
// does not spend its time painting: a repaint on the screen shows the last drawing, and only a
// picture taken of the graph (grab) draws the pending changes at once. A graph that is not
// shown is not drawn at its slots: its changes wait until it is shown (or a picture is taken).
//
// Operator events: CursorMove(index, x, y, tracking) and CursorMoved(index) while a cursor is
// dragged (tracking false once at the release), Click, DoubleClick, MouseMove(button, shift,
// x, y) with x, y in pixels of the graph. Cursors moved by code raise nothing.
#include "platform/ui/controls/GraphModel.h"
#include "platform/ui/controls/VbControl.h"

#include "platform/Clock.h"

#include <QWidget>
#include <functional>
#include <span>

class GraphView;
class QMouseEvent;

class CWGraph : public VbControl<QWidget> {
    Q_OBJECT
public:
    static constexpr int kMinRedrawMs = 40;  // 25 drawings a second at most

    explicit CWGraph(QWidget* parent = nullptr);
    ~CWGraph() override;

    CWAxis& Axes(int n) { return m_model.Axes(n); }
    CWPlot& Plots(int n) { return m_model.Plots(n); }
    CWCursor& Cursors(int n) { return m_model.Cursors(n); }
    CWAnnotation& Annotations(int n) { return m_model.Annotations(n); }
    int PlotCount() const { return m_model.PlotCount(); }
    int CursorCount() const { return m_model.CursorCount(); }
    int AnnotationCount() const { return m_model.AnnotationCount(); }

    // Removes the data of every plot.
    void ClearData() { m_model.ClearData(); }
    // Appends one chart row: the point (x, ys[i]) to plot i + 1.
    void ChartXY(double x, std::span<const double> ys) { m_model.ChartXY(x, ys); }

    // A scrolling chart (the time graphs): charting keeps what an x axis `span` wide can show at
    // the graph's width in pixels (CWPlot::setChartWindow); 0 keeps every point.
    void setChartSpan(double span);

    // Background of the graph and its plot area.
    QColor BackColor() const { return m_model.BackColor(); }
    void setBackColor(const QColor& c) { m_model.setBackColor(c); }

    GraphModel& model() { return m_model; }
    const GraphModel& model() const { return m_model; }

    // Draws what changed now instead of at the next redraw slot (before a picture is taken).
    void Refresh();
    // Number of times the graph was drawn anew (for diagnostics and tests).
    int redrawCount() const { return m_redraws; }
    // Pixel position of a data point (axis 1 and y axis 2 or 3), after pending changes.
    QPointF pixelOf(double x, double y, int yAxis = 2);

    std::function<void(int index, double x, double y, bool tracking)> onCursorMove;
    std::function<void(int index)> onCursorMoved;
    std::function<void()> onClick;
    // A click does something: onClick is set or Click is connected.
    bool actsOnClick() const;
    // A place of the plot (in this widget's pixels) where a touch is a click: no draggable cursor
    // within reach, the middle when it is free.
    QPoint clickPoint();
    std::function<void()> onDoubleClick;
    std::function<void(int button, int shift, double x, double y)> onMouseMove;

signals:
    void CursorMove(int index, double x, double y, bool tracking);
    void CursorMoved(int index);
    void Click();
    void DoubleClick();
    void MouseMove(int button, int shift, double x, double y);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void changed();
    void slotDue();
    void redrawIfDirty();
    void painting(bool onScreen);
    int cursorAt(const QPointF& px);
    void dragTo(int index, const QPointF& px);
    void fireCursorMove(int index, bool tracking);
    void pressed(QMouseEvent* e);
    void moved(QMouseEvent* e);
    void released(QMouseEvent* e);
    void doubleClicked(QMouseEvent* e);

    GraphModel m_model;
    GraphView* m_view = nullptr;
    PTimer m_redrawTimer;
    qint64 m_redrawnAt = 0;  // program clock, ms
    double m_chartSpan = 0;
    bool m_dirty = true;
    int m_redraws = 0;
    int m_dragCursor = 0;
    bool m_pressed = false;
    bool m_afterDoubleClick = false;
};
