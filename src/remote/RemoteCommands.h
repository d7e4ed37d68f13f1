#pragma once
// The command interpreters: one line (already without CR LF) in, replies out. "SET" lines go to
// Remote_Set, "GET" lines to Remote_Get, every other first word to Remote_Other_Cmd ("*IDN?",
// "*RST", else "Unknown Command."). Each command's keywords are a table: keyword, short form,
// the checks in order with their failure texts, the action.
#include "remote/RemoteTarget.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace remote {

// How a command answers and waits. The session that runs the command implements it.
class CommandIo {
public:
    virtual ~CommandIo() = default;
    // One reply line: the text followed by CR LF, to the client that sent the command (dropped
    // when that client is gone).
    virtual void reply(const QString& text) = 0;
    // SET RF ON is about to switch RF on: this client gets the run's deferred "1"s.
    virtual void rfRunStarting() = 0;
    // The RF button's setter returned: the run goes on from the event loop. The reply is the
    // run's first "1" once its measurement has started (Finish_RF_On), or "0" with `failed` in
    // GET MSG when the run ends before it (at once when it has ended already); the next command
    // waits for it.
    virtual void awaitRunStart(const QString& failed) = 0;
    // SET RF OFF switched RF off: true when a SET RF ON of this client is running, whose closing
    // "1" is the answer; the next command waits for it.
    virtual bool awaitRunEnd() = 0;
    // SET RF OFF found RF off already while the run a SET RF ON of this client started still ends
    // (a close ended it and serves the client's lines meanwhile): true when that run's closing
    // "1" is still to come, which is then the answer; the next command waits for it.
    virtual bool awaitRunClosing() { return false; }
    // The reply is the capture transfer; the next command waits for it.
    virtual void awaitCapture() = 0;
    // The reply once the run that starts or stops is on or off (run::Owner::whenSettled): the
    // text is made then, and the next command waits for it. `last`, when given, is asked right
    // after the reply: true makes it the client's last (as endSession). Here at once.
    virtual void replyOnceSettled(const std::function<QString()>& text,
                                  const std::function<bool()>& last = {})
    {
        reply(text());
        if (last && last())
            endSession();
    }
    // The command's reply was its client's last: the lines it sent after this one are dropped
    // unanswered and none is taken any more (the program restarts, and the connection closes
    // with the restart's teardown). Here nothing.
    virtual void endSession() {}
    // A reply line per row, in order, then `closing`. Here all at once; a client's session
    // sends them in pieces from the event loop, and its next command waits for the last line.
    virtual void replyRows(const RowSnapshot& rows, const QString& closing);
};

// The line as the interpreters see it: CR LF removed, upper case (one character each).
QString upperLine(const QString& line);

void Remote_Set(const QStringList& words, RemoteTarget& target, CommandIo& io);
void Remote_Get(const QStringList& words, RemoteTarget& target, CommandIo& io);
void Remote_Other_Cmd(const QStringList& words, RemoteTarget& target, CommandIo& io);

// One line as an interpreter takes it: its words (upper case, split at blanks) and the
// interpreter its first word names. The caller runs it: `interpreter(words, target, io)`.
struct Command {
    QStringList words;
    void (*interpreter)(const QStringList& words, RemoteTarget& target, CommandIo& io);
};
Command commandOf(const QString& line);

// Runs one line: its command's interpreter.
void runLine(const QString& line, RemoteTarget& target, CommandIo& io);

// Number text of the replies: no blank before or after ("2110", "-.25", "1935.5").
QString numText(double value);
QString numText(float value);
QString numText(int value);

// The capture file a SET CAPTURE argument names: its last path part in the capture folder;
// empty when the argument names no file ("", ".", "..", control characters).
QString capturePathFor(const QString& argument, const QString& captureFolder);

// One keyword of the command tables as a reference of the commands reads it.
struct KeywordRow {
    QString command;          // "SET" or "GET"
    QString keyword;
    QString shortForm;        // "" when none
    QStringList takenDuring;  // SET: the kinds of run it is taken during ("measure", "sweep",
                              // "aging", "distance", "vswr", "self-test")
    QString busy;             // SET: its refusal during the other kinds ("" when taken during all)
    bool readsNumber = false; // SET: its argument is a number (LORDER and UORDER: or ALL, all
                              // orders); "Unknown Command." for any other
};
// Every row of the SET table, then every row of the GET table, in their order.
QList<KeywordRow> keywordRows();

// Texts of new failures.
inline constexpr const char* kRfOnFailed = "RF On Failed.";
inline constexpr const char* kAgingParameterError = "Aging Parameter Error.";
inline constexpr const char* kAgingOnFailed = "Aging On Failed.";

} // namespace remote
