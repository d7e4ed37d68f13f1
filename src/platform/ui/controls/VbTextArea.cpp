/*
 * Converts line ends between the program's CR LF and the editor's LF, and filters typed keys
 * before the editor gets them.
 */
#include "platform/ui/controls/VbTextArea.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QPointer>

VbTextArea::VbTextArea(QWidget* parent) : VbControl<QPlainTextEdit>(parent)
{
    setFont(controlstyle::controlFont(14));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        QPointer<VbTextArea> self(this);
        if (onChange)
            onChange();
        if (self)
            emit Change();
    });
}

QString VbTextArea::Text() const
{
    return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void VbTextArea::setText(const QString& text)
{
    QString t = text;
    // CR LF must go first: replacing CR first would turn one CR LF into two line ends.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setPlainText also resets the caret and undo history, so equal text is left alone.
    if (t != toPlainText())
        setPlainText(t);
}

void VbTextArea::keyPressEvent(QKeyEvent* e)
{
    keyascii::forward(e, keyascii::filter(e, onKeyPress),
                      [this](QKeyEvent* k) { VbControl<QPlainTextEdit>::keyPressEvent(k); });
}
