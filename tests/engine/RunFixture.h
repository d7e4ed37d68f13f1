#pragma once
// The analyzer's RF run without its screens: the RF switch's work (engine::rfRun) with its
// carrier sequences and measurement loops, against the simulated unit behind the link under the
// virtual clock. The run's owner gets one run switch, as the analyzer screen installs its RF
// switch, whose work is the engine's; the faces record what the screens are asked to show, each
// with the number of frames the unit had received by then. Of the screens' own work the faces do
// only what the run's state needs: the screen lock sets the owner's RF-on state, an abandoned
// start and a run-time error stop the run as the screen's error road does.
#include "common/AwaitedRun.h"
#include "core/LinkFixture.h"
#include "core/state/RunOwner.h"
#include "engine/ImFreq.h"
#include "engine/RfRun.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The simulated unit's port that tells the test each frame as it is written.
class WatchedPort : public SimPort {
public:
    using SimPort::SimPort;
    // The frame's command, index and first data byte (-1 when it has none).
    std::function<void(int command, int index, int data)> onFrame;

    bool writeFrame(const uint8_t* bytes, std::size_t count) override
    {
        const bool written = SimPort::writeFrame(bytes, count);
        if (onFrame && count > 5)
            onFrame(bytes[3], bytes[4], count > 7 ? bytes[5] : -1);
        return written;
    }
};

// What the faces were asked, in order.
struct Asked {
    QString what;
    std::size_t frames = 0;  // frames the unit had received then
};

struct FaceRecord {
    std::function<std::size_t()> frames;
    std::vector<Asked> asked;
    void note(const QString& what) { asked.push_back({what, frames()}); }
    void note(const QString& what, bool on) { note(what + (on ? " on" : " off")); }
    // The first time `what` was asked, or nullptr.
    const Asked* first(const QString& what) const
    {
        for (const Asked& a : asked)
            if (a.what == what)
                return &a;
        return nullptr;
    }
    int count(const QString& what) const
    {
        return static_cast<int>(std::count_if(asked.begin(), asked.end(),
                                              [&](const Asked& a) { return a.what == what; }));
    }
};

// The sequences' face: the settings a start reads, and what it shows.
class RecordingRunFace : public engine::RunFace {
public:
    explicit RecordingRunFace(FaceRecord& r) : rec(r) {}
    FaceRecord& rec;
    bool sweep = false;
    double offset = 0;
    bool alc = true;
    std::array<double, 3> carriers{0, 2110, 2170};

    bool present() const override { return true; }
    bool analyzerPresent() const override { return true; }
    bool sweepMode() const override { return sweep; }
    double carrierFrequency(int k) const override { return carriers[static_cast<std::size_t>(k)]; }
    bool rfSwitchOn() const override { return run::owner().analyzerRfOn(); }
    double levelOffset() const override { return offset; }
    bool alcButton() const override { return alc; }
    bool rampPlanned() const override { return false; }

    void agingTimers(bool on) override { rec.note("agingTimers", on); }
    void navigationEnabled(bool on) override { rec.note("navigationEnabled", on); }
    void runButtonsEnabled(bool on) override { rec.note("runButtonsEnabled", on); }
    void agingButtonsEnabled(bool on) override { rec.note("agingButtonsEnabled", on); }
    void menusEnabled(bool on) override { rec.note("menusEnabled", on); }
    void returnEnabled(bool on) override { rec.note("returnEnabled", on); }
    void rssiPoll(bool on) override { rec.note("rssiPoll", on); }
    void showPower(bool on) override { rec.note("showPower", on); }
    void showAlc(bool on) override { rec.note("showAlc", on); }
    void showCarrierLevels(const QString& l1, const QString& l2) override
    {
        rec.note("showCarrierLevels " + l1 + " " + l2);
    }
    void fieldRfButtonEnabled(bool on) override { rec.note("fieldRfButtonEnabled", on); }
    void rfSwitchEnabled(bool on) override { rec.note("rfSwitchEnabled", on); }
    void recButtonEnabled(bool on) override { rec.note("recButtonEnabled", on); }
    void clearRunGraphs() override { rec.note("clearRunGraphs"); }
    void modeButtonsReleased() override { rec.note("modeButtonsReleased"); }
    void abandonStart() override
    {
        rec.note("abandonStart");
        run::owner().stop(run::Why::Error);
    }
    void focusLevelOffset() override { rec.note("focusLevelOffset"); }
    void reverseAlarmOff() override { rec.note("reverseAlarmOff"); }
    void endOfCall() override { rec.note("endOfCall"); }
};

// What both loops' faces record: the analyzer's reference line, the settings' pass/fail limit and
// alarm volume, the readings published.
template <class Face>
class RecordingLoopFace : public Face {
public:
    explicit RecordingLoopFace(FaceRecord& r) : rec(r) {}
    FaceRecord& rec;
    double reference = -100;
    double limit = -90;
    int volume = 5;
    int publishes = 0;
    // Runs at each publication of the readings (the loop's start, then after each step).
    std::function<void(int publishes)> onPublish;

    bool present() const override { return true; }
    double referenceLine() const override { return reference; }
    double passFailLimit() const override { return limit; }
    int alarmVolume() const override { return volume; }
    void publishReadings() override
    {
        ++publishes;
        rec.note("publishReadings");
        if (onPublish)
            onPublish(publishes);
    }
    void fieldRfButtonEnabled(bool on) override { rec.note("fieldRfButtonEnabled", on); }
    void showHpaTemperatures(const QString& text) override { rec.note("showHpaTemperatures " + text); }
};

// The measurement loop's face: the IM-order list "ALL" in frequency mode; the results it is shown.
class RecordingMeasureFace : public RecordingLoopFace<engine::MeasureFace> {
public:
    using RecordingLoopFace::RecordingLoopFace;
    struct Result {
        int band, slot;
        short order;
        float freqMhz, level;
    };
    std::vector<Result> results;
    std::array<short, 5> slots1{}, slots2{};

    QString imChoice() const override { return "ALL"; }
    bool frequencyMode() const override { return true; }
    bool timeMode() const override { return false; }
    std::array<short, 5>& slotOrders(int band) override { return band == 1 ? slots1 : slots2; }
    void showMeasuredCarriers(int band) override { rec.note(QString("showMeasuredCarriers %1").arg(band)); }
    void clearResults(int band, int firstSlot) override
    {
        rec.note(QString("clearResults %1 %2").arg(band).arg(firstSlot));
    }
    engine::Trap showResult(int band, int slot, short order, float freqMhz, float level) override
    {
        results.push_back({band, slot, order, freqMhz, level});
        return std::nullopt;
    }
    void showMarkers() override { rec.note("showMarkers"); }
    void addTimePoint(int band, double) override { rec.note(QString("addTimePoint %1").arg(band)); }
    void showMinMax(int band) override { rec.note(QString("showMinMax %1").arg(band)); }
    void reverseTimer(bool on) override { rec.note("reverseTimer", on); }
};

// The sweep loop's face: the sweep dialog's ends, interval and reference order, the single-sweep
// button, receive band 1 below the carriers; the points, history lines and log rows it is given.
class RecordingSweepFace : public RecordingLoopFace<engine::SweepFace> {
public:
    using RecordingLoopFace::RecordingLoopFace;
    engine::SweepEnds ends{2110, 2112, 2170, 2168};
    bool single = true;
    engine::SweepPlan plan{0, 0, 0, false, 1920, 2060, 0, 0};
    struct Point {
        int trace;
        double x, y;
    };
    std::vector<Point> points;
    QStringList history, logRows;

    engine::SweepEnds sweepEnds() const override { return ends; }
    double stepIntervalMs() const override { return 0; }
    QString referenceOrderEntry() const override { return "IM 3"; }
    bool singleSweep() const override { return single; }
    engine::SweepPlan sweepPlan() const override { return plan; }
    double levelOffset() const override { return 0; }

    void showSliderCarriers(int f1, int f2) override { rec.note(QString("showSliderCarriers %1 %2").arg(f1).arg(f2)); }
    void showCarrierFrequency(int k, const QString& text) override
    {
        rec.note(QString("showCarrierFrequency %1 %2").arg(k).arg(text));
    }
    void showCarrierLevel(int k, const QString& text) override
    {
        rec.note(QString("showCarrierLevel %1 %2").arg(k).arg(text));
    }
    void plotSweepPoint(int trace, double x, double y) override { points.push_back({trace, x, y}); }
    void clearSweepGraph() override { rec.note("clearSweepGraph"); }
    void cycleEnd() override { rec.note("cycleEnd"); }
    void maxHold(bool upper) override { rec.note("maxHold", upper); }
    void writeHistory(short order, const QString& imFreq, float level) override
    {
        history << QString("%1 %2 %3").arg(order).arg(imFreq).arg(double(level));
    }
    void logRow(int band, short order, const QString& freq, const QString& level) override
    {
        logRows << QString("%1 %2 %3 %4").arg(band).arg(order).arg(freq, level);
    }
    void alarmBeep() override { rec.note("alarmBeep"); }
    void remoteRfOnTimer() override { rec.note("remoteRfOnTimer"); }
    void reverseAlarm() override { rec.note("reverseAlarm"); }
    void holdButtonUp() override { rec.note("holdButtonUp"); }
};

class RunFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        seriallink::setPort(&watched);
        watched.open();
        rec.frames = [this] { return unit.log().size(); };
        watched.onFrame = [this](int command, int index, int data) {
            if (onFrame)
                onFrame(command, index, data);
        };

        // A WCDMA plan: carriers 2110 and 2170 MHz at 43 dBm, IM 3, 5 and 7 in 1920..2060 MHz.
        G.Rx_Start = 1920;
        G.Rx_Stop = 2060;
        G.Band_Width = 2;
        G.Tx_Level = {43, 43};
        G.Tx_Level_Set = {43, 43};
        Calc_IM_Freq(2110, 2170, imfreq::Screen::Analyzer);
        run::owner().setAnalyzerActive(true);
        run::owner().watch([this](run::State s) { states.push_back(s); });

        run::Switches sw;
        // The switch shows what the owner puts it to, and the owner runs its work.
        sw.analyzer.show = [this](bool on) { rfSwitch = on; };
        sw.analyzer.work = [this](bool on) { rfWork(on); };
        run::owner().setSwitches(sw);
        G.Reply_Ok = 1;
    }

    void TearDown() override
    {
        watched.onFrame = nullptr;
        LinkFixture::TearDown();
    }

    // The RF switch's work, as the analyzer screen runs it: the engine's work through the faces,
    // one task the run's owner holds; a stop is that task's request (its off pass its next
    // step), or an off pass of its own without one; a run-time error ends the run as the
    // screen's error road does, once the task has ended.
    void rfWork(bool on)
    {
        // A sweep takes the switch's stop at the end of its cycle (the screen's guard of its RF
        // switch holds it for the running loop).
        if (!on && seq.sweep && run::owner().sweepRunning()) {
            run::owner().askSweepStop();
            return;
        }
        if (!on && run::owner().rfTaskOn()) {
            run::owner().askRfOff();
            return;
        }
        auto error = std::make_shared<engine::Trap>();
        run::owner().runRf(rfTask(on, error), [this, error] {
            if (*error) {
                errors.push_back(**error);
                run::owner().stop(run::Why::Error);
            }
        });
    }

    coro::Task<> rfTask(bool on, std::shared_ptr<engine::Trap> error)
    {
        Work face(*this);
        coro::Task<engine::Trap> work = engine::rfRun(face, on);
        *error = co_await work;
    }

    // The operator's touch of the analyzer's RF switch: the switch shows it, and the owner runs
    // its work. Returns when the run has ended.
    void touchRfOn()
    {
        rfSwitch = true;
        run::owner().start(kind(), run::Who::AnalyzerTouch, [this] { rfWork(true); });
        testsupport::untilRfRunEnds();
    }

    run::Kind kind() const { return seq.sweep ? run::Kind::Sweep : run::Kind::Measure; }

    // A remote client's RF OFF, served in the event pass that comes next (posted as a line that
    // comes in on the socket is).
    static void postRemoteStop()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { run::owner().stop(run::Why::Remote); }, Qt::QueuedConnection);
    }

    // The frames the unit received: command, index and data bytes.
    std::vector<std::vector<int>> bodies() const
    {
        std::vector<std::vector<int>> out;
        for (const auto& f : received())
            out.emplace_back(f.begin() + 3, f.end() - 2);
        return out;
    }

    // Both carriers' HPA and path off.
    void expectUnitOff() const
    {
        const RfUnitSim::State s = unit.state();
        for (int k = 1; k <= 2; ++k) {
            EXPECT_FALSE(s.hpaOn[k]) << "HPA " << k;
            EXPECT_FALSE(s.pathOn[k]) << "path " << k;
        }
    }

    // The RF switch's work face: the start's checks pass, the screen lock sets the run's RF-on
    // state, the faces are the recording ones.
    class Work : public engine::RfRunFace {
    public:
        explicit Work(RunFixture& f) : m(f) {}
        bool present() const override { return true; }
        bool prepareStart() override
        {
            m.rec.note("prepareStart");
            return true;
        }
        void prepareStop() override { m.rec.note("prepareStop"); }
        void lockScreens(bool on) override
        {
            m.rec.note("lockScreens", on);
            run::owner().setRfOn(on);
            // A sweep starts at both carriers' starts, on the rising leg.
            if (on && m.seq.sweep) {
                G.Sweep_F1 = static_cast<short>(m.sweep.ends.f1Start);
                G.Sweep_F2 = static_cast<short>(m.sweep.ends.f2Start);
                G.Sweep_Dir = 2;
            }
        }
        engine::RunFace& sequenceFace() override { return m.seq; }
        engine::MeasureFace& measureFace() override { return m.measure; }
        engine::SweepFace& sweepFace() override { return m.sweep; }

    private:
        RunFixture& m;
    };

    WatchedPort watched{unit};
    FaceRecord rec;
    RecordingRunFace seq{rec};
    RecordingMeasureFace measure{rec};
    RecordingSweepFace sweep{rec};
    bool rfSwitch = false;
    std::vector<run::State> states;
    std::vector<engine::RunError> errors;
    std::function<void(int command, int index, int data)> onFrame;
};
