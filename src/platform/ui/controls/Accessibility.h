#pragma once
// Accessibility of the program's screens (AT-SPI on Linux): the painted controls (CWButton,
// CWSlide, CWNumEdit, CWGraph) and the option buttons get their role, name, actions and value
// from one factory of interfaces; the other controls built on Qt widgets keep the interfaces Qt
// gives them. Every control and form carries the name the program knows it by as its accessible
// description: its object name ("CWbtnRF", "CWbtnselect(7)" for an element of a control array,
// "frmMainTop").
class QVariant;
class QWidget;

namespace accessibility {

// Installs the factory of the painted controls' interfaces (once) and keeps w's accessible
// description equal to its object name from now on.
void attach(QWidget* w);

// Tell assistive technology, when one listens, what changed on a painted control: its value,
// its checked state (a latching CWButton) or its name (the caption).
void valueChanged(QWidget* w, const QVariant& value);
void checkedChanged(QWidget* w);
void nameChanged(QWidget* w);

} // namespace accessibility
