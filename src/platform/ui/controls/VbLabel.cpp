/*
 * Stores and paints a caption and turns a left press and release into a click. The press handler
 * leaves m_pressed for the release handler, which decides. Both events run the std::function
 * first, then emit the signal.
 */
#include "platform/ui/controls/VbLabel.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

VbLabel::VbLabel(QWidget* parent) : VbLabel(QString(), parent) {}

VbLabel::VbLabel(const QString& caption, QWidget* parent) : VbControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(controlstyle::controlFont(13));
    // Set directly rather than through setCaption, so construction raises no Change.
    setText(caption);
}

void VbLabel::setCaption(const QString& c)
{
    setText(c);
    // onChange may delete this label; the guard then turns null and the signal is skipped.
    QPointer<VbLabel> self(this);
    if (onChange)
        onChange();
    if (self)
        emit Change();
}

// A single line in a very large font (the field screen's read-out) is drawn from pictures of its
// characters; everything else as QLabel draws it.
void VbLabel::paintEvent(QPaintEvent* e)
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The picture path handles none of these label settings, so any one of them sends the painting
    // back to QLabel.
    if (frameWidth() > 0 || indent() > 0 || layoutDirection() != Qt::LeftToRight || !pixmap().isNull() ||
        !LargeText::suits(font(), text(), area.width())) {
        VbControl<QLabel>::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    m_large.draw(p, area, alignment(), text(), font(), palette().color(group, foregroundRole()));
}

bool VbLabel::actsOnClick() const
{
    return onClick || isSignalConnected(QMetaMethod::fromSignal(&VbLabel::Click));
}

void VbLabel::mousePressEvent(QMouseEvent* e)
{
    m_pressed = e->button() == Qt::LeftButton;
    VbControl<QLabel>::mousePressEvent(e);
}

void VbLabel::mouseReleaseEvent(QMouseEvent* e)
{
    VbControl<QLabel>::mouseReleaseEvent(e);
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Cleared before onClick runs, as no member may be touched once the handler has deleted the
    // label.
    m_pressed = false;
    if (!click)
        return;
    QPointer<VbLabel> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}
