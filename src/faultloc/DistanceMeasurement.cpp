#include "faultloc/DistanceMeasurement.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "engine/EscapedException.h"
#include "faultloc/DelayEstimation.h"
#include "faultloc/DetectorAverage.h"
#include "faultloc/DistanceBand.h"
#include "faultloc/StartFrames.h"
#include "platform/VbNum.h"

#include <algorithm>

namespace {

constexpr double kFeetPerMetre = 3.28084;
const QString kFreqPattern = QStringLiteral("##0.0");

// Steps between start and stop, 0.1 MHz each, halves to even; 0 counts as 1.
int steps(double span)
{
    const int m = static_cast<int>(vb::RoundHalfEven(span / 0.1));
    return m == 0 ? 1 : m;
}

// IM3 of the carrier frequencies as their texts show them (frmDist.im_ferq_calc).
float im3Shown(float f1, float f2)
{
    return distband::im3(static_cast<float>(vb::Val(vb::Format(f1, kFreqPattern))),
                         static_cast<float>(vb::Val(vb::Format(f2, kFreqPattern))));
}

} // namespace

coro::Task<> DistanceMeasurement::sendWord(int command, int index, double value)
{
    return seriallink::exchangeUnread(seriallink::Request::word(command, index, value));
}

void DistanceMeasurement::showFrequencies(float f1, float f2)
{
    m_freqText[0] = vb::Format(f1, kFreqPattern);
    m_freqText[1] = vb::Format(f2, kFreqPattern);
    const float im = im3Shown(f1, f2);
    m_im = im;
    m_freqText[2] = vb::Format(im, kFreqPattern);
    for (int i = 0; i < 3; ++i)
        m_face.setFreqText(i, m_freqText[i]);
}

coro::Task<seriallink::Reply> DistanceMeasurement::measureIm(double imMhz)
{
    return seriallink::exchange(seriallink::Request::word(rfcmd::MeasureBand1, 1, imMhz * 10));
}

coro::Task<bool> DistanceMeasurement::startSequence(float f1, float f2)
{
    using faultloc::startByte;
    using faultloc::startFrames;
    using faultloc::startWord;
    coro::Task<bool> first = startFrames({startByte(rfcmd::Alc, 0, 0), startByte(rfcmd::Bandwidth, 0, 2)});
    if (!co_await first)
        co_return false;
    const float start[3] = {0, f1, f2};
    for (int k = 1; k <= 2; ++k) {
        coro::Task<bool> path = startFrames({startWord(rfcmd::Frequency, k, double(start[k]) * 10),
                                             startByte(rfcmd::Path, k, 0)});
        if (!co_await path)
            co_return false;
        co_await m_face.pauseMs(200);
        coro::Task<bool> on = startFrames({startByte(rfcmd::Hpa, k, 1),
                                           startWord(rfcmd::Level, k, double(G.Tx_Level[std::size_t(k - 1)]) * 10)});
        if (!co_await on)
            co_return false;
    }
    co_return true;
}

coro::Task<> DistanceMeasurement::closingSequence(float f1, float f2, float im0)
{
    // A link message on the way waits until the last frame is out; the sequence destroyed on the
    // way (its screen went) shows it from the event loop.
    messagebox::SequenceHold hold;
    // After a link failure the closing frames are tried once more, on a link started over (a
    // device that came back under its name gets them); each HPA-off and path-off frame is tried
    // even when an earlier frame failed, so no carrier is left transmitting, and those that could
    // not leave (the device is gone) are owed until it is back.
    coro::Task<> startOver = seriallink::startOver();
    co_await startOver;
    // The RF-off order, each carrier set back to its start frequency before its level.
    RfOffOrder order;
    order.failureSkips = false;
    order.carrierFirst = [this, f1, f2](int k) { return sendWord(rfcmd::Frequency, k, double(k == 1 ? f1 : f2) * 10); };
    order.pause = [this] { return m_face.pauseMs(30); };
    coro::Task<bool> off = rfOffOrder(std::move(order));
    co_await off;
    co_await m_face.pauseMs(m_pointWaitMs);
    // The closing measure frame leaves the unit where the measurement started; its reading is
    // not shown.
    coro::Task<seriallink::Reply> closing = measureIm(im0);
    co_await closing;
    hold.end();
}

coro::Task<DistanceMeasurement::Point> DistanceMeasurement::phaseReading(int n, float& u)
{
    if (n > 100) {
        coro::Task<seriallink::Reply> asked =
            seriallink::exchange(seriallink::Request::byte(rfcmd::Detector, 1, 0, 1));
        const seriallink::Reply phase = co_await asked;
        if (G.Comm_Fail == 1)
            co_return Point::LinkFailure;
        if (phase.rx[8] != 0) {
            m_alarmText = "Detect HPA Reverse Alarm!\r\nRF output power is automatically turned off.";
            m_alarmTitle = "Reverse Alarm!";
            co_return Point::Reverse;
        }
        u = static_cast<float>(phase.word(6) / 1000.0);
        co_return Point::Ok;
    }
    coro::Task<float> average = faultloc::ADC_Avg(1);
    u = co_await average;
    if (G.Comm_Fail == 1)
        co_return Point::LinkFailure;
    if (u == -1) {
        m_alarmText = "ERROR! HPA Reverse! RF POWER OFF!, TURN OFF the Power Switch!";
        m_alarmTitle = "HPA ERROR";
        co_return Point::Reverse;
    }
    co_return Point::Ok;
}

coro::Task<DistanceMeasurement::Point> DistanceMeasurement::measurePoint(int point, int n, float f1, float f2)
{
    if (m_face.stopRequested())
        co_return Point::Stop;
    float F1 = f1, F2 = f2;
    if (F2_Swept == 1)
        F2 = static_cast<float>(f2 - point * 0.1);
    else
        F1 = static_cast<float>(f1 + point * 0.1);
    showFrequencies(F1, F2);
    if (m_face.stopRequested())
        co_return Point::Stop;

    const float carrier[3] = {0, F1, F2};
    for (int k = 1; k <= 2; ++k) {
        co_await sendWord(rfcmd::Frequency, k, double(carrier[k]) * 10);
        co_await sendWord(rfcmd::Level, k, double(G.Tx_Level[std::size_t(k - 1)]) * 10);
    }
    if (G.Comm_Fail == 1)
        co_return Point::LinkFailure;
    co_await m_face.pauseMs(m_pointWaitMs);
    if (point == 0)
        co_await m_face.pauseSec(2);

    coro::Task<seriallink::Reply> measured = measureIm(vb::Val(m_freqText[2]));
    const seriallink::Reply im = co_await measured;
    if (G.Comm_Fail == 1)
        co_return Point::LinkFailure;
    const int v = static_cast<int16_t>(static_cast<uint16_t>(im.word(12)));
    const float swept = G.Tx_Level[F2_Swept == 1 ? 1 : 0];
    const float dbm = static_cast<float>((v + 1) / 10.0);
    const float level = static_cast<float>((v + 1) / 10.0 - swept);
    G.Meas_Val[12] = level;
    if (point == 0) {
        m_pim = PimReading{level, dbm};
        m_face.setPimLabel(vb::Format(level, "0.0"));
    }

    float u = 0;
    coro::Task<Point> reading = phaseReading(n, u);
    const Point read = co_await reading;
    if (read != Point::Ok)
        co_return read;
    m_phase.push_back(u);
    co_return Point::Ok;
}

void DistanceMeasurement::reset(const DistanceSetup& s, int runs)
{
    F2_Swept = s.f2Swept ? 1 : 0;
    Run_Delays.assign(std::size_t(runs), 0.0f);
    m_phase.clear();
    m_completed = 0;
    m_pim.reset();
    m_end = End::Result;
    m_exportOffered = false;
    m_pointWaitMs = static_cast<float>(vb::Val(s.pointWait));
}

coro::Task<bool> DistanceMeasurement::startCarriers(float f1, float f2, float im0)
{
    // Each awaited step is a named task: no awaited temporary in a condition.
    coro::Task<bool> frames = startSequence(f1, f2);
    if (!co_await frames) {
        m_end = End::Stopped;
        co_return false;
    }
    m_end = End::LinkFailure;
    if (G.Comm_Fail == 1)
        co_return false;
    // The carriers are on: the run's owner has it running from here on.
    run::owner().carriersOn();
    co_await m_face.pauseMs(m_pointWaitMs);
    // The first measure frame: only its verdict (Comm_Fail below) is read.
    coro::Task<seriallink::Reply> first = measureIm(im0);
    co_await first;
    co_await sent::soundLevel(0, 0);
    if (G.Comm_Fail == 1)
        co_return false;
    m_end = End::Result;
    co_return true;
}

coro::Task<DistanceMeasurement::Point> DistanceMeasurement::sweepRun(int r, int n, float f1, float f2,
                                                                     QString runCount)
{
    m_face.setProgress(0, "0%");
    m_face.setRunLabel(vb::Str(r + 1) + " of " + runCount);
    int remaining = n;
    Point end = Point::Ok;
    for (int point = 0; point <= n; ++point) {
        coro::Task<Point> step = measurePoint(point, n, f1, f2);
        end = co_await step;
        if (end != Point::Ok)
            break;
        --remaining;
        m_face.setProgress(n - remaining,
                           vb::Format(100 - double(remaining) / n * 100, "###") + "%");
    }
    if (end != Point::Reverse && end != Point::LinkFailure)
        m_face.setProgress(n - remaining, "100%");
    co_return end;
}

coro::Task<> DistanceMeasurement::endOnReverseAlarm(float f1, float f2, float im0)
{
    m_face.pressStop();
    m_face.setProgress(0, "0%");
    co_await closingSequence(f1, f2, im0);
    m_end = End::ReverseAlarm;
    // The carriers are off before the message waits for a person; raised while the run stops,
    // it is shown once the run has ended.
    m_face.message(m_alarmText, msgstyle::Error, m_alarmTitle);
}

void DistanceMeasurement::result(const DistanceSetup& s)
{
    if (m_completed > 0) {
        const double d = distresult::correctedDelay(Run_Delays, m_completed, s.innerOffset,
                                                    s.cableName, G.Dtp_Cal_Gain, G.Dtp_Cal_Offset);
        m_face.setResult(vb::Format(d, kFreqPattern),
                         vb::Format(distresult::distance(d, s.velocityFactor, G.Dtp_Unit), kFreqPattern));
    }
}

coro::Task<> DistanceMeasurement::ADC_meas(DistanceSetup s)
{
    // An exception that escapes a step ends the measurement as a run-time error does: the
    // closing sequence at the start's frequencies, then the alert.
    const float f1 = s.f1Start, f2 = s.f2Start;
    // A link message raised on the way (a lost reply, a frame error) waits until the closing
    // sequence has switched the carriers off.
    return engine::endsAsAnError(messagebox::heldThrough(measure(std::move(s))),
                                 [this, f1, f2] { return closingSequence(f1, f2, im3Shown(f1, f2)); });
}

coro::Task<> DistanceMeasurement::measure(DistanceSetup s)
{
    const int runs = std::max(0, static_cast<int>(vb::RoundHalfEven(vb::Val(s.runCount))));
    reset(s, runs);

    const float f1 = s.f1Start, f2 = s.f2Start;
    const int m1 = steps(double(s.f1Stop) - double(s.f1Start));
    const int m2 = steps(double(s.f2Start) - double(s.f2Stop));
    const int n = F2_Swept == 1 ? m2 : m1;
    m_face.setProgressScale(n);

    showFrequencies(f1, f2);
    const float im0 = m_im;

    // A start that ended on the way says why (m_end).
    coro::Task<bool> starting = startCarriers(f1, f2, im0);
    bool ended = !co_await starting;
    for (int r = 0; r < runs && !ended; ++r) {
        coro::Task<Point> sweep = sweepRun(r, n, f1, f2, s.runCount);
        const Point end = co_await sweep;
        if (end == Point::Reverse) {
            co_await endOnReverseAlarm(f1, f2, im0);
            co_return;
        }
        if (end == Point::LinkFailure) {
            m_end = End::LinkFailure;
            ended = true;
            break;
        }
        if (m_face.stopRequested())
            break;
        Run_Delays[std::size_t(r)] = static_cast<float>(faultloc::DistanceGen2(m_phase));
        ++m_completed;
    }

    // A link failure, or a restart or the close decided during the start, ends the measurement
    // like a Stop before any run completed: no result, and no export question, since nothing was
    // measured to export.
    if (ended) {
        co_await closingSequence(f1, f2, im0);
        m_completed = 0;
        co_return;
    }
    result(s);
    m_end = m_completed < runs ? End::Stopped : End::Result;
    co_await closingSequence(f1, f2, im0);
    m_exportOffered = true;
}

void DistanceMeasurement::offerExport()
{
    if (!m_exportOffered)
        return;
    m_exportOffered = false;
    if (m_face.pdfOutput() &&
        m_face.message("Do you want to export this result?", msgstyle::YesNo, "Export Report") == Answer::Yes)
        m_face.exportReport();
}

namespace distresult {

double correctedDelay(std::vector<float>& runDelays, int completed, const QString& innerOffset,
                      const QString& cableName, float gain, float offset)
{
    const int c = std::clamp(completed, 0, static_cast<int>(runDelays.size()));
    if (c == 0)
        return 0;
    double sum = 0;
    int first = 0, last = c - 1;
    if (c > 2) {
        for (int pass = 0; pass < c; ++pass)
            for (int i = 0; i + 1 < c; ++i)
                if (runDelays[std::size_t(i)] >= runDelays[std::size_t(i + 1)])
                    std::swap(runDelays[std::size_t(i)], runDelays[std::size_t(i + 1)]);
        first = 1;
        last = c - 2;
    }
    for (int i = first; i <= last; ++i)
        sum += runDelays[std::size_t(i)];
    double d = sum / (last - first + 1) - vb::Val(innerOffset);
    if (!(d > 0))
        d = -d;
    if (cableName == QLatin1String("Flex141"))
        d = d * 1.1;
    d = d - (d * gain - offset);
    if (!(d > 0))
        d = -d;
    return d;
}

double distance(double delayNs, float velocityFactor, short unit)
{
    const double metres = velocityFactor * 3 * delayNs / 10;
    return unit == 1 ? metres * kFeetPerMetre : metres;
}

QString distanceText(const QString& delayText, float velocityFactor, short unit)
{
    return vb::Format(distance(vb::Val(delayText), velocityFactor, unit), kFreqPattern);
}

QString unitText(short unit) { return unit == 1 ? QStringLiteral("ft.") : QStringLiteral("m"); }

} // namespace distresult
