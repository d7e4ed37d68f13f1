#pragma once
// The link's state and the helpers its files share (SerialLink.cpp: the port, the exchange's
// course and the link's public calls; FrameReading.cpp: the reply readers; AwaitedExchange.cpp:
// the run's awaited exchanges and their turns). Internal to core/link.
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

// What the caller gives an exchange as it asks for it: the frame's data bytes (Tx_Data from
// position 6) and its optional and probe marks, taken (the marks go back to 0) so that they are
// this exchange's alone, whatever is asked before its turn comes.
struct Asked {
    std::array<uint8_t, 256> tx{};
    short optional = 0, probe = 0;

    static Asked take();
};

// One exchange's course: its frame, the port it went to, the wait for its reply under way, its
// own resend state and its result as it stands.
struct Course {
    std::array<uint8_t, FrameCodec::kMaxFrame> frame{};
    int frameSize = 0;
    int command = 0;
    SerialPortBase* port = nullptr;
    qint64 waitFrom = 0;   // the start of the wait for the first reply byte
    short optional = 0, probe = 0;     // the caller's marks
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
    bool lastWritten = false;   // the last frame Send_Command tried left through the port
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

// Marks the time a reader owns the port: Send_Command, or the data-received reader.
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
bool beginExchange(Course& x, const Asked& asked, int len, int mode, int command, int index);
Step sendFrame(Course& x);
Step afterWait(Course& x, bool byteCame);
void publish(const Course& x);
void finishExchange(Course& x);
void driveExchange(Course& x, Step step);

// Reads and checks one reply frame into the exchange's result (FrameReading.cpp); called once a
// byte waits. False when the read itself failed (short frame, LEN above 253): the exchange then
// ends on the time-out path.
bool Read_Reply(Course& x);

// Ends the awaited exchange whose reply wait holds the link, if any (AwaitedExchange.cpp).
void finishHeldExchange();

// An off frame as both its roads send it (sendOff, offFrame): LEN 6, mode 0, carrier k as index,
// its one data byte at Tx_Data 6 (HPA off 0, path off 1), which offFrameData puts there.
constexpr int kOffFrameLen = 6;
constexpr int kOffFrameMode = 0;
inline void offFrameData(int command) { G.Tx_Data[6] = static_cast<uint8_t>(command == rfcmd::Hpa ? 0 : 1); }

} // namespace seriallink::detail
