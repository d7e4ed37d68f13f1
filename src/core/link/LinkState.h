#pragma once
// The link's state and the helpers its files share (SerialLink.cpp: the port, the exchange's
// course, the blocking road and the link's public calls; FrameReading.cpp: the reply readers;
// AwaitedExchange.cpp: the awaited exchanges of every sequence, runs and screens alike, and their
// turns). Internal to core/link.
#include "core/link/CommandCodes.h"
#include "core/link/FrameCodec.h"
#include "core/link/FrameLog.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "platform/Clock.h"

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CWSerial;

namespace seriallink::detail {

// A link message of a run, held until RF is off: the reason and the command (Cmd_Hex) it was
// reported for.
struct LinkMessage {
    QString reason;
    QString command;
};

// One exchange's course: its frame, the port it went to, the wait for its reply under way, its
// own resend state and its result as it stands.
struct Course {
    std::array<uint8_t, FrameCodec::kMaxFrame> frame{};
    int frameSize = 0;
    int command = 0;
    SerialPortBase* port = nullptr;
    qint64 waitFrom = 0;   // the start of the wait for the first reply byte
    bool optional = false, probe = false;  // the request's marks
    bool optionalDecided = false, probeDecided = false;  // a reply has settled each mark
    short retryReq = 0, retryCount = 0;  // a resend asked for; resends asked so far
    seriallink::Reply reply;          // its result
    bool finishing = false;  // another caller is finishing it (finishHeldExchange)
    bool done = false;       // another caller finished it while it was held
    clk::Wake data;          // set as reply bytes come in while it is held
};

struct TurnWaiter;

struct LinkState {
    SerialPortBase* port = nullptr;
    std::unique_ptr<CWSerial> ownPort;
    FrameLog log{256};
    int exchangeDepth = 0;
    int messageDepth = 0;
    QPointer<PTimer> timer3;
    QPointer<PTimer> timer4;
    seriallink::PortFactory portFactory;
    qint64 replyDeadline = -1;  // -1: none
    bool lastWritten = false;   // the last exchange's frame left through the port
    // Frame errors reported while a run was on, with the command they were reported for: shown
    // once the run is off.
    std::vector<LinkMessage> runErrors;
    bool failedRunOff = false;   // a failed exchange ended an RF run whose off frames are to come
    bool hpaOffOwed = false;     // HPA-off frames that did not reach the unit (settleHpaOff)
    QPointer<PTimer> owedRetry;  // the tries to open the port again while they are owed
    bool portNamed = false;      // openInstrumentPort has set the port the configuration names
    std::shared_ptr<Course> held;  // the awaited exchange whose reply wait holds the link
    bool turnTaken = false;        // an awaited exchange has the link, or its turn is handed on
    std::deque<TurnWaiter*> turns; // the awaited exchanges waiting for their turn, in order
};

LinkState& state();

// Marks the time a reader owns the port: an exchange (blocking, or awaited in its reply wait), or
// the data-received reader.
struct ExchangeScope {
    ExchangeScope() { ++state().exchangeDepth; }
    ~ExchangeScope() { --state().exchangeDepth; }
};

// Where an exchange stands: a frame to send (again), a first reply byte to wait for, the end
// to report (reply or time-out), or over with nothing more to do (past the close's deadline).
enum class Step { Send, Wait, Finish, Over };

// Shows a message raised by an exchange; nested exchanges stay out while it is open.
void rs232Message(const QString& reason);

// The activity indicators' timers: started on a frame's way, stopped once its tick is over.
void startIndicator(PTimer* t);
void stopIndicator(PTimer* t);

// The exchange's course (SerialLink.cpp): its start, its frame written, the wait for the first
// reply byte, the reply read and its end; driveExchange runs it with blocking waits.
qint64 firstBytePoll(const Course& x);
bool beginExchange(Course& x, const seriallink::Request& request);
Step sendFrame(Course& x);
Step afterWait(Course& x, bool byteCame);
void publish(const Course& x);
void finishExchange(Course& x);
void driveExchange(Course& x, Step step);
// A whole exchange with blocking waits (Send_Command, sendOff).
void blockingExchange(const seriallink::Request& request);

// Reads and checks one reply frame into the exchange's result (FrameReading.cpp); called once a
// byte waits. False when the read itself failed (short frame, LEN above 253): the exchange then
// ends on the time-out path.
bool Read_Reply(Course& x);

// Ends the awaited exchange whose reply wait holds the link, if any, its wait blocking on the
// same limit (AwaitedExchange.cpp): only a blocking exchange reaches it (the owed HPA-off frames
// of sendOff, the start-up's frames before the window shows, the link's tests); an awaited caller
// waits for its turn instead.
void finishHeldExchange();

// An off frame as both its roads send it (sendOff, offFrame): one data byte (HPA off 0, path
// off 1), carrier k as index.
inline Request offRequest(int command, int k) { return Request::byte(command, k, command == rfcmd::Hpa ? 0 : 1); }

} // namespace seriallink::detail
