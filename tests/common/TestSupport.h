#pragma once
// Shared test fixtures: a private program/documents/drive-C folder, the virtual clock and a
// dialog responder that records every question and answers from a queue.
#include "platform/Dialogs.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>

// The message dialog's answer (core/state/Globals.h): None, or the number of the button pressed.
enum class Answer : short;

namespace testsupport {

// Answers dialog requests: the queued answers in order, then the default ("1" for messages,
// "" for file and folder dialogs). Every request stays in `seen`.
class Responder {
public:
    void install();
    void queue(const QString& answer) { answers.push_back(answer); }
    // A message's answer by its button, as the dialog gate passes it; None is the close box.
    void queue(Answer answer)
    {
        const int button = static_cast<int>(answer);
        answers.push_back(button == 0 ? QString() : QString::number(button));
    }
    QString defaultMessageAnswer = "1";
    std::deque<QString> answers;
    QList<dialogs::Request> seen;
    // Runs inside the dialog while it is shown, before the answer is given (may be empty).
    std::function<void(const dialogs::Request&)> during;
    QStringList messageTexts() const;
};

// A sandbox for one test: temporary program, documents and drive-C folders and, unless told
// otherwise, the virtual clock starting at `start`.
class Sandbox {
public:
    explicit Sandbox(bool virtualClock = true,
                     const QDateTime& start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)));
    ~Sandbox();
    QString programDir() const;
    QString documentsDir() const;
    QString driveC() const;
    QString file(const QString& relative) const;  // a path in the program folder
    Responder responder;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Counts the event loop's wake-ups from its blocking wait while it lives (a wait that polls
// wakes once a millisecond; one that sleeps, once an event).
class WakeCounter {
public:
    WakeCounter();
    ~WakeCounter();
    WakeCounter(const WakeCounter&) = delete;
    WakeCounter& operator=(const WakeCounter&) = delete;
    int wakes = 0;

private:
    QMetaObject::Connection m_connection;
};

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// A TCP port nothing listens on now, for a server a test starts (the program's remote port). It
// lies below the system's range of ephemeral ports: the client connections of the tests that run
// beside this one take their local ports from that range, and one of them could take a port probed
// there in the moment before the server listens on it.
quint16 freePort();

} // namespace testsupport
