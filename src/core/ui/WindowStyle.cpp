#include "core/ui/WindowStyle.h"

#include <QWidget>

namespace {

// Writes the frame's hints back only when they change: a new set of flags re-creates the
// native window, which hides it, so a visible frame is shown again.
void setHints(QWidget* frame, Qt::WindowFlags hints, bool on)
{
    if (!frame || !frame->isWindow())
        return;
    const Qt::WindowFlags before = frame->windowFlags();
    Qt::WindowFlags after = before;
    if (!(before & Qt::CustomizeWindowHint))  // the buttons a plain frame shows by default
        after |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (on)
        after |= hints;
    else
        after &= ~hints;
    if (after == before)
        return;
    const bool wasVisible = frame->isVisible();
    frame->setWindowFlags(after);
    if (wasVisible)
        frame->show();
}

} // namespace

namespace winstyle {

void fActivateControlBox(QWidget* frame, short enable)
{
    setHints(frame,
             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint,
             enable != 0);
}

void fActivateMaximizeBox(QWidget* frame, short enable)
{
    setHints(frame, Qt::WindowMaximizeButtonHint, enable != 0);
}

void window_set(QWidget* frame)
{
    fActivateMaximizeBox(frame, 0);
    fActivateControlBox(frame, 0);
}

} // namespace winstyle
