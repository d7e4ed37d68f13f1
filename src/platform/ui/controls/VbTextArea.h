#pragma once
// A text box of several lines (a multi-line text box): Text with CR LF
// between its lines, Locked, fore and back colour, and the events Change (the text really
// changed, by code or by typing) and KeyPress (KeyAscii by reference: 0 drops the key). Enter
// starts a new line; Tab (also the on-screen keyboard's Enter) moves the focus on.
#include "platform/ui/controls/KeyAscii.h"
#include "platform/ui/controls/VbControl.h"

#include <QPlainTextEdit>
#include <functional>

class VbTextArea : public VbControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit VbTextArea(QWidget* parent = nullptr);

    // The lines joined by CR LF; a text given with CR LF, CR or LF line ends.
    QString Text() const;
    void setText(const QString& text);

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }

    std::function<void()> onChange;
    keyascii::Handler onKeyPress;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
