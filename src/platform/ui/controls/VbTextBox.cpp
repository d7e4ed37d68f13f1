/*
 * Reports text changes, filtered keys and clicks of a one-line editor, calling each handler before
 * its signal.
 */
#include "platform/ui/controls/VbTextBox.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QMouseEvent>
#include <QPointer>

VbTextBox::VbTextBox(QWidget* parent) : VbControl<QLineEdit>(parent)
{
    setFont(controlstyle::controlFont(14));
    // Typing and code both change the text through here; an unchanged text raises nothing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        QPointer<VbTextBox> self(this);
        if (onChange)
            onChange();
        if (self)
            emit Change();
    });
}

void VbTextBox::keyPressEvent(QKeyEvent* e)
{
    // The base handler is named explicitly, since a virtual call would enter this filter again.
    keyascii::forward(e, keyascii::filter(e, onKeyPress),
                      [this](QKeyEvent* k) { VbControl<QLineEdit>::keyPressEvent(k); });
}

void VbTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    // QLineEdit finishes the release first, so onClick sees the final caret and selection.
    VbControl<QLineEdit>::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    QPointer<VbTextBox> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}
