#pragma once
// The program's message dialog; the style is one of msgstyle's (MessageStyle.h). Returns the
// answer (Answer::Ok, Yes, No, or None) and keeps the button pressed in G.Msg_Result (None when
// none was: close box, remote mode, dialog already open). During a close that nobody attends (appexit::unattendedClose) nothing is shown: the
// title and text go to standard error as one line and the answer is None.
#include "core/state/Globals.h"
#include "core/util/MessageStyle.h"

#include <QString>

Answer Message_Box(const QString& text, int style = msgstyle::OkOnly, const QString& title = QString());

namespace messagebox {
// An answer as the dialog gate gives it, the button's number as text ("1" OK, "6" Yes, "7" No;
// anything else None).
Answer fromText(const QString& text);

// Drops the messages waiting for the open dialog to close (a fresh program state).
void clearPending();

// While a Hold lives, a message (a question apart) is not shown: it waits, and the last Hold to
// end shows what waited. Frames that must go out, the carriers off, are never held up by a
// dialog waiting for a person.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};
} // namespace messagebox
