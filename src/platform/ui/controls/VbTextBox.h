#pragma once
// A text box: Text, Locked (read-only), SelStart (caret position), fore and
// back colour, and the events Change (the text really changed, by code or by typing), KeyPress
// (KeyAscii by reference: 0 drops the key) and Click.
#include "platform/ui/controls/KeyAscii.h"
#include "platform/ui/controls/VbControl.h"

#include <QLineEdit>
#include <functional>

class VbTextBox : public VbControl<QLineEdit> {
    Q_OBJECT
public:
    explicit VbTextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    int SelStart() const { return cursorPosition(); }
    void setSelStart(int pos) { setCursorPosition(pos); }

    std::function<void()> onChange;
    keyascii::Handler onKeyPress;
    std::function<void()> onClick;

signals:
    void Change();
    void Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
