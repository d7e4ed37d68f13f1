/*
 * A line edit that reports keys, text changes and clicks to optional callbacks. A key goes to its
 * handler first, which can drop or replace it; text the base class then inserts comes back through
 * textChanged.
 */
#include "platform/controls/VbTextBox.h"

#include "platform/controls/ControlStyle.h"

#include <QMouseEvent>
#include <QPointer>

VbTextBox::VbTextBox(QWidget* parent) : VbControl<QLineEdit>(parent)
{
    setFont(controlstyle::controlFont(14));
    // Typing and code both change the text through here; an unchanged text raises nothing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // The callback may delete this box; the guard is then null and the signal is skipped.
        QPointer<VbTextBox> self(this);
        if (onChange)
            onChange();
        if (self)
            emit Change();
    });
}

void VbTextBox::keyPressEvent(QKeyEvent* e)
{
    const int code = keyascii::filter(e, onKeyPress);
    if (code == 0) {
        e->accept();
        return;
    }
    // A key that types nothing gives -1 and goes on as it came; "a" (97) changed to 65 is typed
    // through a new event.
    if (code > 0 && code != keyascii::of(e)) {
        QKeyEvent replaced = keyascii::eventFor(code, e->modifiers());
        VbControl<QLineEdit>::keyPressEvent(&replaced);
        return;
    }
    VbControl<QLineEdit>::keyPressEvent(e);
}

void VbTextBox::mouseReleaseEvent(QMouseEvent* e)
{
    VbControl<QLineEdit>::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    QPointer<VbTextBox> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}
