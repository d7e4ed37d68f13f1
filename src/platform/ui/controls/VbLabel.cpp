#include "platform/ui/controls/VbLabel.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>

VbLabel::VbLabel(QWidget* parent) : VbLabel(QString(), parent) {}

VbLabel::VbLabel(const QString& caption, QWidget* parent) : VbControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(controlstyle::controlFont(13));
    setText(caption);
}

void VbLabel::setCaption(const QString& c)
{
    setText(c);
    QPointer<VbLabel> self(this);
    if (onChange)
        onChange();
    if (self)
        emit Change();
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
    m_pressed = false;
    if (!click)
        return;
    QPointer<VbLabel> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}
