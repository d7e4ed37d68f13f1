#include "faultloc/VswrMeasurement.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "engine/EscapedException.h"
#include "faultloc/DetectorAverage.h"
#include "faultloc/DistanceMeasurement.h"
#include "faultloc/StartFrames.h"
#include "faultloc/VswrMarkers.h"
#include "platform/VbNum.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float kStartLevel = 43.0f;  // dBm
constexpr float kRetryStep = 3.0f;    // dB less per accepted retry
const QString kResultPattern = QStringLiteral("##0.0");

bool linkFailed() { return G.Comm_Fail == 1; }

} // namespace

coro::Task<> VswrMeasurement::sendWord(int command, int index, double value)
{
    return seriallink::exchangeUnread(seriallink::Request::word(command, index, value));
}

coro::Task<bool> VswrMeasurement::startSequence(double start)
{
    using faultloc::startByte;
    using faultloc::startFrames;
    using faultloc::startWord;
    coro::Task<bool> path = startFrames({startByte(rfcmd::Alc, 0, 0), startByte(rfcmd::Bandwidth, 0, 2),
                                         startWord(rfcmd::Frequency, 1, start * 10), startByte(rfcmd::Path, 1, 0)});
    if (!co_await path)
        co_return false;
    co_await m_face.pauseMs(200);
    coro::Task<bool> on = startFrames({startByte(rfcmd::Hpa, 1, 1), startWord(rfcmd::Level, 1, double(m_level) * 10)});
    if (!co_await on || !leaving::startGoesOn())
        co_return false;
    co_await sent::soundLevel(0, 0);
    co_return true;
}

coro::Task<> VswrMeasurement::offSteps(bool alcAndSound)
{
    RfOffOrder order;
    order.alcAndSound = alcAndSound;
    order.failureSkips = false;
    order.pause = [this] { return m_face.pauseMs(30); };
    coro::Task<bool> off = rfOffOrder(std::move(order));
    co_await off;
}

coro::Task<> VswrMeasurement::stopSequence(double start)
{
    // After a link failure the stop sequence is tried once more, on a link started over (a
    // device that came back under its name gets it).
    coro::Task<> startOver = seriallink::startOver();
    co_await startOver;
    co_await offSteps(true);
    co_await sendWord(rfcmd::Frequency, 1, start * 10);
    co_await m_face.pauseMs(20);
}

void VswrMeasurement::SetGraph(float v, float f, int r, int k)
{
    const int n = Point_Count;
    if (k < 0 || k > n + 1 || Rl_Trace.size() < std::size_t(n + 2) || Vswr_Trace.size() < std::size_t(n + 2))
        return;
    const float rl = vswrmath::storedReturnLoss(vswrmath::VSWR_Cal(f, vswrmath::returnLoss(v, CWOffset)));
    const float vswr = vswrmath::vswrOf(rl);
    Rl_Trace[std::size_t(k)] = rl;
    Vswr_Trace[std::size_t(k)] = vswr;
    // The first point of the first run: the traces start flat.
    if (r == 0 && k == 0) {
        std::fill(Rl_Trace.begin() + 1, Rl_Trace.begin() + n + 2, rl);
        std::fill(Vswr_Trace.begin() + 1, Vswr_Trace.begin() + n + 2, vswr);
    }
    m_face.drawTraces(Rl_Trace, Vswr_Trace);
}

coro::Task<VswrMeasurement::Point> VswrMeasurement::measurePoint(const VswrSetup& s, int r, int k)
{
    if (m_face.stopRequested())
        co_return Point::Stop;
    const auto f = static_cast<float>(s.start + 0.1 * k);
    co_await sendWord(rfcmd::Frequency, 1, double(f) * 10);
    co_await sendWord(rfcmd::Level, 1, double(m_level) * 10);
    if (linkFailed())
        co_return Point::LinkFailure;
    co_await m_face.pauseMs(m_pointWaitMs);
    if (k == 0)
        co_await m_face.pauseSec(2);

    coro::Task<seriallink::Reply> asked = seriallink::exchange(seriallink::Request::byte(rfcmd::Detector, 3, 0, 1));
    const seriallink::Reply reading = co_await asked;
    if (linkFailed())
        co_return Point::LinkFailure;
    // A reverse power alarm: the reply's byte 8 set.
    if (reading.rx[8] != 0)
        co_return Point::Reverse;
    const double phase = reading.word(6) / 1000.0;

    coro::Task<float> average = faultloc::ADC_Avg(4);
    const float v = co_await average;
    if (linkFailed())
        co_return Point::LinkFailure;
    if (v == -1)
        co_return Point::Reverse;
    SetGraph(v, f, r, k);
    Phase_Table[std::size_t(k + 1)][2] = phase;
    co_return Point::Ok;
}

coro::Task<bool> VswrMeasurement::askRetry(double start)
{
    co_await offSteps(false);
    co_await sendWord(rfcmd::Frequency, 1, start * 10);
    co_await m_face.pauseMs(20);
    co_await sent::soundLevel(0, 0);
    // Only a person's Yes retries: with a remote client connected no dialog is shown and nobody
    // answers, which ends the measurement as No does.
    const bool person = messagebox::answeredHere();
    coro::Task<Answer> question = m_face.ask("HPA Reverse Alarm Detected!\r\nDo you want to try with " +
                                                  vb::CStr(m_level - kRetryStep) + "dB output power?",
                                              msgstyle::YesNo, "Reverse Alarm!");
    const Answer a = co_await question;
    co_return person && a == Answer::Yes;
}

coro::Task<VswrMeasurement::Attempt> VswrMeasurement::attempt(const VswrSetup& s, int runs, int n)
{
    m_face.clearPlots();
    m_completed = 0;
    // A restart or the close ended the start on the way: no run, the stop sequence follows.
    // Each awaited step is a named task: no awaited temporary in a condition.
    coro::Task<bool> frames = startSequence(s.start);
    if (!co_await frames) {
        m_end = End::Stopped;
        co_return Attempt::Done;
    }
    if (linkFailed()) {
        m_end = End::LinkFailure;
        co_return Attempt::Done;
    }
    // The carrier is on: the run's owner has it running from here on.
    run::owner().carriersOn();
    for (int r = 0; r < runs; ++r) {
        m_face.setProgress(0, "0%");
        m_face.setRunLabel(vb::Str(r + 1) + " of " + s.runCount);
        Point end = Point::Ok;
        for (int k = 0; k <= n; ++k) {
            coro::Task<Point> step = measurePoint(s, r, k);
            end = co_await step;
            if (end != Point::Ok)
                break;
            // The sweep has one point more than the bar's steps: the last one stays at the end.
            const int done = std::min(k + 1, n);
            m_face.setProgress(done, vb::Format(100.0 * done / n, "###") + "%");
        }
        if (end == Point::Reverse) {
            coro::Task<bool> asking = askRetry(s.start);
            if (co_await asking) {
                m_level -= kRetryStep;
                co_return Attempt::Retry;
            }
            m_face.pressStop();
            m_face.setProgress(0, "0%");
            co_await stopSequence(s.start);
            m_end = End::ReverseAlarm;
            co_return Attempt::AlarmEnded;
        }
        // A failed exchange ends the sweep like a Stop before any run completed: no delay is
        // estimated from replies that were never given, and the traces keep what was measured.
        if (end == Point::LinkFailure) {
            m_completed = 0;
            m_end = End::LinkFailure;
            co_return Attempt::Done;
        }
        m_face.setProgress(n, "100%");
        if (m_face.stopRequested())
            break;
        faultloc::Distance_Calc(Run_Delays, r, n, Phase_Table);
        ++m_completed;
    }
    m_end = m_completed < runs ? End::Stopped : End::Result;
    co_return Attempt::Done;
}

void VswrMeasurement::result(const VswrSetup& s)
{
    if (m_end != End::LinkFailure && m_completed >= 1) {
        // The run average and the calibration correction are the distance-to-PIM screen's, with
        // no inner offset and no cable lengthening.
        const double d = distresult::correctedDelay(Run_Delays, m_completed, "0", QString(),
                                                    G.Vswr_Cal_Gain, G.Vswr_Cal_Offset);
        m_face.setResult(vb::Format(d, kResultPattern),
                         vb::Format(distresult::distance(d, s.velocityFactor, G.Dtp_Unit), kResultPattern));
    }
}

coro::Task<> VswrMeasurement::ADC_meas(VswrSetup s)
{
    // An exception that escapes a step ends the measurement as a run-time error does: the stop
    // sequence, then the alert.
    const double start = s.start;
    // A link message raised on the way (a lost reply, a frame error) waits until the stop
    // sequence has switched the carrier off.
    return engine::endsAsAnError(messagebox::heldThrough(measure(std::move(s))),
                                 [this, start] { return stopSequence(start); });
}

coro::Task<> VswrMeasurement::measure(VswrSetup s)
{
    const int runs = std::max(0, static_cast<int>(vb::RoundHalfEven(vb::Val(s.runCount))));
    Run_Delays.assign(std::size_t(runs), 0.0f);
    const int n = vswrmath::pointCount(s.start, s.stop);
    Point_Count = static_cast<short>(n);
    m_face.setProgressScale(n);
    Phase_Table.assign(std::size_t(n + 2), {0.0, 0.0, 0.0});
    Rl_Trace.assign(std::size_t(n + 2), 0.0f);
    Vswr_Trace.assign(std::size_t(n + 2), 0.0f);
    CWOffset = s.offset;
    m_pointWaitMs = static_cast<float>(vb::Val(s.pointWait));
    m_level = kStartLevel;
    m_completed = 0;
    m_end = End::Result;

    Attempt a = Attempt::Retry;
    while (a == Attempt::Retry) {
        coro::Task<Attempt> trying = attempt(s, runs, n);
        a = co_await trying;
    }
    // A reverse alarm answered No has sent its own stop sequence.
    if (a == Attempt::AlarmEnded)
        co_return;

    m_face.placeReturnLossCursors(s.start + 5, s.stop - 5);
    result(s);
    co_await stopSequence(s.start);
}

namespace vswrmath {

float returnLoss(float volts, double offset)
{
    const auto rl = static_cast<float>(100.0 / 3 * volts - 30);
    return static_cast<float>((double(rl) + 3) - offset);
}

float VSWR_Cal(float f, float returnLossDb)
{
    const auto row = static_cast<long long>(vb::RoundHalfEven(double(f * 10.0f)));
    const Globals::VswrTableRows& t = G.Vswr_Table;
    if (row > t.First && row <= INT32_MAX && t.has(static_cast<int>(row)))
        return static_cast<float>(returnLossDb - vb::Val(t.at(static_cast<int>(row), 1)));
    return returnLossDb;
}

float storedReturnLoss(float returnLossDb)
{
    const auto rl = static_cast<float>(vb::RoundHalfEven(double(returnLossDb) * 10) / 10);
    return rl > 0 ? 0.0f : rl;
}

float vswrOf(float returnLossDb)
{
    const auto g = static_cast<float>(std::pow(10.0, double(returnLossDb) / 20));
    if (g == 1.0f)
        return vswrmarkers::kTotalReflection;
    return (1 + g) / (1 - g);
}

int pointCount(double start, double stop)
{
    const int n = static_cast<int>(vb::RoundHalfEven((stop - start) / 0.1 + 1));
    return n == 0 ? 1 : n;
}

Range sweepRange(bool bandOn)
{
    const bool second = G.Dual_Tx != 0 && bandOn;
    const auto& starts = second ? G.Tx2_Start : G.Tx_Start;
    const auto& stops = second ? G.Tx2_Stop : G.Tx_Stop;
    const int carrier = (stops[1] - starts[1]) >= (stops[2] - starts[2]) ? 1 : 2;
    return {float(starts[std::size_t(carrier)]), float(stops[std::size_t(carrier)])};
}

} // namespace vswrmath
