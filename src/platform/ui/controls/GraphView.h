#pragma once
// The painter of a CWGraph: a QCustomPlot that shows a GraphModel. sync() brings the plot in
// line with the model (new points of a plot that only grew are appended, anything else is set
// anew); it holds no data of its own that the program could read back.
#include <QPointF>
#include <functional>
#include <qcustomplot.h>
#include <vector>

class GraphModel;

class GraphView : public QCustomPlot {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);

    void sync(const GraphModel& m);

    // Pixel position of a data point, and the data point under a pixel, on axis 1 and the
    // given y axis (2 or 3).
    QPointF toPixel(double x, double y, int yAxis) const;
    QPointF toData(const QPointF& px, int yAxis) const;
    QRect plotArea() const;

    // Hooks of the owning graph widget. beforePaint learns whether the paint goes to the screen
    // (the window's backing store) or into a picture taken of the graph.
    std::function<void(bool onScreen)> beforePaint;
    std::function<void(QMouseEvent*)> pressed, moved, released, doubleClicked;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    struct PlotState {
        QCPCurve* curve = nullptr;
        quint64 revision = ~quint64(0);
        size_t count = 0;
    };
    struct CursorItems {
        QCPItemStraightLine* line = nullptr;
        QCPItemTracer* tracer = nullptr;
    };
    QCPAxis* yAxisFor(int axis) const;
    void syncAxis(QCPAxis* a, const class CWAxis& src);
    void syncPlot(PlotState& st, const class CWPlot& p);
    std::vector<PlotState> m_plots;
    std::vector<CursorItems> m_cursors;
    std::vector<QCPItemText*> m_texts;
};
