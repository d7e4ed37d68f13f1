#include "core/link/SerialLink.h"

#include "core/link/CommandCodes.h"
#include "core/link/LinkState.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/util/AppExit.h"
#include "core/util/TextRoutines.h"
#include "core/util/MessageBox.h"
#include "platform/CWSerial.h"
#include "platform/Clock.h"
#include "platform/Task.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace seriallink::detail;

namespace seriallink::detail {

LinkState& state()
{
    static LinkState s;
    return s;
}

// Shows a message raised by an exchange (Send_Command, Read_Reply, the time-out path). While it
// is open, nested exchanges stay out (see Send_Command), so a timer firing inside the dialog
// cannot disturb the exchange that raised it. A sender refused there has its optional or probe
// mark taken by its refused exchange: it passes to no other.
void rs232Message(const QString& reason)
{
    ++state().messageDepth;
    Message_Box("RS-232C communication error\r\n" + reason + " (" + G.Cmd_Hex + ")", msgstyle::Warning,
                "RS-232C Error");
    --state().messageDepth;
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

} // namespace seriallink::detail

namespace {

// Shows held link messages in order, each with the command it was reported for.
void showLinkMessages(const std::vector<LinkMessage>& messages)
{
    for (const LinkMessage& m : messages) {
        G.Cmd_Hex = m.command;
        rs232Message(m.reason);
    }
}

PTimer* makeIndicator(void (*tick)())
{
    auto* t = new PTimer(QCoreApplication::instance());
    t->setInterval(0);
    t->onTimer = tick;
    return t;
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
        : m_rx(G.Rx_Buf),
          m_replyOk(G.Reply_Ok),
          m_retryCount(G.Retry_Count),
          m_unsupported(G.Cmd_Unsupported),
          m_rejected(G.Cmd_Rejected),
          m_cmdHex(G.Cmd_Hex),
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
        G.Rx_Buf = m_rx;
        G.Reply_Ok = m_replyOk;
        G.Retry_Count = m_retryCount;
        G.Cmd_Unsupported = m_unsupported;
        G.Cmd_Rejected = m_rejected;
        G.Cmd_Hex = m_cmdHex;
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
    std::array<uint8_t, 256> m_rx;
    short m_replyOk, m_retryCount, m_unsupported, m_rejected;
    QString m_cmdHex;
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

} // namespace

namespace seriallink::detail {

// The one place the link's shared results are set from an exchange's value: the reply bytes
// read (positions 1..length; a time-out leaves the last reply), Reply_Ok, the retry count, and
// the optional command's and the probe's verdicts when a reply settled their mark.
void publish(const Course& x)
{
    const Reply& r = x.reply;
    std::copy(r.rx.begin() + 1, r.rx.begin() + 1 + r.length, G.Rx_Buf.begin() + 1);
    G.Reply_Ok = r.answered() ? 1 : 0;
    G.Retry_Count = x.retryCount;
    if (x.optionalDecided)
        G.Cmd_Unsupported = r.unsupported ? 1 : 0;
    if (x.probeDecided)
        G.Cmd_Rejected = r.rejected ? 1 : 0;
}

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

// Starts an exchange: nothing goes out while the link has failed or a link message is open
// (its dialog runs events, and an exchange started from there would overwrite the reply and
// retry count of the one that raised it). Builds the frame.
bool beginExchange(Course& x, const seriallink::Request& r)
{
    state().lastWritten = false;
    if (G.Comm_Fail == 1 || seriallink::linkMessageOpen())
        return false;
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer3());
    x.optional = r.optional;
    x.probe = r.probe;
    x.command = r.command;
    if (r.len >= FrameCodec::kMinLen && r.len <= FrameCodec::kMaxLen)
        x.frameSize = FrameCodec::build(x.frame.data(), static_cast<uint8_t>(r.mode), static_cast<uint8_t>(r.command),
                                        static_cast<uint8_t>(r.index), r.tx.data() + 6,
                                        static_cast<std::size_t>(r.len - 5));
    return true;
}

// Writes the exchange's frame (again) and starts the wait for its reply.
Step sendFrame(Course& x)
{
    x.retryReq = 0;
    SerialPortBase& p = seriallink::port();
    x.port = &p;
    if (G.Flush_Rx == 1)
        p.discardInput();
    const bool written =
        x.frameSize > 0 && p.isOpen() && p.writeFrame(x.frame.data(), static_cast<std::size_t>(x.frameSize));
    state().lastWritten = written;
    x.reply.written = written;
    state().log.record(FrameLog::Dir::Tx, x.frame.data(), static_cast<std::size_t>(x.frameSize),
                       written ? QString() : QStringLiteral("not written"));
    G.Cmd_Hex = Hex_Str(x.command & 0xFF, 2);
    G.Reply_Ok = 0;
    x.reply.verdict = Reply::Verdict::TimedOut;  // until a reply is read
    // Past the close's deadline the frame is only written: nobody waits for its reply.
    if (written && seriallink::replyDeadlinePassed()) {
        stopIndicator(seriallink::Timer3());
        x.reply.verdict = Reply::Verdict::Unanswered;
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
    if (!Read_Reply(x)) {
        x.reply.verdict = Reply::Verdict::TimedOut;
        return Step::Finish;
    }
    if (x.retryReq != 1 || seriallink::replyDeadlinePassed())
        return Step::Finish;
    if (x.retryCount >= 5) {
        x.port->discardInput();
        return Step::Finish;
    }
    return Step::Send;
}

// The exchange's end: the shared results set from its value, then the link image of a reply, or
// the time-out path.
void finishExchange(Course& x)
{
    publish(x);
    if (x.reply.answered()) {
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
        finishExchange(x);
    else if (step == Step::Over)
        publish(x);
}

// The blocking road's exchange: an awaited exchange held in its reply wait is finished first
// (frames never cross a pending reply), then this one runs with blocking waits.
void blockingExchange(const seriallink::Request& request)
{
    finishHeldExchange();
    Course x;
    if (!beginExchange(x, request))
        return;
    ExchangeScope scope;
    driveExchange(x, Step::Send);
}

} // namespace seriallink::detail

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

coro::Task<> startOver()
{
    // Every exchange asked before ends first, on its own road: its failure comes before the
    // start-over, not after it.
    if (linkBusy()) {
        coro::Task<> free = linkFree();
        co_await free;
    }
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

void Request::putWord(int pos, double value)
{
    if (pos < 0 || pos + 1 >= static_cast<int>(tx.size()))
        return;
    const QString h = Hex_Str(value, 4);
    tx[static_cast<std::size_t>(pos)] = static_cast<uint8_t>(Hex_Val(h.left(2)));
    tx[static_cast<std::size_t>(pos + 1)] = static_cast<uint8_t>(Hex_Val(h.right(2)));
}

Request Request::byte(int command, int index, int data, int mode)
{
    Request r;
    r.len = 6;
    r.mode = mode;
    r.command = command;
    r.index = index;
    r.tx[6] = static_cast<uint8_t>(data);
    return r;
}

Request Request::word(int command, int index, double value)
{
    Request r;
    r.len = 7;
    r.command = command;
    r.index = index;
    r.putWord(6, value);
    return r;
}

bool sendOff(int command, int k)
{
    // An exchange whose reply wait holds the link ends first: its failure must not stop the off
    // frame.
    finishHeldExchange();
    G.Comm_Fail = 0;
    blockingExchange(offRequest(command, k));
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

coro::Task<bool> hpaOffPair(const OffRoad& road, int k)
{
    coro::Task<bool> hpaOff = road.frame(rfcmd::Hpa, k);
    bool written = co_await hpaOff;
    if (!closeHurried()) {
        coro::Task<> pause = road.pause();
        co_await pause;
    }
    coro::Task<bool> pathOff = road.frame(rfcmd::Path, k);
    written = co_await pathOff && written;
    co_return written;
}

coro::Task<bool> hpaOffPairs(const OffRoad& road)
{
    bool written = true;
    for (int k = 1; k <= 2; ++k) {
        coro::Task<bool> pair = hpaOffPair(road, k);
        written = co_await pair && written;
    }
    co_return written;
}

namespace {

coro::Task<> keepWritten(const OffRoad& road, bool& written)
{
    coro::Task<bool> pairs = hpaOffPairs(road);
    written = co_await pairs;
}

} // namespace

bool hpaOffPairsInPlace(const OffRoad& road)
{
    bool written = false;
    coro::Started pairs(keepWritten(road, written), {});
    pairs.start();
    // The road's frames and pauses never suspend: the pairs have ended here.
    Q_ASSERT(pairs.finished());
    return written;
}

} // namespace seriallink

bool Send_Owed_Hpa_Off_Pairs()
{
    const seriallink::OffRoad road{
        [](int command, int k) -> coro::Task<bool> { co_return seriallink::sendOff(command, k); },
        []() -> coro::Task<> {
            clk::sleepNoEvents(seriallink::kHpaPathPauseMs);
            co_return;
        }};
    return seriallink::hpaOffPairsInPlace(road);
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
    seriallink::Request r;
    r.len = len;
    r.mode = mode;
    r.command = command;
    r.index = index;
    r.tx = G.Tx_Data;
    r.optional = std::exchange(G.Cmd_Optional, short{0}) == 1;
    r.probe = std::exchange(G.Cmd_Probe, short{0}) == 1;
    blockingExchange(r);
}

void Timer3_Timer() { indicatorTick(0, G.Led_Tx_Count, seriallink::Timer3()); }

void Timer4_Timer() { indicatorTick(1, G.Led_Rx_Count, seriallink::Timer4()); }
