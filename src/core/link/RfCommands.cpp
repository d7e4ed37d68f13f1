#include "core/link/RfCommands.h"

#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/util/TextRoutines.h"
#include "core/link/SerialLink.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"

#include <algorithm>

namespace {

constexpr qint64 kSelfTestWaitMs = 1000;

// The unsigned 16-bit value of two reply bytes, joined as hexadecimal text and read back.
int word(const std::array<uint8_t, 256>& rx, int hi)
{
    return static_cast<int>(Hex_Val(Hex_Str(rx[static_cast<std::size_t>(hi)], 2) +
                                    Hex_Str(rx[static_cast<std::size_t>(hi + 1)], 2)));
}

QString passFail(uint8_t b) { return b == 0 ? "PASS" : "FAIL"; }
QString lock(uint8_t b) { return b != 0 ? "LOCK" : "UNLOCK"; }

// Rule A: HPA output in 1/100 dBm.
QString hpaOutput(int raw, bool live)
{
    if (!live)
        return "OFF";
    const double v = raw / 100.0;
    if (v > 50 || v < 8)
        return "over";
    return vb::Format(v, "0.0");
}

// Rule B: HPA temperature in 1/10 degree.
QString hpaTemperature(int raw)
{
    const double v = raw / 10.0;
    if (v > 100)
        return "over";
    const QString two = vb::Format(v, "0.00");
    return two.endsWith('0') ? vb::Format(v, "0.0") : two;
}

} // namespace

namespace rfcommands {

std::array<std::optional<QString>, 25> decodeStatusReport(const std::array<uint8_t, 256>& rx,
                                                          bool hpaLive, bool secondLo)
{
    std::array<std::optional<QString>, 25> e;
    e[0] = hpaOutput(word(rx, 6), hpaLive);
    e[1] = hpaOutput(word(rx, 8), hpaLive);
    e[2] = (rx[10] >> 4) == 0 ? "ON" : "OFF";
    e[3] = (rx[10] & 0x0F) == 0 ? "ON" : "OFF";
    e[4] = hpaTemperature(word(rx, 11));
    e[5] = hpaTemperature(word(rx, 13));
    e[6] = passFail(rx[15]);
    e[7] = passFail(rx[16]);
    e[8] = passFail(rx[17]);
    e[9] = passFail(rx[18]);
    e[12] = lock(rx[21]);
    e[13] = lock(rx[22]);
    e[14] = lock(rx[23]);
    if (secondLo) {
        e[10] = lock(rx[24]);
        e[15] = "PASS";
        e[16] = "PASS";
    } else {
        e[15] = passFail(rx[24]);
        e[16] = passFail(rx[25]);
    }
    for (int k = 0; k < 8; ++k)
        e[static_cast<std::size_t>(17 + k)] = passFail(rx[static_cast<std::size_t>(34 - k)]);
    return e;
}

} // namespace rfcommands

namespace {

// The report's elements (`rx`, the reply by position) on the equipment manager's self-test face.
void showSelfTestReport(const std::array<uint8_t, 256>& rx)
{
    Hooks& h = hooks();
    const bool aging = run::owner().agingOn();
    const bool live = run::owner().rfOn() || aging;
    const bool secondLo = G.Dual_Rx == 1 && G.Dual_Tx == 0;
    const auto texts = rfcommands::decodeStatusReport(rx, live, secondLo);
    for (int element : rfcommands::kStatusReportOrder) {
        const auto& t = texts[static_cast<std::size_t>(element)];
        if (t && h.selfTestResult)
            h.selfTestResult(element, *t);
    }
}

// The status request: one data byte 0, reply asked (mode 1).
constexpr int kStatusMode = 1;

} // namespace

coro::Task<> selfTest()
{
    // The report is asked for twice, each time once the exchange before it has its reply: the
    // first after the link's last exchange (its verdict as it stands now), the second after the
    // first report. The last report read is the one shown. Both waits share the one second from t0.
    const qint64 t0 = clk::elapsedMs();
    bool answered = G.Reply_Ok == 1;
    seriallink::Reply shown;
    for (int ask = 0; ask < 2; ++ask) {
        // A named task: an awaited temporary in a condition is destroyed twice by GCC 12.
        coro::Task<bool> reply = replied(answered, kSelfTestWaitMs - (clk::elapsedMs() - t0));
        if (!co_await reply) {
            hook::call(hooks().selfTestTimedOut);
            co_return;
        }
        coro::Task<seriallink::Reply> asked =
            seriallink::exchange(seriallink::Request::byte(rfcmd::StatusReport, 0, 0, kStatusMode));
        const seriallink::Reply read = co_await asked;
        answered = read.answered();
        if (answered)
            shown = read;
    }
    if (G.Comm_Fail != 0)
        co_return;
    showSelfTestReport(shown.rx);
}

coro::Task<> selfTestService()
{
    if (G.Eqp_Form_Open != 1 || G.Self_Test_Busy != 1)
        co_return;
    coro::Task<> read = selfTest();
    co_await read;
    G.Self_Test_Busy = 0;
}

namespace {

seriallink::Request refLevelFrame(float reference)
{
    const float a = (G.Tx_Level_Set[0] + G.Tx_Level_Set[1]) / 2.0f + reference;
    const float v = a * 10.0f - 1.0f;
    seriallink::Request r = seriallink::Request::word(rfcmd::RefLevel, 0, v);
    r.optional = true;
    return r;
}

seriallink::Request soundFrame(short level, short onOff)
{
    // One data byte: a level beyond 25.5 cannot be carried and is sent as the highest value.
    seriallink::Request r = seriallink::Request::byte(rfcmd::Sound, onOff, std::clamp(level * 10, 0, 255));
    r.optional = true;
    return r;
}

seriallink::Request carrierLevelFrame(int k)
{
    const double offset = hooks().levelOffset ? hooks().levelOffset() : 0.0;
    const double value = (offset + G.Tx_Level_Set[static_cast<std::size_t>(k - 1)]) * 10.0;
    return seriallink::Request::word(rfcmd::Level, k, value);
}

seriallink::Request alcFrame()
{
    const bool on = hooks().alcButtonOn && hooks().alcButtonOn();
    return seriallink::Request::byte(rfcmd::Alc, 0, on ? 1 : 0);
}

} // namespace

namespace sent {

coro::Task<seriallink::Reply> byteCommand(int command, int index, int data)
{
    return seriallink::exchange(seriallink::Request::byte(command, index, data));
}
coro::Task<seriallink::Reply> refLevel(float reference) { return seriallink::exchange(refLevelFrame(reference)); }
coro::Task<seriallink::Reply> soundLevel(short level, short onOff) { return seriallink::exchange(soundFrame(level, onOff)); }

coro::Task<> carrierLevels()
{
    for (int k = 1; k <= 2; ++k)
        co_await seriallink::exchangeUnread(carrierLevelFrame(k));
    G.Level_Dirty = 0;
}

coro::Task<> alc()
{
    co_await seriallink::exchangeUnread(alcFrame());
    G.Alc_Dirty = 0;
}

} // namespace sent

std::optional<StartRefusal> Link_Start_Refusal()
{
    if (G.Reply_Ok == 0 || G.Comm_Fail == 1)
        return StartRefusal{"RS-232C communication error\r\nResponse timeout (" + G.Cmd_Hex + ")", msgstyle::Warning,
                            "RS-232C Error"};
    if (vb::Trim(G.Unit_Band) != vb::Trim(G.Eqp_Band))
        return StartRefusal{"Input is " + vb::Trim(G.Eqp_Band) +
                                " and not matched! Current bandwidth of KTRN Rudodiru is set " +
                                G.Unit_Band,
                            msgstyle::Error, "BANDWIDTH MISSMATCHED! "};
    return std::nullopt;
}

coro::Task<bool> replied(ReplyWait how)
{
    constexpr qint64 kStepMs = 10;
    const qint64 t0 = clk::elapsedMs();
    auto late = [&] { return clk::elapsedMs() - t0 > how.limitMs; };
    if (how.passFirst) {
        co_await clk::after(0);
        if (how.goOn && !how.goOn())
            co_return false;
        if (how.answered && !late())
            co_return true;
    } else if (how.answered) {
        co_return true;
    }
    // No reply came: the wait lasts to its limit, unless goOn ends it first.
    while (!late()) {
        co_await clk::after(kStepMs);
        if (how.goOn && !how.goOn())
            co_return false;
    }
    co_return false;
}

coro::Task<bool> replied(bool answered, qint64 limitMs)
{
    ReplyWait how;
    how.answered = answered;
    how.limitMs = limitMs;
    return replied(std::move(how));
}

namespace {

// A sequence's road: each frame and the pause awaited.
seriallink::OffRoad awaitedRoad(std::function<coro::Task<>()> pause)
{
    return {[](int command, int k) { return seriallink::offFrame(command, k); }, std::move(pause)};
}

coro::Task<> hpaPathPause() { return delaySec(seriallink::kHpaPathPauseMs / 1000.0f); }

} // namespace

coro::Task<> hpaOffPairs()
{
    // A message raised on the way waits until the last frame is out; a sequence destroyed on the
    // way (its screen went) shows it from the event loop, not inside its destruction.
    messagebox::SequenceHold hold;
    const seriallink::OffRoad road = awaitedRoad(hpaPathPause);
    coro::Task<bool> pairs = seriallink::hpaOffPairs(road);
    const bool written = co_await pairs;
    seriallink::settleHpaOff(written);
    hold.end();
}

coro::Task<bool> rfOffOrder(RfOffOrder how)
{
    // A link message on the way waits until the last frame is out.
    messagebox::SequenceHold hold;
    bool failed = false;
    // The frames besides the HPA-off ones go on while the link works and the close has time (a
    // fault-location screen's: on the link as it stands, which refuses them after a failure).
    auto stepsGoOn = [&failed, &how] {
        failed = failed || G.Comm_Fail == 1;
        return !how.failureSkips || (!failed && !seriallink::replyDeadlinePassed());
    };
    // The last exchange's verdict, once every exchange asked before has ended.
    auto answered = [] { return G.Reply_Ok == 1 && G.Comm_Fail != 1; };
    if (how.failureSkips) {
        if (seriallink::linkBusy()) {
            coro::Task<> free = seriallink::linkFree();
            co_await free;
        }
        failed = !answered();
    }
    // Each off frame's failure counts as it ends: the next off frame clears it to be tried.
    const seriallink::OffRoad offRoad{
        [&failed](int command, int k) -> coro::Task<bool> {
            coro::Task<bool> frame = seriallink::offFrame(command, k);
            const bool written = co_await frame;
            failed = failed || G.Comm_Fail == 1;
            co_return written;
        },
        [&how]() { return how.pause ? how.pause() : delaySec(0.03f); }};
    bool offWritten = true;
    if (how.alcAndSound) {
        if (stepsGoOn()) {
            co_await sent::byteCommand(rfcmd::Alc, 0, 0);
            failed = failed || (how.failureSkips && !answered());
        }
        if (stepsGoOn())
            co_await sent::soundLevel(0, 0);
    }
    for (int k = 1; k <= 2; ++k) {
        if (how.carrierFirst && stepsGoOn()) {
            coro::Task<> first = how.carrierFirst(k);
            co_await first;
        }
        if (stepsGoOn()) {
            // 16.0 dBm, no offset.
            co_await seriallink::exchangeUnread(seriallink::Request::word(rfcmd::Level, k, 160));
            failed = failed || G.Comm_Fail == 1;
        }
        // A second signal during the close skips what is left but the off frames.
        seriallink::closeHurried();
        coro::Task<bool> pair = seriallink::hpaOffPair(offRoad, k);
        offWritten = co_await pair && offWritten;
    }
    seriallink::settleHpaOff(offWritten);
    hold.end();
    co_return failed;
}

namespace {

coro::Task<> offFrames()
{
    // After a reported frame error the link would refuse every frame: the off frames are tried,
    // also on a device that went away and came back under its name. A message raised on the way
    // waits until they are tried; a sequence destroyed on the way shows it from the event loop.
    messagebox::SequenceHold hold;
    coro::Task<> startOver = seriallink::startOver();
    co_await startOver;
    coro::Task<bool> order = rfOffOrder({});
    if (co_await order) {
        if (PTimer* t = seriallink::Timer3())
            t->setInterval(0);
        if (PTimer* t = seriallink::Timer4())
            t->setInterval(0);
        G.Comm_Fail = 0;
    }
    seriallink::runOffFramesTried();
    hold.end();
}

} // namespace

coro::Task<> rfOffFrames() { return offFrames(); }
