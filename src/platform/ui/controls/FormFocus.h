#pragma once
// The form's focus across a change of the active window. A control that holds the focus when its
// window stops being active keeps the form's focus: getting it back with the window is no focus
// change. A touch that reaches a window before the window system has made it active moves the
// focus at once, without events; the control gets them when the window becomes active, and then
// the touch counts as a focus change of the form: the control that held the focus loses it.
#include <QWidget>

namespace formfocus {

// `control` held the focus when its window stopped being active.
void windowLeft(QWidget* control);

// `control`, touched while its window was not active, gets the focus as the window becomes
// active. True when the form's focus moved to it: the control that held it has been sent its
// focus-out (as a touch's focus change). False when it held the focus already.
bool touchArrived(QWidget* control);

} // namespace formfocus
