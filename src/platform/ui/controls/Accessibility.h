#pragma once
// Accessibility of the program's screens (AT-SPI on Linux): the painted controls (CWButton,
// CWSlide, CWNumEdit, CWGraph), the option buttons, the labels, the key images and the menu items
// get their role, name, actions and value from one factory of interfaces; the other controls built on Qt widgets keep the interfaces Qt
// gives them. Every control and form carries the name the program knows it by as its accessible
// description: its object name ("CWbtnRF", "CWbtnselect(7)" for an element of a control array,
// "frmMainTop"); a menu item carries the object name of its QAction ("mnuquit").
class QVariant;
class QWidget;

namespace accessibility {

// Installs the factory of the painted controls' interfaces (once) and keeps w's accessible
// description equal to its object name from now on.
void attach(QWidget* w);

// attach(w) for a picture that acts on a touch (a key image): assistive technology sees a push
// button named by its accessible name, whose press action is the touch. A VbLabel gets the same
// press action by itself while it has a click handler.
void attachTouch(QWidget* w);

// A touch as a finger makes it: a press and a release of the left button at w's centre, posted
// (they run from the event loop, after the caller has returned).
void postTouch(QWidget* w);

// Tell assistive technology, when one listens, what changed on a painted control: its value,
// its checked state (a latching CWButton) or its name (the caption).
void valueChanged(QWidget* w, const QVariant& value);
void checkedChanged(QWidget* w);
void nameChanged(QWidget* w);

} // namespace accessibility
