#pragma once
// A remote target with no screens: plain fields for what the commands read, a call log for what
// they set. Its RF run goes on from the event loop until RF is switched off (or a limit),
// announcing the completed RF-on sequence through `finishRfOn` after its first turn, as the
// engine does, and its end through `runEnded`.
#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "platform/VbNum.h"
#include "remote/RemoteTarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace remotetest {

class FakeTarget : public remote::RemoteTarget {
public:
    // State the commands read.
    bool rf = false;
    int modeIndex = 0;
    bool upper = false;
    bool single = false;
    double f[3] = {0, 2110, 2140.5};
    double p[3] = {0, 43, 43};
    double pMin = 10, pMax = 46;
    double swp[3] = {0, 1930, 1990};
    bool alcOn = true;
    QStringList lists[3];
    int listIdx[3] = {-1, -1, -1};
    QString analyzerLevels[4];
    QString fieldLevel = " -118.2 ";
    QString rssi = " -101.5 ";
    QStringList timeAxes{"10s", "15s", "20s", "30s", "60s", "90s", "120s"};
    int timeAxis = 0;
    QStringList rowLists[3];
    remote::RunExtremes x;

    // The RF run: when set, RF on loops on events until RF goes off or this many ms passed.
    bool loopingRun = false;
    int runLimitMs = 5000;
    bool finishOnStart = true;   // call finishRfOn once the run is on
    std::function<void()> finishRfOn;
    std::function<void()> duringRun;  // called on every turn of the run
    std::function<void()> runEnded;   // the run is over (the run owner idle again)
    std::function<void()> onCapture;  // the capture timer started
    std::function<void()> duringRfOff;  // inside the RF-off sequence
    bool aging = false;
    bool agingStartFails = false;  // SET AGING ON: the run ends again in its start

    // One entry per setter.
    QStringList calls;

    // The run on: the kind a test sets, else what the switches say.
    std::optional<run::Kind> kind;
    std::optional<run::Kind> runOn() const override
    {
        if (kind)
            return kind;
        if (aging)
            return run::Kind::Aging;
        if (rf)
            return modeIndex == 2 ? run::Kind::Sweep : run::Kind::Measure;
        return std::nullopt;
    }
    bool rfSwitchOn() const override { return rf; }
    bool rfShownOn() const override { return rf; }
    void setRfButton(bool on) override
    {
        calls << QString("rf %1").arg(on);
        if (rf == on)
            return;
        rf = on;
        if (!on)
            return;
        // The run goes on from the event loop, as the program's does: a turn per event pass.
        // Without loopingRun it ends after its first turn (its carriers on, then off).
        m_turns.start();
        m_finished = false;
        m_run = std::make_unique<QTimer>();
        m_run->setInterval(0);
        QObject::connect(m_run.get(), &QTimer::timeout, [this] { turn(); });
        m_run->start();
    }
    void switchRfOff() override
    {
        calls << QString("rfoff");
        if (duringRfOff)
            duringRfOff();
        rf = false;
    }
    void stopRfRun() override
    {
        const std::optional<run::Kind> k = runOn();
        if (rf && k && (*k == run::Kind::Measure || *k == run::Kind::Sweep))
            switchRfOff();
    }
    // One turn of the RF run: its first "1" after the first, `duringRun` on each; the run ends
    // when RF goes off, after its limit, or after its first turn unless loopingRun.
    void turn()
    {
        if (!m_finished && finishOnStart && finishRfOn) {
            m_finished = true;
            finishRfOn();
        }
        if (duringRun && loopingRun)
            duringRun();
        if (rf && loopingRun && m_turns.elapsed() < runLimitMs)
            return;
        rf = false;
        m_run.release()->deleteLater();
        if (runEnded)
            runEnded();
    }
    bool agingSwitchOn() const override { return aging; }
    int mode() const override { return modeIndex; }
    void setMode(int index) override
    {
        calls << QString("mode %1").arg(index);
        modeIndex = index;
    }
    bool upperBand() const override { return upper; }
    void setUpperBand(bool on) override
    {
        calls << QString("upper %1").arg(on);
        upper = on;
    }
    bool singleSweep() const override { return single; }
    void setSingleSweep(bool on) override
    {
        calls << QString("single %1").arg(on);
        single = on;
    }
    // The run starts (its carriers on) unless agingStartFails; a stop always ends it.
    void setAging(bool on) override
    {
        calls << QString("aging %1").arg(on);
        aging = on && !agingStartFails;
    }
    void setReference(double v) override { calls << "ref " + vb::CStr(v); }
    void changeUnit(int unit) override { calls << QString("unit %1").arg(unit); }
    void graphSet(int view) override { calls << QString("graph %1").arg(view); }
    void showAnalyzerScreen() override { calls << "show analyzer"; }
    void showFieldScreen() override { calls << "show field"; }
    QString rssiText() const override { return rssi; }
    void setBarPointers(double p1, double p23) override
    {
        calls << "bar " + vb::CStr(p1) + " " + vb::CStr(p23);
    }
    double freq(int c) const override { return f[c]; }
    void setFreq(int c, double v) override
    {
        calls << QString("freq %1 ").arg(c) + vb::CStr(v);
        f[c] = v;
    }
    double level(int c) const override { return p[c]; }
    void setLevel(int c, double v) override
    {
        calls << QString("level %1 ").arg(c) + vb::CStr(v);
        p[c] = v;
    }
    double levelMin(int) const override { return pMin; }
    double levelMax(int) const override { return pMax; }
    bool alc() const override { return alcOn; }
    void setAlc(bool on) override
    {
        calls << QString("alc %1").arg(on);
        alcOn = on;
    }
    void enableAlcButton() override { calls << "alc enabled"; }
    double sweepFreq(int c) const override { return swp[c]; }
    void setSweepFreq(int c, double v) override
    {
        calls << QString("swpfreq %1 ").arg(c) + vb::CStr(v);
        swp[c] = v;
    }
    QStringList listItems(remote::ImList l) const override { return lists[int(l)]; }
    int listIndex(remote::ImList l) const override { return listIdx[int(l)]; }
    void selectListIndex(remote::ImList l, int index) override
    {
        calls << QString("list %1 %2").arg(int(l)).arg(index);
        listIdx[int(l)] = index;
    }
    void selectTimeAxis(int index) override
    {
        calls << QString("time axis %1").arg(index);
        timeAxis = index;
    }
    QString timeAxisText() const override { return timeAxes[timeAxis]; }
    remote::RowSnapshot rows(remote::Rows l) const override { return remote::RowSnapshot::of(rowLists[int(l)]); }
    // The shared variables' readings with this target's captions, carriers, extremes and rows.
    remote::RunReadings readingsNow() const override
    {
        remote::RunReadings r = sharedRunReadings();
        for (std::size_t i = 0; i < 4; ++i)
            r.analyzerImLevel[i] = analyzerLevels[i];
        r.fieldImLevel = fieldLevel;
        r.freq1 = f[1];
        r.freq2 = f[2];
        r.extremes = x;
        r.logRows = rowLists[int(remote::Rows::Band1)].size();
        r.logRows2 = rowLists[int(remote::Rows::Band2)].size();
        r.summaryRows = rowLists[int(remote::Rows::SweepSummary)].size();
        return r;
    }
    void setCaptureKind(CaptureKind kind) override { calls << QString("capture kind %1").arg(int(kind)); }
    void startCapture() override
    {
        calls << "capture start";
        if (onCapture)
            onCapture();
    }
    void remoteDisplay(bool on) override { calls << QString("display %1").arg(on); }

private:
    std::unique_ptr<QTimer> m_run;
    QElapsedTimer m_turns;
    bool m_finished = false;
};

} // namespace remotetest
