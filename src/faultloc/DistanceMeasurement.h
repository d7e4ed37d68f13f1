#pragma once
// The distance-to-PIM measurement (frmDist.ADC_meas): both carriers on, one carrier swept in
// steps of 0.1 MHz so that IM3 moves through the receive band, IM level and phase read at every
// point, the phase voltages of each run turned into a delay (DistanceGen2), the runs averaged
// and corrected into a delay and a distance. It reaches the RF unit only through the link's
// awaited exchanges (seriallink::exchange, each reading its own reply; its carriers off, the
// RF-off order rfOffOrder), and its screen only through DistanceFace, so it runs without one.
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "faultloc/FaultFace.h"
#include "platform/Task.h"

#include <QString>
#include <optional>
#include <vector>

// What the measurement shows on its screen and asks of it (frmDist implements it), beyond what
// both fault-location measurements do (FaultFace).
class DistanceFace : public FaultFace {
public:
    // Txt_freq(index): 0 F1, 1 F2, 2 IM3 of the current point.
    virtual void setFreqText(int index, const QString& text) = 0;
    // lblPIM.
    virtual void setPimLabel(const QString& text) = 0;
    // "PDF Output" ticked, and the screen's PDF export.
    virtual bool pdfOutput() const = 0;
    virtual void exportReport() = 0;
};

// The settings the screen keeps in its hidden controls and its cable panel.
struct DistanceSetup {
    float f1Start = 0, f1Stop = 0;   // CWFreq1(0), CWFreq1(1): carrier 1, start <= stop
    float f2Start = 0, f2Stop = 0;   // CWFreq2(0), CWFreq2(1): carrier 2, start >= stop
    bool f2Swept = false;            // CWBtUD: carrier 2 swept downward
    QString runCount = "1";          // Cmb_count's text
    QString pointWait = "10";        // Txt_delay: ms after the carriers are set at each point
    QString innerOffset = "0";       // txt_inoffset: ns subtracted from the averaged delay
    QString cableName;               // Cmb_cable's text
    float velocityFactor = 0;        // the selected cable's
};

class DistanceMeasurement {
public:
    explicit DistanceMeasurement(DistanceFace& face) : m_face(face) {}

    // The whole measurement with its closing sequence, awaited: it waits by suspending and
    // resumes from the event loop.
    // An exception that escapes one of its steps ends it as a run-time error does: the closing
    // sequence, then the alert once the run has ended.
    coro::Task<> ADC_meas(DistanceSetup setup);
    // After a measurement that went through its runs (stopped or not, no link failure or
    // reverse alarm): with "PDF Output" ticked, the export question, and the export on Yes. It
    // waits for a person, so it comes once the measurement's run has ended.
    void offerExport();

    // How the last measurement ended.
    enum class End { Result, Stopped, ReverseAlarm, LinkFailure };
    End lastEnd() const { return m_end; }

    // The IM level read at the first point of the last run (what lblPIM shows), dBc and dBm;
    // none before a measurement has read one.
    struct PimReading {
        float dbc = 0;
        float dbm = 0;
    };
    std::optional<PimReading> pimReading() const { return m_pim; }

    short F2_Swept = 0;
    std::vector<float> Run_Delays;  // one-way delay of each completed run, ns
    int completedRuns() const { return m_completed; }
    // The phase voltages of the last measurement, folded by the estimator.
    const std::vector<double>& phaseList() const { return m_phase; }

private:
    enum class Point { Ok, Stop, Reverse, LinkFailure };

    // The measurement itself, ADC_meas's steps.
    coro::Task<> measure(DistanceSetup s);
    // The state of a new measurement of `runs` runs.
    void reset(const DistanceSetup& s, int runs);
    // Both carriers on (the run's owner told) and the IM level read at the start; false when
    // the link failed or the start ended for a restart or the close (m_end says which).
    coro::Task<bool> startCarriers(float f1, float f2, float im0);
    // Run r's sweep of the points 0..n, its progress shown; how its last point ended.
    coro::Task<Point> sweepRun(int r, int n, float f1, float f2, QString runCount);
    // A reverse alarm: Stop pressed, the closing sequence, then the alarm's message.
    coro::Task<> endOnReverseAlarm(float f1, float f2, float im0);
    // The carriers' frames; false when a restart or the close, decided before one of them, ended
    // the start there (leaving::startGoesOn).
    coro::Task<bool> startSequence(float f1, float f2);
    coro::Task<> closingSequence(float f1, float f2, float im0);
    coro::Task<Point> measurePoint(int point, int n, float f1, float f2);
    coro::Task<Point> phaseReading(int n, float& u);
    void showFrequencies(float f1, float f2);
    coro::Task<seriallink::Reply> measureIm(double imMhz);
    void result(const DistanceSetup& s);
    // A frame of one 16-bit word whose reply the measurement does not read (its verdict is the
    // link's, Comm_Fail).
    coro::Task<> sendWord(int command, int index, double value);

    DistanceFace& m_face;
    End m_end = End::Result;
    int m_completed = 0;
    std::optional<PimReading> m_pim;
    std::vector<double> m_phase;
    QString m_freqText[3];
    float m_im = 0;  // IM3 of the texts shown
    float m_pointWaitMs = 10;
    // The last measurement went through its runs: the export may be offered.
    bool m_exportOffered = false;
    // The reverse alarm's message, shown once the closing sequence has switched the carriers off.
    QString m_alarmText, m_alarmTitle;
};

namespace distresult {

// The corrected one-way delay of the completed runs (ns): from three runs on the lowest and the
// highest are dropped; the inner offset is subtracted, the cable "Flex141" (exactly) lengthens
// by 1.1, the calibration gain and offset correct it; the sign is dropped after each step.
// The runs are left sorted when there are more than two.
double correctedDelay(std::vector<float>& runDelays, int completed, const QString& innerOffset,
                      const QString& cableName, float gain, float offset);
// The distance of a delay: delay x VF x 3 / 10 metres, in feet (x 3.28084) when unit is 1.
double distance(double delayNs, float velocityFactor, short unit);
// frmDist.DistCalcByUnit: the distance label of the delay label's text ("-" reads as 0) and
// the unit label.
QString distanceText(const QString& delayText, float velocityFactor, short unit);
QString unitText(short unit);

} // namespace distresult
