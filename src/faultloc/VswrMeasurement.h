#pragma once
// The VSWR line monitor's measurement (frmPFD_VSWR.ADC_meas): carrier 1 alone swept at a fixed
// level in steps of 0.1 MHz, the phase detector read once and the magnitude detector five times
// at every point, each point's return loss and VSWR stored and both traces redrawn, each run's
// phase readings turned into a delay (Distance_Calc), the runs averaged and corrected into a
// delay and a distance. A reverse alarm offers a retry at 3 dB less. It reaches the RF unit only
// through the link's awaited exchanges (seriallink::exchange, each reading its own reply; its
// carriers off, the RF-off order rfOffOrder), and its screen only through VswrFace, so it runs
// without one.
#include "core/state/Globals.h"
#include "faultloc/DelayEstimation.h"
#include "faultloc/FaultFace.h"
#include "platform/Task.h"

#include <QString>
#include <vector>

// What the measurement shows on its screen and asks of it (frmPFD_VSWR implements it), beyond
// what both fault-location measurements do (FaultFace; the result is shown with its titles and
// units).
class VswrFace : public FaultFace {
public:
    // CWGraph0's plots emptied (the start of every attempt).
    virtual void clearPlots() = 0;
    // Plot 1 redrawn whole from the return-loss trace and plot 2 from the VSWR trace, index 0 at
    // the frequency axis's minimum and the values 0.1 MHz apart.
    virtual void drawTraces(const std::vector<float>& returnLoss, const std::vector<float>& vswr) = 0;
    // After the runs: the return-loss markers (cursors 1 and 2) to these frequencies, when the
    // marker mode is return loss.
    virtual void placeReturnLossCursors(double x1, double x2) = 0;
};

// The settings the screen keeps in its hidden controls and its cable panel.
struct VswrSetup {
    double start = 0, stop = 0;   // CWFreq1(0), CWFreq1(1): the sweep, MHz
    QString runCount = "1";       // Cmb_count's text
    QString pointWait = "10";     // Txt_delay: ms after the carrier is set at each point
    double offset = 0;            // CWOffset: return-loss offset, dB
    float velocityFactor = 0;     // the selected cable's
};

class VswrMeasurement {
public:
    explicit VswrMeasurement(VswrFace& face) : m_face(face) {}

    // The whole measurement, the stop sequence included, awaited: it waits by suspending and
    // resumes from the event loop.
    // An exception that escapes one of its steps ends it as a run-time error does: the stop
    // sequence, then the alert once the run has ended.
    coro::Task<> ADC_meas(VswrSetup setup);
    // Return loss and VSWR of point k of run r from the magnitude voltage v at f MHz into the
    // traces (the first point of the first run fills them), then both traces redrawn.
    void SetGraph(float v, float f, int r, int k);

    // The RF-off order on the link as it stands (rfOffOrder), with or without its ALC and sound
    // frames: the stop sequence's, and without them the retry's and the screen's activation.
    coro::Task<> offSteps(bool alcAndSound);

    // How the last measurement ended.
    enum class End { Result, Stopped, ReverseAlarm, LinkFailure };
    End lastEnd() const { return m_end; }
    int completedRuns() const { return m_completed; }
    // The sweep level of the last attempt, dBm (43.0 less 3 dB per accepted retry).
    float level() const { return m_level; }

    // The last measurement, kept until the screen unloads (empty before the first).
    short Point_Count = 0;             // n: the sweep has the points 0..n
    std::vector<float> Rl_Trace;       // return loss of point k at k, dB; indexes 0..n + 1
    std::vector<float> Vswr_Trace;     // VSWR of point k at k; indexes 0..n + 1
    faultloc::PhaseTable Phase_Table;  // column 2 of row k + 1: phase voltage of point k
    std::vector<float> Run_Delays;     // one-way delay of each completed run, ns
    double CWOffset = 0;               // the return-loss offset SetGraph subtracts, dB

private:
    enum class Point { Ok, Stop, Reverse, LinkFailure };
    // An attempt ends with its runs done (also stopped or failed), with a retry at a lower level,
    // or after a reverse alarm answered No.
    enum class Attempt { Done, Retry, AlarmEnded };

    // The measurement itself, ADC_meas's steps.
    coro::Task<> measure(VswrSetup s);
    coro::Task<Attempt> attempt(const VswrSetup& s, int runs, int n);
    coro::Task<Point> measurePoint(const VswrSetup& s, int r, int k);
    // The carrier's frames; false when a restart or the close, decided before one of them, ended
    // the start there (leaving::startGoesOn).
    coro::Task<bool> startSequence(double start);

    coro::Task<> stopSequence(double start);
    coro::Task<bool> askRetry(double start);
    void result(const VswrSetup& s);
    // One frame's exchange of one 16-bit word, awaited; its reply is not read (its verdict is the
    // link's, Comm_Fail).
    coro::Task<> sendWord(int command, int index, double value);

    VswrFace& m_face;
    End m_end = End::Result;
    int m_completed = 0;
    float m_level = 43.0f;
    float m_pointWaitMs = 10;
};

namespace vswrmath {

// Return loss in dB of a magnitude voltage: 100 / 3 x V - 30, plus 3, less the offset.
float returnLoss(float volts, double offset);
// frmPFD_VSWR.VSWR_Cal: the return loss less the correction of the unit's table (G.Vswr_Table)
// in the row f x 10. Only point rows correct: the header row (0.1 MHz below the table's start)
// and rows outside the table leave the value as it is.
float VSWR_Cal(float f, float returnLossDb);
// The stored return loss: to the nearest tenth (halves to even), 0 at most.
float storedReturnLoss(float returnLossDb);
// VSWR of a return loss: (1 + G) / (1 - G) with G = 10^(RL / 20); 1000 for a total reflection.
float vswrOf(float returnLossDb);
// n of a sweep: (stop - start) / 0.1 + 1 to the nearest whole number (halves to even); 0
// counts as 1.
int pointCount(double start, double stop);

// frmPFD_VSWR.Band_Init's range from the band plan: the second transmit band when the plan has
// one and the band button is on, else the first; of that band the carrier with the wider range
// (carrier 1 on a tie). Whole MHz.
struct Range {
    float start = 0;
    float stop = 0;
};
Range sweepRange(bool bandOn);

} // namespace vswrmath
