/*
 * Creates the labels and colours shared by the history forms, so a change of look is made in one
 * place. The label builders take pixels, multiply them by 15 for Move and return the new label,
 * whose parent is the widget passed in.
 */
#include "logbook/ui/LogbookStyle.h"

#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbLabel.h"

#include <QPalette>
#include <QWidget>

namespace logbookstyle {

void paintBackground(QWidget* form)
{
    QPalette p = form->palette();
    p.setColor(QPalette::Window, background());
    form->setPalette(p);
    // Without auto-fill a child widget does not paint its Window colour, and its parent's
    // background would show through.
    form->setAutoFillBackground(true);
}

VbLabel* title(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(controlstyle::controlFont(18, true));
    l->setForeColor(headingColour());
    l->Move(left * 15, top * 15, width * 15, 34 * 15);
    return l;
}

VbLabel* caption_(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(controlstyle::controlFont(12, true));
    l->setWordWrap(false);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Six pixels are kept free at the right, so the right-aligned text does not touch a value box
    // placed at left + width: a width of 100 gives a label of 94.
    l->Move(left * 15, top * 15, (width - 6) * 15, 30 * 15);
    return l;
}

VbLabel* value(QWidget* parent, int left, int top, int width, int height)
{
    auto* l = new VbLabel(parent);
    l->setFont(controlstyle::controlFont(12));
    l->setWordWrap(false);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setBackColor(QColor(255, 255, 255));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The indent keeps left-aligned text 6 pixels off the sunken frame.
    l->setIndent(6);
    l->Move(left * 15, top * 15, width * 15, height * 15);
    return l;
}

VbLabel* heading(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new VbLabel(text, parent);
    l->setFont(controlstyle::controlFont(11, true));
    l->setAlignment(Qt::AlignCenter);
    l->setForeColor(QColor(255, 255, 255));
    l->setBackColor(headingColour());
    l->Move(left * 15, top * 15, width * 15, 26 * 15);
    return l;
}

void styleCell(QWidget* c) { c->setFont(controlstyle::controlFont(12)); }

} // namespace logbookstyle
