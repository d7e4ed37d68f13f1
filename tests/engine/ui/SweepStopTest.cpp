// How a sweep run ends: the sweep-time limit after its cycle, a stop while held, a stop on a
// failed link, a log the disk takes no more of, a fault of the run's own, and the single sweep
// with its remote answer; and the hold itself.
#include "engine/ui/SweepFixture.h"
#include "common/OffAtDialog.h"
#include "core/state/RunOwner.h"

#include "core/ui/frmMDI.h"
#include "engine/LogRows.h"
#include "engine/SweepCycle.h"
#include "platform/ui/controls/VbLabel.h"

#include <csignal>
#include <sys/resource.h>

class SweepStopTest : public SweepFixture {
protected:
    void SetUp() override
    {
        SweepFixture::SetUp();
        setEnds(1940, 1980);  // 22 points a cycle, 2.2 s at the 100 ms default
    }
};

TEST_F(SweepStopTest, SweepTimeLimitCompletesTheCycleBeforeRfOff)
{
    G.Sweep_Time_Idx = 1;  // 15 s
    runUntilOver();
    const std::size_t n = steps().size();
    // The limit fell inside a cycle; the run ended with that cycle's last point and the closing
    // step that puts the carriers back at their starts (the store takes a cycle at the first point
    // of the next one, so the last cycle is measured, not stored).
    EXPECT_EQ(n % 22, 1u) << n;
    EXPECT_EQ(analyzer->Swp_Cycle_Count, static_cast<short>(n / 22 - 1));
    EXPECT_EQ(trace(1).PointCount(), 11);
    EXPECT_EQ(trace(2).PointCount(), 11);
    EXPECT_GE(endMs - startMs, 15000);
    EXPECT_LT(endMs - startMs, 15000 + 2200 + 2000);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_FALSE(analyzer->Timer_Sweep->Enabled());
    EXPECT_EQ(analyzer->Rf_Clock_Sec, 0);
}

// The disk takes no more of the log (a file size limit below one block stands for it): the sweep
// ends its cycle, switches RF off, and only then does the message wait for the operator; the rows
// logged stay.
TEST_F(SweepStopTest, AFullDiskEndsTheSweepAndItsMessageWaitsUntilRfIsOff)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(engine::LogRows::kBlockRows * 28 / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList shown;
    bool offWhenShown = false;
    box.responder.during = [&](const dialogs::Request& r) {
        if (r.kind != dialogs::Kind::Message)
            return;
        shown << r.text;
        offWhenShown = G.Rf_On == 0 && !unit.state().hpaOn[1] && !unit.state().hpaOn[2];
    };
    runUntilOver(4 * 3600000);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].startsWith("The measurement log could not be written (")) << shown[0].toStdString();
    EXPECT_TRUE(offWhenShown);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(steps().size() % 22, 1u) << "the cycle was ended, then the closing step";
    EXPECT_EQ(G.Log_Rows->size(), engine::LogRows::kBlockRows);
    EXPECT_FALSE(G.Log_Rows->row(engine::LogRows::kBlockRows - 1).isEmpty());
}

TEST_F(SweepStopTest, HoldSendsNothingAndAStopWhileHeldEndsTheRun)
{
    G.Sweep_Time_Idx = 1;
    PTimer hold;
    std::size_t heldAt = 0;
    at(hold, 4000, [&] {
        analyzer->CWbtnswphold->setValue(true);
        heldAt = unit.log().size();
    });
    std::size_t offAt = 0;
    qint64 offMs = 0;
    // The sweep's time limit ends it: the owner runs the RF switch's off work.
    run::Switches sw = run::owner().switches();
    sw.analyzer.work = [this, &offAt, &offMs, w = sw.analyzer.work](bool v) {
        if (!v && offAt == 0) {
            offAt = unit.log().size();
            offMs = clk::elapsedMs();
        }
        w(v);
    };
    run::owner().setSwitches(std::move(sw));
    runUntilOver();
    EXPECT_EQ(G.Sweep_State, 0);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
    EXPECT_FALSE(analyzer->CWbtnswphold->Value());
    EXPECT_GE(offMs - startMs, 15000);
    EXPECT_LT(endMs - offMs, 1500);  // RF-off sequence right after the limit, no cycle to finish
    ASSERT_GT(heldAt, 0u);
    EXPECT_EQ(offAt, heldAt);  // nothing sent while held
}

TEST_F(SweepStopTest, HoldDisablesRfAndResumesFromTheSamePair)
{
    PTimer hold, release, stop;
    std::pair<int, int> pairHeld, pairResumed;
    std::size_t stepsHeld = 0;
    bool rfEnabledWhileHeld = true;
    at(hold, 3000, [&] {
        analyzer->CWbtnswphold->setValue(true);
        rfEnabledWhileHeld = analyzer->CWbtngen->isEnabled();
        pairHeld = {G.Sweep_F1, G.Sweep_F2};
        stepsHeld = steps().size();
    });
    at(release, 8000, [&] {
        EXPECT_EQ(steps().size(), stepsHeld);
        analyzer->CWbtnswphold->setValue(false);
        pairResumed = {G.Sweep_F1, G.Sweep_F2};
    });
    at(stop, 9000, [&] { analyzer->CWbtngen->setValue(false); });
    runUntilOver();
    EXPECT_FALSE(rfEnabledWhileHeld);
    EXPECT_EQ(pairHeld, pairResumed);
    EXPECT_GT(steps().size(), stepsHeld);
}

TEST_F(SweepStopTest, StopOnAFailedLinkEnds)
{
    PTimer fail;
    at(fail, 3000, [&] {
        G.Comm_Fail = 1;
        analyzer->CWbtngen->setValue(false);
    });
    runUntilOver(30000);
    EXPECT_LT(endMs - startMs, 3000 + 1500);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Sweep_Stop_Req, 0);
}

// A link that breaks mid-sweep (every reply lost, or every reply with a frame error) ends the run
// at once: the carriers go off with every off frame attempted, then the messages show.
TEST_F(SweepStopTest, BrokenLinkEndsTheRunWithTheCarriersOffBeforeTheMessage)
{
    struct Case {
        const char* what;
        const char* fault;
        const char* reason;
    };
    const Case cases[] = {
        {"every reply lost", "silence:-1", "Response timeout"},
        {"every reply with a bad checksum", "bad-checksum:-1", "Checksum error"},
    };
    std::vector<std::size_t> framesAtMessages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        unit.clearFaults();
        SetUp();
        framesAtMessages.clear();
        std::size_t faultAt = 0;
        PTimer fail;
        at(fail, 3000, [&] {
            faultAt = unit.log().size();
            unit.injectFault(*SimFault::parse(c.fault));
        });
        box.responder.during = [&](const dialogs::Request&) { framesAtMessages.push_back(unit.log().size()); };
        runUntilOver(60000);
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_EQ(G.Sweep_Stop_Req, 0);
        std::vector<std::pair<int, int>> offs;
        for (const SentFrame& f : frames(faultAt))
            if ((f.command == 0x02 && f.data == std::vector<int>{0}) || (f.command == 0x05 && f.data == std::vector<int>{1}))
                if (offs.empty() || offs.back() != std::pair<int, int>{f.command, f.index})
                    offs.emplace_back(f.command, f.index);
        EXPECT_EQ(offs, (std::vector<std::pair<int, int>>{{0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}}));
        ASSERT_FALSE(box.responder.seen.isEmpty());
        EXPECT_TRUE(box.responder.seen.back().text.startsWith("RS-232C communication error\r\n" +
                                                              QString(c.reason)));
        for (std::size_t n : framesAtMessages)
            EXPECT_EQ(n, unit.log().size()) << "a message came before the last off frame";
    }
}

TEST_F(SweepStopTest, FailedLinkStoresNothingAndDoesNotAdvance)
{
    PTimer fail, stop;
    std::pair<int, int> pairAtFail;
    int pointsAtFail = 0;
    at(fail, 3000, [&] {
        G.Comm_Fail = 1;
        G.Reply_Ok = 1;  // as after a reported frame error: an older reply in the buffer
        // The pair the next step measures: the current one, after a leg change when due.
        engine::SweepPosition next{G.Sweep_F1, G.Sweep_F2, G.Sweep_Dir};
        engine::nextLeg(next, {1930, 1940, 1990, 1980});
        pairAtFail = {next.f1, next.f2};
        pointsAtFail = trace(1).PointCount() + trace(2).PointCount();
    });
    std::pair<int, int> pairLater;
    int pointsLater = -1;
    at(stop, 5000, [&] {
        pairLater = {G.Sweep_F1, G.Sweep_F2};
        pointsLater = trace(1).PointCount() + trace(2).PointCount();
        analyzer->CWbtngen->setValue(false);
    });
    runUntilOver(30000);
    EXPECT_EQ(pairLater, pairAtFail);
    EXPECT_EQ(pointsLater, pointsAtFail);
}

TEST_F(SweepStopTest, SingleSweepReleasesRfAfterTheLastPoint)
{
    analyzer->CWbtnswpsingle->setValue(true);
    EXPECT_FALSE(swp->CmbSWTime->isEnabled());
    runUntilOver();
    EXPECT_EQ(steps().size(), 23u);  // the 23rd step measures but stores nothing
    EXPECT_EQ(trace(1).PointCount(), 11);
    EXPECT_EQ(trace(2).PointCount(), 11);
    EXPECT_EQ(analyzer->Swp_Cycle_Count, 0);  // a single sweep does not complete its cycle
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_TRUE(analyzer->lbl_Time->isHidden());
}

TEST_F(SweepStopTest, SingleSweepInRemoteModeArmsTheRemoteAnswer)
{
    analyzer->CWbtnswpsingle->setValue(true);
    G.Remote_Mode = 1;  // the client's RF ON
    bool armed = false;
    onMeasure = [&](int count) {
        if (count == 23)
            armed = frame->Timer_rf_on->Enabled();
    };
    runUntilOver();
    EXPECT_TRUE(frame->Timer_rf_on->Enabled() || armed);
    EXPECT_EQ(frame->Timer_rf_on->Interval(), 1500);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
}

// Ends behind their starts, which the dialog refuses when they are typed, held by the fields all
// the same (written as the configuration's apply step writes values: taken as they are): each leg
// is its start alone, a cycle is two points at the starts, and every way of stopping ends the run
// within a cycle with the amplifiers off.
TEST_F(SweepStopTest, EndsBehindTheirStartsStillEndTheRun)
{
    struct Case {
        const char* what;
        bool single;
        short timeIdx;
        int stopAtMs;  // RF off by the RF button; 0: none
    };
    const Case cases[] = {
        {"single sweep", true, 0, 0},
        {"RF off", false, 0, 3000},
        {"sweep-time limit", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        G.Cfg_Applying = 1;
        setEnds(1920, 2000);
        G.Cfg_Applying = 0;
        ASSERT_EQ(swp->CWeditswpfreq(0).Value(), 1920.0);
        ASSERT_EQ(swp->CWeditswpfreq(3).Value(), 2000.0);
        analyzer->CWbtnswpsingle->setValue(c.single);
        G.Sweep_Time_Idx = c.timeIdx;
        PTimer stop;
        if (c.stopAtMs > 0)
            at(stop, c.stopAtMs, [&] { analyzer->CWbtngen->setValue(false); });
        runUntilOver(60000);

        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_FALSE(unit.state().hpaOn[1]);
        EXPECT_FALSE(unit.state().hpaOn[2]);
        const auto s = steps();
        ASSERT_FALSE(s.empty());
        for (const Step& st : s)
            EXPECT_EQ(std::pair(st.f1, st.f2), std::pair(1930, 1990));
        if (c.single) {
            EXPECT_EQ(s.size(), 3u);  // the third measures but stores nothing
            EXPECT_EQ(trace(1).PointCount(), 1);
            EXPECT_EQ(trace(2).PointCount(), 1);
        }
        if (c.stopAtMs > 0) {
            EXPECT_LT(endMs - startMs, c.stopAtMs + 200 + 2000);
        }
        if (c.timeIdx == 1) {
            EXPECT_GE(endMs - startMs, 15000);
            EXPECT_LT(endMs - startMs, 15000 + 200 + 2000);
        }
    }
}

// A fault (the unit reports its ALC unavailable, an HPA too hot or reverse power, the carriers
// meet) ends a sweep at once, as a failed link does; its message waits for a person only once
// the carriers are off, and comes once.
TEST_F(SweepStopTest, ARunsOwnFaultShowsItsMessageOnceTheCarriersAreOff)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;  // how the message starts
    };
    const Case cases[] = {
        {"ALC unavailable",
         [&] { port.measureData = [this](int, int n) { return measureData(n, 4300, 4300, {imWord}, 0, 1); }; },
         "ERROR! ALC Not Available!"},
        {"HPA over temperature", [&] { unit.setHpaTemperature(1, 70.0); }, "ERROR Occurred! (Temperature of HPA"},
        {"reverse power",
         [&] { port.measureData = [this](int, int n) { return measureData(n, 4300, 4300, {imWord}, 1, 0); }; },
         "Detect HPA Reverse Alarm!"},
        {"carriers meeting",
         [&] {
             G.Rx_Stop = 2000;
             setStarts(1986, 1990);
             analyzer->Sweep_IM_Setup();
             setEnds(1995, 1980);
         },
         "Power will be OFF! CHECK The carrier1 1990MHz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        unit.setHpaTemperature(1, 38.5);
        c.arrange();
        const std::size_t start = unit.log().size();
        std::vector<testsupport::OffAtDialog> seen;
        testsupport::recordOffAtDialog(box.responder, unit, seen, start);
        ASSERT_TRUE(analyzer->CWbtngen->isEnabled());
        runUntilOver(120000, true);  // the operator's press of the analyzer's RF button
        box.responder.during = nullptr;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].text.startsWith(c.message)) << seen[0].text.toStdString();
        EXPECT_FALSE(seen[0].hpaOn) << "both amplifiers off while the message waits";
        EXPECT_EQ(seen[0].off, testsupport::kBothHpasOff);
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_EQ(G.Rf_On, 0);
    }
}
