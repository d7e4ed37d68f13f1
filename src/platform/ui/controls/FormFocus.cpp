#include "platform/ui/controls/FormFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>

namespace {
// One window is left at a time: the control that held the focus of the window left last.
QPointer<QWidget> g_holder;
} // namespace

namespace formfocus {

void windowLeft(QWidget* control) { g_holder = control; }

bool touchArrived(QWidget* control)
{
    QPointer<QWidget> holder = g_holder;
    g_holder.clear();
    if (holder == control)
        return false;
    if (holder && holder->window() == control->window()) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(holder, &out);
    }
    return true;
}

} // namespace formfocus
