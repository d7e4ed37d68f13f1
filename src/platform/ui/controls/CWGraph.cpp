/*
 * Gathers changes of the model into timed drawings and turns the view's mouse events into the
 * graph's own events. A change sets m_dirty and, on a visible graph, starts m_redrawTimer;
 * redrawIfDirty() then hands the model to the view and replots. A press stores the cursor it hits
 * in m_dragCursor, moves drag that cursor, and the release ends the drag or raises a click. A
 * handler may delete the graph, so a QPointer is checked before members are used after one has
 * run.
 */
#include "platform/ui/controls/CWGraph.h"

#include "platform/ui/controls/GraphView.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr double kGrabPx = 22;  // how near a finger must come to a cursor to take it

int buttonCode(Qt::MouseButtons b)
{
    // The buttons add up as bits: left and middle together give 1 + 4 = 5.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

CWGraph::CWGraph(QWidget* parent) : VbControl<QWidget>(parent), m_view(new GraphView(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_view);
    m_redrawTimer.setEnabled(false);
    m_redrawTimer.onTimer = [this] { slotDue(); };
    m_model.onChanged = [this] { changed(); };
    m_view->beforePaint = [this](bool onScreen) { painting(onScreen); };
    m_view->pressed = [this](QMouseEvent* e) { pressed(e); };
    m_view->moved = [this](QMouseEvent* e) { moved(e); };
    m_view->released = [this](QMouseEvent* e) { released(e); };
    m_view->doubleClicked = [this](QMouseEvent* e) { doubleClicked(e); };
    // Backdated by a whole slot, so the first drawing is not held back by a drawing that never
    // took place.
    m_redrawnAt = clk::elapsedMs() - kMinRedrawMs;
    changed();
}

// The callback is cut before the members are destroyed, so the model cannot call changed() on a
// half-destroyed graph.
CWGraph::~CWGraph() { m_model.onChanged = nullptr; }

// The next drawing waits for the next display slot: kMinRedrawMs after the last one. A graph not
// shown waits to be shown.
void CWGraph::changed()
{
    // Set ahead of the early return, so a change made while the timer runs or the graph is hidden
    // is still picked up by the next drawing.
    m_dirty = true;
    if (m_redrawTimer.Enabled() || !isVisible())
        return;
    // With the last drawing 15 ms ago the wait is 25 ms; with 100 ms ago it is -60, raised to 1.
    const qint64 wait = kMinRedrawMs - (clk::elapsedMs() - m_redrawnAt);
    m_redrawTimer.setInterval(int(std::clamp<qint64>(wait, 1, kMinRedrawMs)));
    m_redrawTimer.setEnabled(true);
}

// A hidden graph (a screen not shown, a band not shown) keeps its changes for when it shows.
void CWGraph::slotDue()
{
    if (isVisible())
        redrawIfDirty();
    else
        m_redrawTimer.setEnabled(false);
}

void CWGraph::showEvent(QShowEvent* e)
{
    VbControl<QWidget>::showEvent(e);
    redrawIfDirty();  // its first paint shows what it holds now
}

void CWGraph::redrawIfDirty()
{
    // Stopping the timer here makes each start good for one drawing; the next change starts it
    // again.
    m_redrawTimer.setEnabled(false);
    if (!m_dirty)
        return;
    // Cleared before the sync, so a change reported while drawing marks the graph dirty again
    // instead of being lost.
    m_dirty = false;
    m_view->sync(m_model);
    m_view->replot(QCustomPlot::rpQueuedRefresh);
    ++m_redraws;
    m_redrawnAt = clk::elapsedMs();
}

// A repaint on the screen (the one that follows each drawing among them) shows the last
// drawing and leaves what changed since to the next slot; a picture taken of the graph shows
// everything.
void CWGraph::painting(bool onScreen)
{
    if (!onScreen)
        redrawIfDirty();
}

void CWGraph::setChartSpan(double span)
{
    if (span == m_chartSpan)
        return;
    m_chartSpan = span;
    m_model.setChartWindow(span, width());
}

void CWGraph::Refresh() { redrawIfDirty(); }

QPointF CWGraph::pixelOf(double x, double y, int yAxis)
{
    redrawIfDirty();
    // The view answers in its own pixels; adding its position turns them into pixels of this
    // widget.
    return m_view->toPixel(x, y, yAxis) + QPointF(m_view->pos());
}

void CWGraph::resizeEvent(QResizeEvent* e)
{
    VbControl<QWidget>::resizeEvent(e);
    // The chart window depends on the width in pixels, so it is set again with the same span after
    // a resize.
    m_model.setChartWindow(m_chartSpan, width());
    changed();
}

// Returns the number of the nearest visible, draggable cursor within kGrabPx, or 0 for none.
// Pending changes are drawn first, so the finger is compared with current positions.
int CWGraph::cursorAt(const QPointF& px)
{
    redrawIfDirty();
    int best = 0;
    double bestDist = kGrabPx;
    // Counting down with <= below lets the lowest number win when two cursors are equally near; a
    // distance of exactly 22 still counts.
    for (int i = m_model.CursorCount(); i >= 1; --i) {
        const CWCursor& c = *m_model.cursor(i);
        if (!c.Visible() || !c.Draggable())
            continue;
        const QPointF cp = m_view->toPixel(c.XPosition(), c.YPosition(), c.YAxis());
        double d;
        switch (c.CursorStyle()) {
        case CWCursor::Style::HorizontalLine:
            // A line is measured across its direction only, so it can be taken anywhere along its
            // length.
            d = qAbs(px.y() - cp.y());
            break;
        case CWCursor::Style::VerticalLine:
            d = qAbs(px.x() - cp.x());
            break;
        default:
            d = QLineF(px, cp).length();
            break;
        }
        if (d <= bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void CWGraph::dragTo(int index, const QPointF& px)
{
    CWCursor& c = m_model.Cursors(index);
    const QRect area = m_view->plotArea();
    // The finger may leave the plot during a drag; the cursor stops at the edge of the plot area.
    const QPointF inside(qBound<double>(area.left(), px.x(), area.right()),
                         qBound<double>(area.top(), px.y(), area.bottom()));
    const QPointF d = m_view->toData(inside, c.YAxis());
    switch (c.CursorStyle()) {
    case CWCursor::Style::HorizontalLine:
        c.setYPosition(d.y());
        break;
    case CWCursor::Style::VerticalLine:
        c.setXPosition(d.x());
        break;
    default:
        // A snapped cursor needs only x, since its y is read from the plot point nearest to that
        // x.
        if (c.SnapPlot() > 0)
            c.setXPosition(d.x());
        else
            c.SetPosition(d.x(), d.y());
        break;
    }
}

void CWGraph::fireCursorMove(int index, bool tracking)
{
    const CWCursor& c = m_model.Cursors(index);
    // Read back from the cursor rather than from the finger, so a snapped cursor reports the
    // plot's point. Both values are taken before a handler can change them.
    const double x = c.XPosition(), y = c.YPosition();
    QPointer<CWGraph> self(this);
    if (onCursorMove)
        onCursorMove(index, x, y, tracking);
    if (!self)
        return;
    emit CursorMove(index, x, y, tracking);
    if (!self || !tracking)
        return;
    if (onCursorMoved)
        onCursorMoved(index);
    if (self)
        emit CursorMoved(index);
}

void CWGraph::pressed(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_afterDoubleClick = false;
    m_dragCursor = cursorAt(e->position());
}

void CWGraph::moved(QMouseEvent* e)
{
    QPointer<CWGraph> self(this);
    if (m_pressed && m_dragCursor > 0) {
        dragTo(m_dragCursor, e->position());
        fireCursorMove(m_dragCursor, true);
        if (!self)
            return;
    }
    const QPointF p = e->position();
    if (onMouseMove)
        onMouseMove(buttonCode(e->buttons()), shiftCode(e->modifiers()), p.x(), p.y());
    if (self)
        emit MouseMove(buttonCode(e->buttons()), shiftCode(e->modifiers()), p.x(), p.y());
}

void CWGraph::released(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    const int dragged = m_dragCursor;
    // The drag state is cleared before the handlers run, so one that processes events finds no
    // drag in progress.
    m_dragCursor = 0;
    if (dragged > 0) {
        fireCursorMove(dragged, false);
        return;
    }
    // The release that ends a double click raises no second Click: the whole sequence gives Click,
    // DoubleClick.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    if (!m_view->rect().contains(e->position().toPoint()))
        return;
    QPointer<CWGraph> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}

bool CWGraph::actsOnClick() const
{
    return onClick || isSignalConnected(QMetaMethod::fromSignal(&CWGraph::Click));
}

QPoint CWGraph::clickPoint()
{
    const QRect r = m_view->rect();
    // The middle row is tried first, from its centre outwards: a 400 by 200 view tries (200, 100),
    // (100, 100), (300, 100), (40, 100), (360, 100), then the upper and lower rows.
    for (const double fy : {0.5, 0.25, 0.75})
        for (const double fx : {0.5, 0.25, 0.75, 0.1, 0.9}) {
            const QPoint p(r.left() + int(r.width() * fx), r.top() + int(r.height() * fy));
            if (cursorAt(p) == 0)
                return m_view->mapTo(this, p);
        }
    // With a cursor in reach of all the tried points, the centre is returned all the same.
    return m_view->mapTo(this, r.center());
}

void CWGraph::doubleClicked(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press, so the press is noted here for
    // released() to accept. No cursor is picked, so this press drags nothing.
    m_pressed = true;
    m_afterDoubleClick = true;
    QPointer<CWGraph> self(this);
    if (onDoubleClick)
        onDoubleClick();
    if (self)
        emit DoubleClick();
}
