/*
 * Turns key events into character codes and back. A control gives the result of filter() to
 * forward(), and that one number carries the decision: -1 for no character, 0 for dropped, else
 * the code to type.
 */
#include "platform/ui/controls/KeyAscii.h"

namespace keyascii {

int of(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString t = e->text();
    // Control characters, such as those of Tab or Ctrl with a letter, and 127 for Delete count as
    // no character, so the handler never sees them.
    if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return 0;
    return t.at(0).unicode();
}

QKeyEvent eventFor(int code, Qt::KeyboardModifiers mods)
{
    switch (code) {
    case 8:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, mods, QString(QChar(8)));
    case 13:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, mods, QString(QChar(13)));
    case 27:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, mods, QString(QChar(27)));
    default:
        break;
    }
    const QChar c(code);
    // Qt names letter keys by their capital: code 97 becomes key 65 with the text "a".
    const int key = c.isLetter() ? c.toUpper().unicode() : code;
    return QKeyEvent(QEvent::KeyPress, key, mods, QString(c));
}

int filter(const QKeyEvent* e, const Handler& handler)
{
    const int code = of(e);
    if (code == 0)
        return -1;
    int k = code;
    if (handler)
        handler(k);
    return k;
}

void forward(QKeyEvent* e, int code, const std::function<void(QKeyEvent*)>& pass)
{
    if (code == 0) {
        e->accept();
        return;
    }
    // An unchanged code and -1 both fall through, so the original event itself goes on.
    if (code > 0 && code != of(e)) {
        QKeyEvent replaced = eventFor(code, e->modifiers());
        pass(&replaced);
        return;
    }
    pass(e);
}

} // namespace keyascii
