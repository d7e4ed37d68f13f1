#include "core/link/SerialLink.h"

#include "core/link/CommandCodes.h"
#include "core/link/FrameCodec.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/util/AppExit.h"
#include "core/util/TextRoutines.h"
#include "core/util/MessageBox.h"
#include "platform/CWSerial.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A link message of a run, held until RF is off: the reason and the command (Cmd_Hex) it was
// reported for.
struct LinkMessage {
    QString reason;
    QString command;
};

struct Course;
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

LinkState& state()
{
    static LinkState s;
    return s;
}

// Marks the time a reader owns the port: Send_Command, or the data-received reader.
struct ExchangeScope {
    ExchangeScope() { ++state().exchangeDepth; }
    ~ExchangeScope() { --state().exchangeDepth; }
};

// A frame as read from the port: positions 1..LEN+2 (0 unused), and how many were read.
struct ReadFrame {
    std::array<uint8_t, 256> b{};
    int count = 0;  // positions 1..count hold bytes
};

// Shows a message raised by an exchange (Send_Command, Read_Reply, the time-out path). While it
// is open, nested exchanges stay out (see Send_Command), so a timer firing inside the dialog
// cannot disturb the exchange that raised it. A sender refused there may have marked its
// command optional or a probe; that mark is not the running exchange's and is dropped.
void rs232Message(const QString& reason)
{
    const short optional = G.Cmd_Optional;
    const short probe = G.Cmd_Probe;
    ++state().messageDepth;
    Message_Box("RS-232C communication error\r\n" + reason + " (" + G.Cmd_Hex + ")", msgstyle::Warning,
                "RS-232C Error");
    --state().messageDepth;
    G.Cmd_Optional = optional;
    G.Cmd_Probe = probe;
}

// Shows held link messages in order, each with the command it was reported for.
void showLinkMessages(const std::vector<LinkMessage>& messages)
{
    for (const LinkMessage& m : messages) {
        G.Cmd_Hex = m.command;
        rs232Message(m.reason);
    }
}

void startIndicator(PTimer* t)
{
    if (t)
        t->setInterval(seriallink::kIndicatorMs);
}

void stopIndicator(PTimer* t)
{
    if (t)
        t->setInterval(0);
}

PTimer* makeIndicator(void (*tick)())
{
    auto* t = new PTimer(QCoreApplication::instance());
    t->setInterval(0);
    t->onTimer = tick;
    return t;
}

// Takes one byte, waiting up to kByteWaitMs for it. A port that closed (its device went away)
// gives nothing more.
bool readByte(SerialPortBase& p, uint8_t& out)
{
    if (p.bytesAvailable() < 1) {
        const qint64 t0 = clk::elapsedMs();
        while (p.bytesAvailable() < 1) {
            const qint64 left = seriallink::kByteWaitMs - (clk::elapsedMs() - t0);
            if (left <= 0 || !p.isOpen())
                return false;
            p.waitForData(static_cast<int>(left));
        }
    }
    return p.read(&out, 1) == 1;
}

// Reads header, LEN and the rest of a frame. Stops after a header that is not 0xAA (count 1).
// False when a byte did not come or LEN does not fit the 256-byte buffer.
bool readFrame(SerialPortBase& p, ReadFrame& f)
{
    uint8_t byte = 0;
    if (!readByte(p, byte))
        return false;
    f.b[1] = byte;
    f.count = 1;
    if (byte != FrameCodec::kHeader)
        return true;
    if (!readByte(p, byte))
        return false;
    f.b[2] = byte;
    f.count = 2;
    if (byte > FrameCodec::kMaxLen)
        return false;
    const int last = byte + 2;
    for (int k = 3; k <= last; ++k) {
        if (!readByte(p, f.b[static_cast<std::size_t>(k)]))
            return false;
        f.count = k;
    }
    return true;
}

void logRx(const ReadFrame& f, const QString& note)
{
    state().log.record(FrameLog::Dir::Rx, f.b.data() + 1, static_cast<std::size_t>(f.count), note);
}

// The one frame check of both readers: the codec's verdict on a whole frame as read. A LEN below
// 5 (no room for status, command and index) is BadLength, an incomplete packet.
FrameCodec::Parse check(const ReadFrame& f)
{
    return FrameCodec::parse(std::span<const uint8_t>(f.b.data() + 1, static_cast<std::size_t>(f.count)));
}

bool incomplete(FrameCodec::Parse v)
{
    return v == FrameCodec::Parse::BadLength || v == FrameCodec::Parse::BadTerminator;
}

// One tick of an activity indicator (0 transmit, 1 receive): on for two ticks, then off.
void indicatorTick(int index, short& count, PTimer* timer)
{
    hook::call(hooks().linkActivity, index, true);
    ++count;
    if (count >= 2) {
        hook::call(hooks().linkActivity, index, false);
        stopIndicator(timer);
        count = 0;
    }
}

// A complete frame goes into Rx_Buf; a partial one never does, so the last reply stays whole.
void commit(const ReadFrame& f)
{
    std::copy(f.b.begin() + 1, f.b.begin() + 1 + f.count, G.Rx_Buf.begin() + 1);
}

// The retry rule for a frame error: true when the frame is to be sent again. A frame error
// reported while a run is on ends the run (Send_Command): its message waits until RF is off.
bool frameError(const QString& reason)
{
    if (G.Retry_Count < 3) {
        ++G.Retry_Count;
        G.Retry_Req = 1;
        return true;
    }
    if (run::owner().rfOn())
        state().runErrors.push_back({reason, G.Cmd_Hex});
    else
        rs232Message(reason);
    G.Comm_Fail = 1;
    return false;
}

// The flags of one exchange: those its caller sets before it (the optional and probe marks),
// those it keeps on the way (retries, the command) and its result (the reply, Reply_Ok, the
// optional command's and the probe's verdicts).
struct ExchangeFlags {
    std::array<uint8_t, 256> rx{};
    short replyOk = 0, retryReq = 0, retryCount = 0, optional = 0, unsupported = 0, probe = 0,
          rejected = 0;
    QString cmdHex;

    static ExchangeFlags take()
    {
        return {G.Rx_Buf,      G.Reply_Ok,        G.Retry_Req, G.Retry_Count, G.Cmd_Optional,
                G.Cmd_Unsupported, G.Cmd_Probe, G.Cmd_Rejected, G.Cmd_Hex};
    }
    void put() const
    {
        G.Rx_Buf = rx;
        G.Reply_Ok = replyOk;
        G.Retry_Req = retryReq;
        G.Retry_Count = retryCount;
        G.Cmd_Optional = optional;
        G.Cmd_Unsupported = unsupported;
        G.Cmd_Probe = probe;
        G.Cmd_Rejected = rejected;
        G.Cmd_Hex = cmdHex;
    }
};

// One exchange's course: its frame, the port it went to and the wait for its reply under way.
struct Course {
    std::array<uint8_t, FrameCodec::kMaxFrame> frame{};
    int frameSize = 0;
    int command = 0;
    SerialPortBase* port = nullptr;
    qint64 waitFrom = 0;   // the start of the wait for the first reply byte
    ExchangeFlags flags;   // its own flags while it is held (see HeldWait)
    bool finishing = false;  // another caller is finishing it (finishHeldExchange)
    bool done = false;       // another caller finished it while it was held
    clk::Wake data;          // set as reply bytes come in while it is held
};

// The awaited exchanges' turns at the link: one at a time, in the order they were asked for.
// An exchange waiting for its turn is woken when the one before it has ended.
struct TurnWaiter {
    clk::Wake wake;
    bool handed = false;  // the turn is its own, its resumption still to come
};

// Where an exchange stands: a frame to send (again), a first reply byte to wait for, the end
// to report (reply or time-out), or over with nothing more to do (past the close's deadline).
enum class Step { Send, Wait, Finish, Over };

// How the wait for the first reply byte stands: 0 a byte waits, -1 the wait is over without one
// (kReplyWaitMs passed, or the close's deadline: no reply wait reaches past it; or the port
// closed as its device went away), else the milliseconds to wait before looking again.
qint64 firstBytePoll(const Course& x)
{
    SerialPortBase& p = *x.port;
    if (p.bytesAvailable() >= 1)
        return 0;
    qint64 limit = seriallink::kReplyWaitMs;
    if (state().replyDeadline >= 0)
        limit = std::min(limit, state().replyDeadline - x.waitFrom);
    const qint64 passed = clk::elapsedMs() - x.waitFrom;
    if (passed > limit || !p.isOpen())
        return -1;
    return std::clamp<qint64>(limit - passed + 1, 1, 50);
}

// The first reply byte, waited for without processing events.
bool waitFirstByte(const Course& x)
{
    qint64 poll = firstBytePoll(x);
    for (; poll > 0; poll = firstBytePoll(x))
        x.port->waitForData(static_cast<int>(poll));
    return poll == 0;
}

// The link messages of a run that a broken link ended. RF is off first: a dialog may wait long
// for a person. The RF run's task sends its off frames as its next step: the messages then wait
// for them (rfOffFrames hands them on, runOffFramesTried).
void reportRunEnd(std::vector<LinkMessage> messages)
{
    // A broken link ends the run that is on, as the operator's RF off does: an RF or aging run
    // with its off sequence, a fault-location measurement through its stop request (it sends its
    // closing frames as it sees the request; those that cannot leave are owed).
    if (run::owner().transmitting()) {
        // The RF run's off frames, still to come, start the link over: once tried, it counts as
        // failed again.
        if (run::owner().rfOn())
            state().failedRunOff = true;
        run::owner().stop(run::Why::Link);
    }
    auto& waiting = state().runErrors;
    // The switch is off and the run still on: its off frames are still to come.
    if (run::owner().rfOn() && !run::owner().rfSwitchOn()) {
        waiting.insert(waiting.end(), messages.begin(), messages.end());
        return;
    }
    showLinkMessages(messages);
}

// The link's exchange state as the owed HPA-off frames find it, and back as it was once they
// are out: the sending may run inside a handler's wait for a reply or inside the message of a
// failed exchange, which find the link as they left it, and a failed link still refuses
// commands until a start-over. That message stops every frame while it is open (Send_Command);
// these frames are not the failed exchange's and go out under it.
class KeptExchange {
public:
    KeptExchange()
        : m_flags(ExchangeFlags::take()),
          m_tx(G.Tx_Data),
          m_commFail(G.Comm_Fail),
          m_flushRx(G.Flush_Rx),
          m_image(G.Link_Image),
          m_lastWritten(state().lastWritten),
          m_messageDepth(std::exchange(state().messageDepth, 0))
    {
    }
    ~KeptExchange()
    {
        const short image = G.Link_Image;
        m_flags.put();
        G.Tx_Data = m_tx;
        G.Comm_Fail = m_commFail;
        G.Flush_Rx = m_flushRx;
        state().lastWritten = m_lastWritten;
        state().messageDepth = m_messageDepth;
        if (image != m_image)
            seriallink::setLinkImage(m_image);
    }
    KeptExchange(const KeptExchange&) = delete;
    KeptExchange& operator=(const KeptExchange&) = delete;

private:
    ExchangeFlags m_flags;
    std::array<uint8_t, 256> m_tx;
    short m_commFail, m_flushRx, m_image;
    bool m_lastWritten;
    int m_messageDepth;
};

// Both HPA-off pairs the link owes, on a port that has just opened, before anything else.
void payOwedHpaOff()
{
    if (!state().hpaOffOwed)
        return;
    // A message the frames raise waits until the link's state is back.
    messagebox::Hold hold;
    bool written = false;
    {
        KeptExchange kept;
        G.Comm_Fail = 0;
        G.Flush_Rx = 1;
        written = Send_Owed_Hpa_Off_Pairs();
    }
    seriallink::settleHpaOff(written);
}

// One try of the owed frames: a port whose device is not there opens again on its name, and
// its opening sends them.
void owedRetryTick()
{
    if (state().hpaOffOwed && seriallink::port().deviceLost() && seriallink::openInstrumentPort())
        G.Flush_Rx = 1;
}

void timeoutPath()
{
    seriallink::setLinkImage(1);
    stopIndicator(seriallink::Timer3());
    stopIndicator(seriallink::Timer4());
    if (G.Flush_Rx == 1)
        seriallink::port().discardInput();
    // The message is this exchange's, not one of the RF-off frames'; it shows once per run of
    // the program.
    std::vector<LinkMessage> messages;
    if (G.Comm_Err_Shown == 0)
        messages.push_back({QStringLiteral("Response timeout"), G.Cmd_Hex});
    G.Comm_Err_Shown = 1;
    reportRunEnd(std::move(messages));
    // The off frames of the run may have come through: the link still counts as failed.
    seriallink::setLinkImage(1);
    G.Comm_Fail = 1;
}

// Starts an exchange: nothing goes out while the link has failed or a link message is open
// (its dialog runs events, and an exchange started from there would overwrite the reply and
// retry count of the one that raised it). Builds the frame.
bool beginExchange(Course& x, int len, int mode, int command, int index)
{
    state().lastWritten = false;
    if (G.Comm_Fail == 1 || seriallink::linkMessageOpen())
        return false;
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer3());
    G.Retry_Count = 0;
    x.command = command;
    if (len >= FrameCodec::kMinLen && len <= FrameCodec::kMaxLen)
        x.frameSize = FrameCodec::build(x.frame.data(), static_cast<uint8_t>(mode),
                                        static_cast<uint8_t>(command), static_cast<uint8_t>(index),
                                        G.Tx_Data.data() + 6, static_cast<std::size_t>(len - 5));
    return true;
}

// Writes the exchange's frame (again) and starts the wait for its reply.
Step sendFrame(Course& x)
{
    G.Retry_Req = 0;
    SerialPortBase& p = seriallink::port();
    x.port = &p;
    if (G.Flush_Rx == 1)
        p.discardInput();
    const bool written =
        x.frameSize > 0 && p.isOpen() && p.writeFrame(x.frame.data(), static_cast<std::size_t>(x.frameSize));
    state().lastWritten = written;
    state().log.record(FrameLog::Dir::Tx, x.frame.data(), static_cast<std::size_t>(x.frameSize),
                       written ? QString() : QStringLiteral("not written"));
    G.Cmd_Hex = Hex_Str(x.command & 0xFF, 2);
    G.Reply_Ok = 0;
    // Past the close's deadline the frame is only written: nobody waits for its reply.
    if (written && seriallink::replyDeadlinePassed()) {
        stopIndicator(seriallink::Timer3());
        return Step::Over;
    }
    if (!written)
        return Step::Finish;
    x.waitFrom = clk::elapsedMs();
    return Step::Wait;
}

// Reads the reply once its first byte came: a frame error asks for the frame again.
Step afterWait(Course& x, bool byteCame)
{
    if (!byteCame)
        return Step::Finish;
    if (!Read_Reply()) {
        G.Reply_Ok = 0;
        return Step::Finish;
    }
    if (G.Retry_Req != 1 || seriallink::replyDeadlinePassed())
        return Step::Finish;
    if (G.Retry_Count >= 5) {
        x.port->discardInput();
        return Step::Finish;
    }
    return Step::Send;
}

// The exchange's end: the link image of a reply, or the time-out path.
void finishExchange()
{
    if (G.Reply_Ok != 0) {
        // A frame error reported above has set Comm_Fail: the link is not working. Reported
        // during a run, it ends the run as a time-out does (the resends have not mended it).
        seriallink::setLinkImage(G.Comm_Fail == 1 ? 1 : 2);
        if (G.Comm_Fail == 1 && run::owner().rfOn() && !state().runErrors.empty()) {
            auto messages = std::move(state().runErrors);
            state().runErrors.clear();
            reportRunEnd(std::move(messages));
            seriallink::setLinkImage(1);
            G.Comm_Fail = 1;
        }
        return;
    }
    timeoutPath();
}

// Runs an exchange from its step to its end, its reply waits blocking.
void driveExchange(Course& x, Step step)
{
    while (step == Step::Send || step == Step::Wait)
        step = step == Step::Send ? sendFrame(x) : afterWait(x, waitFirstByte(x));
    if (step == Step::Finish)
        finishExchange();
}

// An awaited exchange holds the link while its reply wait is suspended, with its own flags; a
// sequence destroyed there lets the link go.
class HeldWait {
public:
    explicit HeldWait(const std::shared_ptr<Course>& x) : m_x(x)
    {
        x->flags = ExchangeFlags::take();
        state().held = x;
    }
    ~HeldWait()
    {
        if (state().held == m_x)
            state().held.reset();
    }
    HeldWait(const HeldWait&) = delete;
    HeldWait& operator=(const HeldWait&) = delete;

private:
    std::shared_ptr<Course> m_x;
};

// Another frame is to go out while an awaited exchange waits for its reply: that exchange is
// finished first, its wait blocking on the same limit, so frames never cross a pending reply.
// Its result is kept for its sequence; the caller's optional and probe marks stay the caller's.
void finishHeldExchange()
{
    const std::shared_ptr<Course> x = std::move(state().held);
    state().held.reset();
    if (!x)
        return;
    ExchangeScope scope;
    x->finishing = true;
    const ExchangeFlags caller = ExchangeFlags::take();
    x->flags.put();
    driveExchange(*x, Step::Wait);
    x->flags = ExchangeFlags::take();
    x->done = true;
    G.Cmd_Optional = caller.optional;
    G.Cmd_Probe = caller.probe;
}

// The link's next turn goes to the exchange that has waited longest.
void passTurnOn()
{
    LinkState& s = state();
    s.turnTaken = false;
    if (s.turns.empty())
        return;
    TurnWaiter* next = s.turns.front();
    s.turns.pop_front();
    s.turnTaken = true;
    next->handed = true;
    next->wake.set();
}

// An awaited exchange's turn at the link, from its asking to its end: it waits while another
// awaited exchange has the link or waits before it. Its end, or a sequence destroyed on the way,
// hands the turn to the next.
class Turn {
public:
    Turn()
    {
        LinkState& s = state();
        if (s.turnTaken || !s.turns.empty()) {
            s.turns.push_back(&m_waiter);
            return;
        }
        s.turnTaken = true;
        m_waiter.handed = true;
    }
    ~Turn()
    {
        if (m_waiter.handed) {
            passTurnOn();
            return;
        }
        auto& turns = state().turns;
        turns.erase(std::remove(turns.begin(), turns.end(), &m_waiter), turns.end());
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    bool mine() const { return m_waiter.handed; }
    clk::Wake& wake() { return m_waiter.wake; }

private:
    TurnWaiter m_waiter;
};

// How long a held reply wait sleeps before it looks again: until the bytes a simulated line has
// due, else until the port's notification wakes it, looking at least every kReplyPollMs.
// The data byte of an off frame: HPA off 0, path off 1.
uint8_t offDataByte(int command) { return static_cast<uint8_t>(command == rfcmd::Hpa ? 0 : 1); }

qint64 nextLook(const Course& x, qint64 poll)
{
    if (x.finishing)
        return seriallink::kReplyPollMs;
    const qint64 due = x.port->msUntilData();
    if (due >= 0)
        return std::clamp<qint64>(due, 1, poll);
    return std::min<qint64>(poll, seriallink::kReplyPollMs);
}

} // namespace

namespace seriallink {

void setPort(SerialPortBase* port) { state().port = port; }

SerialPortBase& port()
{
    LinkState& s = state();
    if (s.port)
        return *s.port;
    if (!s.ownPort) {
        s.ownPort = std::make_unique<CWSerial>();
        // The port closes with the application, not after it.
        qAddPostRoutine([] { state().ownPort.reset(); });
    }
    return *s.ownPort;
}

FrameLog& frameLog() { return state().log; }

void setPortFactory(PortFactory factory) { state().portFactory = std::move(factory); }

std::unique_ptr<SerialPortBase> makePort()
{
    if (state().portFactory)
        return state().portFactory();
    return std::make_unique<CWSerial>();
}

void setLinkImage(int image)
{
    G.Link_Image = static_cast<short>(image);
    if (hooks().linkStateChanged)
        hooks().linkStateChanged(image == 2);
}

PTimer* Timer3()
{
    LinkState& s = state();
    if (!s.timer3 && QCoreApplication::instance())
        s.timer3 = makeIndicator(&Timer3_Timer);
    return s.timer3.data();
}

PTimer* Timer4()
{
    LinkState& s = state();
    if (!s.timer4 && QCoreApplication::instance())
        s.timer4 = makeIndicator(&Timer4_Timer);
    return s.timer4.data();
}

void resetState()
{
    LinkState& s = state();
    s.port = nullptr;
    s.log.clear();
    s.exchangeDepth = 0;
    s.messageDepth = 0;
    s.portFactory = nullptr;
    s.replyDeadline = -1;
    s.lastWritten = false;
    s.runErrors.clear();
    s.failedRunOff = false;
    stopIndicator(s.timer3.data());
    stopIndicator(s.timer4.data());
    s.hpaOffOwed = false;
    if (s.owedRetry)
        s.owedRetry->setInterval(0);
    s.portNamed = false;
    s.held.reset();
    s.turnTaken = false;
    s.turns.clear();
}

bool openInstrumentPort()
{
    SerialPortBase& p = port();
    p.baudRate = 115200;
    p.commPort = G.Com_Port;
    p.dataBits = 8;
    state().portNamed = true;
    if (!p.open())
        return false;
    payOwedHpaOff();
    return true;
}

void startOver()
{
    // An exchange whose reply wait holds the link ends first: its failure comes before the
    // start-over, not after it.
    finishHeldExchange();
    if (port().deviceLost() && openInstrumentPort())
        G.Flush_Rx = 1;
    G.Comm_Fail = 0;
}

bool lastFrameWritten() { return state().lastWritten; }

void settleHpaOff(bool allWritten)
{
    LinkState& s = state();
    s.hpaOffOwed = !allWritten;
    if (allWritten) {
        if (s.owedRetry)
            s.owedRetry->setInterval(0);
        return;
    }
    if (!s.owedRetry && QCoreApplication::instance()) {
        s.owedRetry = new PTimer(QCoreApplication::instance());
        s.owedRetry->setInterval(0);
        s.owedRetry->onTimer = &owedRetryTick;
    }
    // Tries under way keep their pace: a further debt does not put the next try off.
    if (s.owedRetry && s.owedRetry->Interval() == 0)
        s.owedRetry->setInterval(kOwedRetryMs);
}

bool hpaOffOwed() { return state().hpaOffOwed; }

bool instrumentPortNamed() { return state().portNamed || port().isOpen(); }

void runOffFramesTried()
{
    if (std::exchange(state().failedRunOff, false)) {
        seriallink::setLinkImage(1);
        G.Comm_Fail = 1;
    }
    auto waiting = std::move(state().runErrors);
    state().runErrors.clear();
    if (!waiting.empty())
        run::owner().showOnceOff([waiting] { showLinkMessages(waiting); });
}

bool exchangeActive() { return state().exchangeDepth > 0; }
bool linkMessageOpen() { return state().messageDepth > 0; }

void setReplyDeadline(qint64 atMs) { state().replyDeadline = atMs; }

bool replyDeadlinePassed()
{
    const qint64 d = state().replyDeadline;
    return d >= 0 && clk::elapsedMs() >= d;
}

void putWord(int pos, double value)
{
    if (pos < 0 || pos + 1 >= static_cast<int>(G.Tx_Data.size()))
        return;
    const QString h = Hex_Str(value, 4);
    G.Tx_Data[static_cast<std::size_t>(pos)] = static_cast<uint8_t>(Hex_Val(h.left(2)));
    G.Tx_Data[static_cast<std::size_t>(pos + 1)] = static_cast<uint8_t>(Hex_Val(h.right(2)));
}

bool sendOff(int command, int k)
{
    // An exchange whose reply wait holds the link ends first: its failure must not stop the off
    // frame.
    finishHeldExchange();
    G.Comm_Fail = 0;
    G.Tx_Data[6] = offDataByte(command);
    Send_Command(6, 0, command, k);
    return lastFrameWritten();
}

bool closeHurried()
{
    if (!appexit::abortRequested())
        return false;
    if (!replyDeadlinePassed())
        setReplyDeadline(clk::elapsedMs());
    return true;
}

bool hpaOffPairs(const std::function<void()>& pause)
{
    bool written = true;
    for (int k = 1; k <= 2; ++k) {
        written = sendOff(rfcmd::Hpa, k) && written;
        pause();
        written = sendOff(rfcmd::Path, k) && written;
    }
    return written;
}

} // namespace seriallink

bool Send_Owed_Hpa_Off_Pairs()
{
    return seriallink::hpaOffPairs([] {
        if (!seriallink::closeHurried())
            clk::sleepNoEvents(seriallink::kHpaPathPauseMs);
    });
}

void Serial_Connetion()
{
    if (seriallink::openInstrumentPort()) {
        G.Flush_Rx = 1;
        return;
    }
    G.Flush_Rx = 0;
    seriallink::setLinkImage(1);
    Message_Box(QString("The communication port(") + "COM " + QString::number(G.Com_Port) + ")" +
                    " of the computer was not opened." + "\r\n" +
                    "Change the communication port from the 'KTRN Configration File",
                msgstyle::OkOnly, "The Communication error");
}

void Send_Command(int len, int mode, int command, int index)
{
    finishHeldExchange();
    Course x;
    if (!beginExchange(x, len, mode, command, index))
        return;
    ExchangeScope scope;
    driveExchange(x, Step::Send);
}

namespace seriallink {

namespace {

// The awaited exchange; an off frame's (clearsFailure) is tried even when the link reported a
// failure before its turn.
coro::Task<> awaitedExchange(int len, int mode, int command, int index, bool clearsFailure)
{
    // The frame's data and its optional and probe marks are the caller's as it asks: another
    // exchange may run before this one's turn comes.
    const std::array<uint8_t, 256> tx = G.Tx_Data;
    const short optional = std::exchange(G.Cmd_Optional, short{0});
    const short probe = std::exchange(G.Cmd_Probe, short{0});
    Turn turn;
    if (!turn.mine())
        co_await turn.wake();
    if (clearsFailure)
        G.Comm_Fail = 0;
    G.Tx_Data = tx;
    G.Cmd_Optional = optional;
    G.Cmd_Probe = probe;
    const auto x = std::make_shared<Course>();
    if (!beginExchange(*x, len, mode, command, index))
        co_return;
    // Bytes that come in while the wait is suspended are this exchange's reply.
    ExchangeScope scope;
    Step step = Step::Send;
    while (step == Step::Send || step == Step::Wait) {
        if (step == Step::Send) {
            step = sendFrame(*x);
            continue;
        }
        qint64 poll = firstBytePoll(*x);
        if (poll > 0) {
            HeldWait held(x);
            // While another caller finishes this exchange (its message may run events), the
            // port is that caller's: the sequence only waits for the end.
            while (!x->done && (x->finishing || (poll = firstBytePoll(*x)) > 0)) {
                x->data.reset();
                co_await x->data.orAfter(nextLook(*x, poll));
            }
            // Finished by a plain exchange, its result is the sequence's; resumed with the link
            // still its own, it goes on with its own flags.
            x->flags.put();
            if (x->done)
                co_return;
        }
        step = afterWait(*x, poll == 0);
    }
    if (step == Step::Finish)
        finishExchange();
}

} // namespace

coro::Task<> exchange(int len, int mode, int command, int index)
{
    return awaitedExchange(len, mode, command, index, false);
}

bool linkBusy() { return state().turnTaken || !state().turns.empty(); }

coro::Task<> linkFree()
{
    Turn turn;
    if (!turn.mine())
        co_await turn.wake();
}

coro::Task<bool> offFrame(int command, int k)
{
    G.Tx_Data[6] = offDataByte(command);
    co_await awaitedExchange(6, 0, command, k, true);
    co_return lastFrameWritten();
}

} // namespace seriallink

bool Read_Reply()
{
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer4());

    ReadFrame f;
    if (!readFrame(seriallink::port(), f)) {
        logRx(f, f.count >= 2 && f.b[2] > FrameCodec::kMaxLen ? "LEN above 253" : "short read");
        return false;
    }
    if (f.b[1] != FrameCodec::kHeader) {
        logRx(f, "bad header");
        ++G.Retry_Count;
        G.Retry_Req = 1;
        return true;
    }
    commit(f);
    const auto& rx = G.Rx_Buf;

    // Terminator, then checksum (only over a frame with its terminator in place).
    const FrameCodec::Parse verdict = check(f);
    const bool tooShort = verdict == FrameCodec::Parse::BadLength;
    if (incomplete(verdict)) {
        logRx(f, "bad terminator");
        if (frameError("Lost or incomplete data packet"))
            return true;
    } else if (verdict == FrameCodec::Parse::BadChecksum) {
        logRx(f, "bad checksum");
        if (frameError("Checksum error"))
            return true;
    } else {
        logRx(f, rx[3] >= 3 && rx[3] <= 5 ? QString("status %1").arg(rx[3]) : QString());
    }

    if (!tooShort) {
        switch (rx[3]) {
        case 3:
            if (G.Cmd_Optional == 1) {
                G.Cmd_Unsupported = 1;
                G.Cmd_Optional = 0;
            } else if (G.Cmd_Probe == 1) {
                G.Cmd_Rejected = 1;
                G.Cmd_Probe = 0;
            } else if (frameError("Invalid command")) {
                return true;
            }
            break;
        case 4:
            if (frameError("Invalid data length"))
                return true;
            break;
        case 5:
            if (frameError("Invalid or missing header"))
                return true;
            break;
        default:
            break;
        }
    }

    if (G.Cmd_Optional == 1) {
        G.Cmd_Unsupported = 0;
        G.Cmd_Optional = 0;
    } else if (G.Cmd_Probe == 1) {
        G.Cmd_Rejected = 0;
        G.Cmd_Probe = 0;
    }
    G.Reply_Ok = 1;
    return true;
}

void CWSerial1_DataReceived()
{
    // Bytes that come in while Send_Command waits for or reads its reply are that reply; an
    // awaited exchange waiting for them is woken.
    if (seriallink::exchangeActive() || seriallink::linkMessageOpen()) {
        if (const std::shared_ptr<Course>& held = state().held)
            held->data.set();
        return;
    }
    // The port raises its notification again while this reader polls it for the rest of a
    // frame; those bytes belong to this call.
    ExchangeScope scope;
    SerialPortBase& p = seriallink::port();
    if (!p.isOpen() || p.bytesAvailable() < 1)
        return;
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer4());

    ReadFrame f;
    const bool complete = readFrame(p, f);
    if (!complete) {
        // A frame cut short or too long for the buffer: nothing of it is kept.
        logRx(f, "data received: short read");
        Message_Box("COM ERROR Occurred!.", msgstyle::Warning, "COMPORT ERROR");
        G.Comm_Fail = 1;
        if (G.Flush_Rx == 1)
            p.discardInput();
        return;
    }
    if (f.b[1] != FrameCodec::kHeader) {
        // A stray byte is no reply: it is dropped and the last reply stays as it was.
        logRx(f, "data received: no header");
        if (G.Flush_Rx == 1)
            p.discardInput();
        return;
    }
    commit(f);
    const auto& rx = G.Rx_Buf;
    const FrameCodec::Parse verdict = check(f);
    const bool tooShort = verdict == FrameCodec::Parse::BadLength;
    if (incomplete(verdict)) {
        logRx(f, "data received: bad terminator");
        Message_Box("COM ERROR Occurred!.", msgstyle::Warning, "COMPORT ERROR");
        G.Comm_Fail = 1;
    } else if (verdict == FrameCodec::Parse::BadChecksum) {
        logRx(f, "data received: bad checksum");
        Message_Box("CHECK SUM is Not Matched!.", msgstyle::Warning, "CHECK SUM ERROR");
        G.Comm_Fail = 1;
    } else {
        logRx(f, "data received");
    }
    if (G.Flush_Rx == 1)
        p.discardInput();
    if (!tooShort && rx[3] == 3) {
        Message_Box("COMPORT ERROR or CHECK SUM ERROR!.", msgstyle::Warning, "COMPORT ERROR or CHECK SUM ERROR");
        G.Comm_Fail = 1;
    }
    G.Reply_Ok = 1;
}

void Timer3_Timer() { indicatorTick(0, G.Led_Tx_Count, seriallink::Timer3()); }

void Timer4_Timer() { indicatorTick(1, G.Led_Rx_Count, seriallink::Timer4()); }
