#pragma once
// The parameter editor's on-screen keyboard layouts and the reset of its field colours.
// The editor is the widget given to keypad::setEditor (its Load handler registers it). Its keys
// and fields are found by object name: the control's name, and for an element of a control
// array the name with the index in brackets, as keypad::controlName gives it ("txt_sector(0)").
#include <QColor>
#include <QString>

class QWidget;

// Every input field of the parameter editor white again.
void Param_Color_Reset();
// Digit keys Img_0..Img_9 and Img_eng shown and enabled; letter keys Img_A..Img_Z and Img_num
// hidden and disabled. No other key is touched.
void Keypad_Digits();
// The reverse: letter keys and Img_num shown and enabled; digit keys and Img_eng hidden and disabled.
void Keypad_Letters();

namespace keypad {

void setEditor(QWidget* editor);
QWidget* editor();
// The object name of a control ("txtname") or of an element of a control array ("TxtOff(1)").
QString controlName(const QString& name, int index = -1);
// A control of the editor's panels named as controlName gives it, and placed (twips).
template <class T>
T* named(T* control, const char* name, int index = -1)
{
    control->setObjectName(controlName(QString::fromLatin1(name), index));
    return control;
}
template <class T>
T* placed(T* control, int left, int top, int width, int height)
{
    control->Move(left, top, width, height);
    return control;
}
// A field's background: its BackColor property when it has one, else the palette's base colour.
void setBackColor(QWidget* field, const QColor& colour);
// One key of the keyboard (an Img_* name) shown and enabled, or hidden and disabled.
void showKey(const QString& name, bool on);
QColor backColor(const QWidget* field);

} // namespace keypad
