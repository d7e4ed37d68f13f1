#pragma once
// The program's message dialog; the style is one of msgstyle's (MessageStyle.h). Returns the
// answer (Answer::Ok, Yes, No, or None) and keeps the button pressed in G.Msg_Result (None when
// none was: close box, remote mode, dialog already open). During a close that nobody attends (appexit::unattendedClose) nothing is shown: the
// title and text go to standard error as one line and the answer is None.
#include "core/state/Globals.h"
#include "core/util/MessageStyle.h"
#include "platform/Task.h"

#include <QString>

#include <functional>

Answer Message_Box(const QString& text, int style = msgstyle::OkOnly, const QString& title = QString());

namespace messagebox {
// An answer as the dialog gate gives it, the button's number as text ("1" OK, "6" Yes, "7" No;
// anything else None).
Answer fromText(const QString& text);

// A question whose answer acts where the operator gives it: `act` runs with the answer as the
// dialog closes, inside the press of its button, before this call returns; without a dialog (remote
// control, an unattended close, a dialog already open) it runs with Message_Box's answer. A run
// that a remote client switches on while the question waits goes on from the dialog's event
// passes (its steps are awaited, none of it is on the question's stack): the call returns when
// the person answers, and an answer that has to end the run ends it where it is given.
void ask(const QString& text, int style, const QString& title, const std::function<void(Answer)>& act);
// A question of the operator that nothing waits for: shown here also under remote control
// (Local_Msg while it is open), it returns at once, and `act` runs with the answer when the
// operator gives it (inside the press of its button). Without a dialog that can stay open (the
// dialog gate, an unattended close, another dialog open) `act` runs at once with Message_Box's
// answer.
void askOpen(const QString& text, int style, const QString& title, std::function<void(Answer)> act);
// A question asked by a run's sequence, awaited: the sequence suspends while the dialog is open
// and resumes from the event loop with the answer, so no run waits under the dialog. Where no
// person answers here (a remote client in control) it answers at once as Message_Box does;
// without a dialog that can stay open, with Message_Box's answer. A sequence destroyed meanwhile
// is not resumed.
coro::Task<Answer> asked(QString text, int style, QString title);
// The message dialog reports the button pressed (None for its close box) as it closes.
void answered(Answer a);
// True when a message now is shown here for a person to answer: no remote client in control, or
// a question of the local operator (Local_Msg). Otherwise Message_Box shows nothing and answers
// with the dialog's default button, which no person pressed.
bool answeredHere();

// Drops the messages waiting for the open dialog to close (a fresh program state).
void clearPending();

// While a Hold lives, a message (a question apart) is not shown: it waits, and the last Hold to
// end shows what waited. The same holds while a run starts or stops (run::Owner::settling): a
// message raised there waits until the run is on or off, and is shown from the event loop then,
// so no client line waits behind a dialog inside a start or a stop. Frames that must go out, the carriers off, are never held up by a
// dialog waiting for a person.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};
// A Hold for an awaited sequence: its end (end()) shows what waited as a Hold's does. A sequence
// destroyed before its end (its screen went) ends the hold without showing anything inside its
// destruction: what waited is shown from the next event pass.
class SequenceHold {
public:
    SequenceHold();
    ~SequenceHold();
    SequenceHold(const SequenceHold&) = delete;
    SequenceHold& operator=(const SequenceHold&) = delete;
    void end();

private:
    bool m_on = true;
};
// Runs `sequence` under a SequenceHold: a message raised on the way waits until it has ended (and
// is shown then); destroyed on the way, from the next event pass.
coro::Task<> heldThrough(coro::Task<> sequence);
} // namespace messagebox
