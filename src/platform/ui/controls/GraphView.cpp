/*
 * Copies the state of a GraphModel into QCustomPlot objects: sync() sets the backgrounds and the
 * three axes, then the curves, cursors and annotation texts. These objects are made when first
 * needed and matched to the model by position, so slot i - 1 shows the model's item i. syncPlot()
 * remembers the revision and point count it last copied, to tell growth from change. sync() only
 * updates the objects and asks for no replot itself. Painting and mouse events are offered to the
 * hooks that the owner installs.
 */
#include "platform/ui/controls/GraphView.h"

#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/GraphModel.h"

#include <QBackingStore>

namespace {

constexpr int kLineWidth = 1;

// Puts the ends in order and widens an empty span, which an axis could not scale. (10, 0) gives 0
// to 10 and (5, 5) gives 5 to 6. The tolerance grows with the lower end: at 1e6 a span of up to
// 1e-6 counts as empty.
QCPRange rangeOf(double a, double b)
{
    double lo = qMin(a, b), hi = qMax(a, b);
    if (!(hi - lo > 1e-12 * qMax(1.0, qAbs(lo))))
        hi = lo + 1;
    return QCPRange(lo, hi);
}

} // namespace

GraphView::GraphView(QWidget* parent) : QCustomPlot(parent)
{
    // No interactions: QCustomPlot must not drag, zoom or select by itself, since the mouse
    // belongs to the hooks.
    setInteractions(QCP::Interactions());
    // Without tracking Qt reports moves only while a button is held.
    setMouseTracking(true);
    setPlottingHint(QCP::phCacheLabels, true);
    // One drawing buffer for every layer: the overlay layer (for selection frames, never used
    // here) would cost a buffer of its own, cleared and painted at every drawing.
    if (QCPLayer* overlay = layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    const QFont ticks = controlstyle::controlFont(10);
    const QFont labels = controlstyle::controlFont(11, true);
    for (QCPAxis* a : {xAxis, yAxis, yAxis2}) {
        a->setTickLabelFont(ticks);
        a->setLabelFont(labels);
    }
    yAxis2->setVisible(false);
    xAxis2->setVisible(false);
}

// Axis 3 is the right-hand axis; any other number falls back to the left one.
QCPAxis* GraphView::yAxisFor(int axis) const { return axis == 3 ? yAxis2 : yAxis; }

// Uses the ranges the axes have now, so the result holds only until the next sync() or layout
// change that alters them.
QPointF GraphView::toPixel(double x, double y, int axis) const
{
    return QPointF(xAxis->coordToPixel(x), yAxisFor(axis)->coordToPixel(y));
}

QPointF GraphView::toData(const QPointF& px, int axis) const
{
    return QPointF(xAxis->pixelToCoord(px.x()), yAxisFor(axis)->pixelToCoord(px.y()));
}

QRect GraphView::plotArea() const { return axisRect()->rect(); }

void GraphView::syncAxis(QCPAxis* a, const CWAxis& src)
{
    a->setRange(rangeOf(src.Minimum(), src.Maximum()));
    a->setLabel(src.Caption());
    const QColor c = src.TickColor();
    a->setBasePen(QPen(c, 1));
    a->setTickPen(QPen(c, 1));
    a->setSubTickPen(QPen(c, 1));
    a->setTickLabelColor(c);
    a->setLabelColor(c);
    // The grid takes the tick colour at alpha 60 of 255, so that it stays fainter than the axis.
    QColor grid = c;
    grid.setAlpha(60);
    a->grid()->setPen(QPen(grid, 1, Qt::DotLine));
    // With no pen for the zero line, QCustomPlot draws the line at 0 like every other grid line.
    a->grid()->setZeroLinePen(Qt::NoPen);
    a->setVisible(src.Visible());
}

// Brings one curve up to date, at the cost of the new points alone where possible. With 100 points
// copied, an unchanged revision and 103 in the model, only indices 100 to 102 are added. On the
// first call count is 0, so either branch copies the whole plot.
void GraphView::syncPlot(PlotState& st, const CWPlot& p)
{
    QCPAxis* valueAxis = yAxisFor(p.YAxis());
    if (st.curve->valueAxis() != valueAxis)
        st.curve->setValueAxis(valueAxis);
    const auto& xs = p.xData();
    const auto& ys = p.yData();
    // A change to points already copied shows only if it comes with a new revision or a smaller
    // size; otherwise the curve keeps the old values.
    if (st.revision != p.revision() || xs.size() < st.count) {
        QVector<QCPCurveData> data;
        data.reserve(int(xs.size()));
        // The index serves as the curve parameter t, by which QCPCurve orders its points, so they
        // are joined in data order even where x runs backwards. It also makes the data sorted, as
        // the true passed to set() promises. ys needs at least as many values as xs, whose size
        // bounds both loops.
        for (size_t i = 0; i < xs.size(); ++i)
            data.append(QCPCurveData(double(i), xs[i], ys[i]));
        st.curve->data()->set(data, true);
    } else {
        for (size_t i = st.count; i < xs.size(); ++i)
            st.curve->addData(double(i), xs[i], ys[i]);
    }
    st.revision = p.revision();
    st.count = xs.size();
    if (p.LineStyle() != 0) {
        st.curve->setLineStyle(QCPCurve::lsLine);
        // A cosmetic one-pixel pen without antialiasing: the raster engine's fast path for
        // lines, which draws a column's extremes as the column's own pixels.
        QPen pen(p.LineColor(), kLineWidth);
        pen.setCosmetic(true);
        st.curve->setPen(pen);
        st.curve->setAntialiased(false);
    } else {
        st.curve->setLineStyle(QCPCurve::lsNone);
        st.curve->setPen(Qt::NoPen);
    }
    if (p.PointStyle() != 0)
        st.curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, p.PointColor(), p.PointColor(), 8));
    else
        st.curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
}

void GraphView::sync(const GraphModel& m)
{
    setBackground(QBrush(m.BackColor()));
    axisRect()->setBackground(QBrush(m.BackColor()));
    syncAxis(xAxis, m.axis(1));
    syncAxis(yAxis, m.axis(2));
    syncAxis(yAxis2, m.axis(3));

    while (int(m_plots.size()) < m.PlotCount()) {
        PlotState st;
        // The plot owns the curve from its construction on; m_plots only refers to it.
        st.curve = new QCPCurve(xAxis, yAxis);
        m_plots.push_back(st);
    }
    for (int i = 1; i <= m.PlotCount(); ++i)
        syncPlot(m_plots[size_t(i - 1)], *m.plot(i));

    while (int(m_cursors.size()) < m.CursorCount()) {
        CursorItems ci;
        ci.line = new QCPItemStraightLine(this);
        ci.tracer = new QCPItemTracer(this);
        // The legend layer is painted after the main one, which keeps cursors and texts above the
        // curves.
        ci.line->setLayer("legend");
        ci.tracer->setLayer("legend");
        ci.line->setSelectable(false);
        ci.tracer->setSelectable(false);
        m_cursors.push_back(ci);
    }
    for (int i = 1; i <= m.CursorCount(); ++i) {
        const CWCursor& c = *m.cursor(i);
        CursorItems& ci = m_cursors[size_t(i - 1)];
        QCPAxis* ya = yAxisFor(c.YAxis());
        const double x = c.XPosition(), y = c.YPosition();
        const auto style = c.CursorStyle();
        // Each cursor has both a line and a tracer, and at most one of them is visible, so a
        // change of style only swaps them.
        const bool isLine = style == CWCursor::Style::HorizontalLine || style == CWCursor::Style::VerticalLine;
        ci.line->setVisible(c.Visible() && isLine);
        ci.tracer->setVisible(c.Visible() && !isLine);
        const QPen pen(c.Color(), 2);
        ci.line->setPen(pen);
        ci.tracer->setPen(pen);
        ci.line->point1->setAxes(xAxis, ya);
        ci.line->point2->setAxes(xAxis, ya);
        // The line runs on endlessly through its two points, so only its direction counts. A
        // horizontal cursor at y = 3 goes through (0, 3) and (1, 3); the 0 and 1 mean nothing
        // else.
        if (style == CWCursor::Style::HorizontalLine) {
            ci.line->point1->setCoords(0, y);
            ci.line->point2->setCoords(1, y);
        } else {
            ci.line->point1->setCoords(x, 0);
            ci.line->point2->setCoords(x, 1);
        }
        // The tracer is tied to no graph, so it stays exactly where these coordinates put it, on
        // the cursor's own y axis.
        ci.tracer->position->setAxes(xAxis, ya);
        ci.tracer->position->setCoords(x, y);
        ci.tracer->setStyle(style == CWCursor::Style::Crosshair ? QCPItemTracer::tsCrosshair
                                                                : QCPItemTracer::tsCircle);
        ci.tracer->setSize(14);
    }

    while (int(m_texts.size()) < m.AnnotationCount()) {
        auto* t = new QCPItemText(this);
        t->setLayer("legend");
        t->setSelectable(false);
        t->setFont(controlstyle::controlFont(11, true));
        t->setClipToAxisRect(true);
        m_texts.push_back(t);
    }
    for (int i = 1; i <= m.AnnotationCount(); ++i) {
        const CWAnnotation& a = *m.annotation(i);
        QCPItemText* t = m_texts[size_t(i - 1)];
        t->position->setAxes(xAxis, yAxisFor(a.YAxis()));
        t->position->setCoords(a.CaptionX(), a.CaptionY());
        // Chooses which edge or corner of the text box sits on the caption point.
        t->setPositionAlignment(a.Alignment());
        t->setText(a.Caption());
        t->setColor(a.Color());
        t->setVisible(a.Visible() && !a.Caption().isEmpty());
    }
}

void GraphView::paintEvent(QPaintEvent* e)
{
    if (beforePaint) {
        // In a normal paint Qt redirects the widget to its window's backing store; a grab or
        // render goes to another device. With no store the hook is told false.
        QBackingStore* store = window()->backingStore();
        beforePaint(store && redirected(nullptr) == store->paintDevice());
    }
    QCustomPlot::paintEvent(e);
}

// The base class is not called, so QCustomPlot's own mouse handling stays out. Without a hook the
// press ends here, as Qt delivers mouse events already accepted. The three handlers below work
// alike.
void GraphView::mousePressEvent(QMouseEvent* e)
{
    if (pressed)
        pressed(e);
}

void GraphView::mouseMoveEvent(QMouseEvent* e)
{
    if (moved)
        moved(e);
}

void GraphView::mouseReleaseEvent(QMouseEvent* e)
{
    if (released)
        released(e);
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (doubleClicked)
        doubleClicked(e);
}

// Ignoring the event lets Qt offer it to the parent widget, for instance to scroll a page.
void GraphView::wheelEvent(QWheelEvent* e) { e->ignore(); }
