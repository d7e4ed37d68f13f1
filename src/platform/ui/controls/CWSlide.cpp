#include "platform/ui/controls/CWSlide.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten that gives at most maxTicks intervals.
double niceStep(double range, int maxTicks)
{
    if (range <= 0 || maxTicks < 1)
        return 1;
    const double raw = range / maxTicks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * mag >= raw)
            return m * mag;
    return 10 * mag;
}

} // namespace

CWSlide::CWSlide(QWidget* parent) : VbControl<QWidget>(parent)
{
    setFont(controlstyle::controlFont(10));
    Pointers(1);
}

CWSlide::~CWSlide() = default;

void CWSlide::setMinimum(double v)
{
    m_min = v;
    update();
}

void CWSlide::setMaximum(double v)
{
    m_max = v;
    update();
}

void CWSlide::SetMinMax(double min, double max)
{
    m_min = min;
    m_max = max;
    update();
}

double CWSlide::Value() const { return m_pointers.front()->Value(); }

void CWSlide::setValue(double v) { Pointers(1).setValue(v); }

CWPointer& CWSlide::Pointers(int n)
{
    if (n < 1)
        n = 1;
    while (int(m_pointers.size()) < n) {
        const bool first = m_pointers.empty();
        m_pointers.push_back(std::make_unique<CWPointer>([this, first] {
            update();
            if (first)
                accessibility::valueChanged(this, Value());
        }));
    }
    return *m_pointers[size_t(n - 1)];
}

void CWSlide::setScaleVisible(bool on)
{
    m_scaleVisible = on;
    update();
}

void CWSlide::setTrackColor(const QColor& c)
{
    m_trackColor = c;
    update();
}

QRectF CWSlide::trackRect() const
{
    const double h = height();
    const double top = h * (m_scaleVisible ? 0.30 : 0.35);
    const double th = h * (m_scaleVisible ? 0.32 : 0.50);
    return QRectF(8, top, qMax(1, width() - 16), th);
}

double CWSlide::pixelOf(double v) const
{
    const QRectF t = trackRect();
    const double lo = qMin(m_min, m_max), hi = qMax(m_min, m_max);
    if (hi <= lo)
        return t.left();
    const double f = (qBound(lo, v, hi) - lo) / (hi - lo);
    return t.left() + f * t.width();
}

void CWSlide::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = trackRect();
    const QColor dim = isEnabled() ? QColor() : QColor(150, 150, 150);
    p.fillRect(t, m_trackColor);
    // Fills first, marks on top.
    paintFills(p, t, dim);
    paintTrackFrame(p, t);
    paintMarks(p, t, dim);
    paintScale(p, t);
}

// The fills beside the pointers (FillMode), in the dimmed colour when the slide is disabled.
void CWSlide::paintFills(QPainter& p, const QRectF& t, const QColor& dim) const
{
    const int count = PointerCount();
    for (int i = 0; i < count; ++i) {
        const CWPointer& ptr = *m_pointers[size_t(i)];
        if (!ptr.Visible() || ptr.FillMode() == 0)
            continue;
        double a = pixelOf(ptr.Value()), b = a;
        switch (ptr.FillMode()) {
        case 1:
            b = pixelOf(qMax(m_min, m_max));
            break;
        case 2:
            b = pixelOf(qMin(m_min, m_max));
            break;
        case 3:
            if (i > 0)
                b = pixelOf(m_pointers[size_t(i - 1)]->Value());
            break;
        case 4:
            if (i + 1 < count)
                b = pixelOf(m_pointers[size_t(i + 1)]->Value());
            break;
        default:
            break;
        }
        p.fillRect(QRectF(qMin(a, b), t.top(), qAbs(b - a), t.height()),
                   dim.isValid() ? dim : ptr.FillColor());
    }
}

void CWSlide::paintTrackFrame(QPainter& p, const QRectF& t) const
{
    // The track's frame as crisp one-pixel lines: stroking it antialiased cost more than all the
    // rest of the slide, at every step of a run.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(controlstyle::frameColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(t.toAlignedRect().adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
}

// The pointers' marks: a line or a triangle above the track.
void CWSlide::paintMarks(QPainter& p, const QRectF& t, const QColor& dim) const
{
    const int count = PointerCount();
    for (int i = 0; i < count; ++i) {
        const CWPointer& ptr = *m_pointers[size_t(i)];
        if (!ptr.Visible())
            continue;
        const double x = pixelOf(ptr.Value());
        const QColor c = dim.isValid() ? dim : ptr.Color();
        if (ptr.PointerStyle() == CWPointer::Style::Line) {
            p.setPen(QPen(c, 3));
            p.drawLine(QPointF(x, t.top() - 3), QPointF(x, t.bottom() + 3));
        } else {
            const double s = qMin(t.top() - 1, 14.0);
            QPainterPath tri;
            tri.moveTo(x, t.top());
            tri.lineTo(x - s * 0.7, t.top() - s);
            tri.lineTo(x + s * 0.7, t.top() - s);
            tri.closeSubpath();
            p.fillPath(tri, c);
        }
    }
}

// The scale's ticks and numbers below the track, when shown.
void CWSlide::paintScale(QPainter& p, const QRectF& t)
{
    if (!m_scaleVisible)
        return;
    const double lo = qMin(m_min, m_max), hi = qMax(m_min, m_max);
    if (hi <= lo)
        return;
    // The scale changes only with the range, the size, the font or the state: its picture is
    // made again then, and copied at every other paint (the pointers move at every step).
    const QColor text = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QString key = QStringLiteral("%1 %2 %3x%4 %5 %6 %7")
                            .arg(lo, 0, 'g', 17)
                            .arg(hi, 0, 'g', 17)
                            .arg(width())
                            .arg(height())
                            .arg(font().key())
                            .arg(text.rgba())
                            .arg(devicePixelRatioF());
    if (key != m_scaleKey) {
        m_scaleKey = key;
        drawScalePicture(t, lo, hi, text);
    }
    p.drawImage(QPoint(0, 0), m_scale);
}

// The scale's picture for the range lo..hi: ticks at a round step and their numbers.
void CWSlide::drawScalePicture(const QRectF& t, double lo, double hi, const QColor& text)
{
    const qreal dpr = devicePixelRatioF();
    m_scale = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    m_scale.setDevicePixelRatio(dpr);
    m_scale.fill(Qt::transparent);
    QPainter s(&m_scale);
    s.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int maxTicks = qMax(1, int(t.width() / (fm.horizontalAdvance("-0000.0") + 8)));
    const double step = niceStep(hi - lo, maxTicks);
    s.setPen(text);
    s.setFont(font());
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
        const double x = pixelOf(v);
        s.drawLine(QPointF(x, t.bottom()), QPointF(x, t.bottom() + 5));
        const QString label = QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'g', 8);
        const double w = fm.horizontalAdvance(label);
        const double lx = qBound(0.0, x - w / 2, width() - w);
        s.drawText(QPointF(lx, t.bottom() + 6 + fm.ascent()), label);
    }
}
