// The measurement phase and loop: reference level and alarm sound, the HPA temperature check
// every 30 s (also across midnight), level and ALC re-sends, the self-test service, the main
// field screen's pause, and the step after a frame error.
#include "engine/ui/RfFixture.h"
#include "common/AwaitedRun.h"
#include "engine/RunLoop.h"
#include "screens/ui/AnalyzerLoopFace.h"

#include <QLabel>

class MeasureLoopTest : public RfFixture {
protected:
    // Runs `action` once at `ms` of program time after the press, during a run of `totalMs`.
    void runWithActionAt(qint64 ms, const std::function<void()>& action, qint64 totalMs,
                         const std::function<void()>& atEnd = {})
    {
        PTimer at;
        at.setInterval(static_cast<int>(ms));
        at.onTimer = [&] {
            at.setEnabled(false);
            actionFrom = unit.log().size();
            action();
        };
        at.setEnabled(true);
        runFor(totalMs, atEnd);
    }
    std::size_t actionFrom = 0;

    std::vector<SentFrame> framesOfFrom(int command, std::size_t from, std::size_t to) const
    {
        std::vector<SentFrame> out;
        const auto all = frames(from);
        for (std::size_t i = 0; i < all.size() && from + i < to; ++i)
            if (all[i].command == command)
                out.push_back(all[i]);
        return out;
    }
};

TEST_F(MeasureLoopTest, PhaseStartSendsReferenceAndSound)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::pair<int, int>> sound;  // (index = on flag, data = level x 10)
    };
    const Case cases[] = {
        {"one receive band", [] {}, {{1, 50}}},
        {"both receive bands on the analyzer screen",
         [&] {
             G.Dual_Rx = 1;
             G.Screen_Mode = 0;
         },
         {{0, 0}}},
        {"two receive bands, the main field screen",
         [&] {
             useField();
             G.Dual_Rx = 1;
         },
         {{1, 50}}},
        {"a carrier off", [&] { setLevels(43, 0); }, {{1, 50}, {0, 0}}},
        {"alarm sound off in the settings", [&] { G.Sound_Set = 1; }, {{0, 0}}},
        {"the unit without the optional commands", [&] { G.Cmd_Unsupported = 1; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        // The off sequence's sound off is answered and so clears the flag: it is read first.
        const bool unsupported = G.Cmd_Unsupported == 1;
        runFor(2500);
        std::vector<std::pair<int, int>> sound;
        for (const SentFrame& f : framesOf(0x71))
            sound.emplace_back(f.index, f.data[0]);
        if (!sound.empty())
            sound.pop_back();  // the RF-off sequence's sound off
        EXPECT_EQ(sound, c.sound);
        // Nothing follows the off frames: no reference level sent with the amplifiers off.
        const auto ref = framesOf(0x70);
        for (const SentFrame& f : frames(offFrom))
            EXPECT_NE(f.command, 0x70) << "a reference level after the stop";
        if (unsupported) {
            EXPECT_TRUE(ref.empty());
        } else {
            ASSERT_EQ(ref.size(), 1u);
            // (mean carrier level + reference) x 10 - 1: (43 - 100) x 10 - 1 = -571.
            const int mean10 = static_cast<int>((G.Tx_Level[0] + G.Tx_Level[1]) / 2 * 10);
            const int word = (mean10 - 1000 - 1) & 0xFFFF;
            EXPECT_EQ(ref[0].data, (std::vector<int>{word >> 8, word & 0xFF}));
        }
    }
}

TEST_F(MeasureLoopTest, ChangedReferenceLevelIsSentOnceBeforeTheNextStep)
{
    runWithActionAt(2000, [&] { analyzer->CWeditref->setValue(-90); },
                    3000);
    const auto ref = framesOf(0x70);
    ASSERT_EQ(ref.size(), 2u);
    EXPECT_EQ(ref[1].data, (std::vector<int>{0xFE, 0x29}));  // (43 - 90) x 10 - 1 = -471
    const auto after = frames(actionFrom);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0].command, 0x70);
    EXPECT_EQ(after[1].command, 0x09);
    EXPECT_FLOAT_EQ(G.Ref_Level_Sent, -90.0f);
}

TEST_F(MeasureLoopTest, LevelAndAlcRequestsAndTheSelfTestAreServedBetweenSteps)
{
    std::vector<int> labels;
    hooks().selfTestResult = [&](int element, const QString&) { labels.push_back(element); };
    runWithActionAt(2000, [&] {
        G.Level_Dirty = 1;
        G.Alc_Dirty = 1;
        G.Eqp_Form_Open = 1;
        G.Self_Test_Busy = 1;
    }, 2500);
    const auto after = frames(actionFrom);
    std::vector<int> commands;
    for (const SentFrame& f : after)
        commands.push_back(f.command);
    // The requests came while a step waited for its reply; they are served after it, before
    // the next step.
    const std::vector<int> expected = {0x03, 0x03, 0x0C, 0x0B, 0x0B, 0x09};
    ASSERT_GE(commands.size(), expected.size());
    EXPECT_EQ(std::vector<int>(commands.begin(), commands.begin() + 6), expected);
    EXPECT_EQ(G.Level_Dirty, 0);
    EXPECT_EQ(G.Alc_Dirty, 0);
    EXPECT_EQ(G.Self_Test_Busy, 0);
    EXPECT_FALSE(labels.empty());
    EXPECT_EQ(after[0].data, (std::vector<int>{0x01, 0xAE}));  // 43.0 dBm
}

TEST_F(MeasureLoopTest, MainFieldScreenPausesBetweenSteps)
{
    useField();
    runFor(4000);
    const auto steps = framesOf(0x09);
    ASSERT_GE(steps.size(), 5u);
    for (std::size_t i = 2; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].ms - steps[i - 1].ms, kExchangeMs + 300) << i;
    // One IM order: the lowest, 3.
    EXPECT_EQ(steps[0].index, 1);
}

TEST_F(MeasureLoopTest, HpaTemperaturesEvery30SecondsAlsoAcrossMidnight)
{
    clk::setVirtual(QDateTime(QDate(2026, 3, 14), QTime(23, 59, 40)));
    useField();
    runFor(65000);
    const auto ref = framesOf(0x70);
    ASSERT_EQ(ref.size(), 1u);
    const auto checks = framesOf(0x0B);
    ASSERT_EQ(checks.size(), 2u);
    const int64_t first = checks[0].ms - ref[0].ms;
    const int64_t second = checks[1].ms - checks[0].ms;
    EXPECT_GT(first, 30000);
    EXPECT_LE(first, 30000 + 300 + 3 * kExchangeMs);
    EXPECT_GT(second, 30000);
    EXPECT_LE(second, 30000 + 300 + 3 * kExchangeMs);
    EXPECT_EQ(checks[0].index, 0);
    EXPECT_EQ(frame->panel(2)->text(), "HPA1 Temp.: 38.5deg., HPA2 Temp.: 39deg.");
}

TEST_F(MeasureLoopTest, HpaTemperatureWords)
{
    struct Case {
        double degrees;
        bool trips;
        QString shown;
    };
    const Case cases[] = {
        {65.0, false, "HPA1 Temp.: 65deg., HPA2 Temp.: 39deg."},
        {65.1, true, "HPA1 Temp.: 65.1deg., HPA2 Temp.: 39deg."},
        {100.1, false, "HPA1 Temp.: 0deg., HPA2 Temp.: 39deg."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        TearDown();
        SetUp();
        useField();
        unit.setHpaTemperature(1, c.degrees);
        runFor(33000);
        EXPECT_EQ(frame->panel(2)->text(), c.shown);
        EXPECT_EQ(runEnded, !c.trips);
        if (c.trips) {
            ASSERT_EQ(box.responder.seen.size(), 1);
            EXPECT_EQ(box.responder.seen[0].text, "ERROR Occurred! (Temperature of HPA exeeds 65 degree! )");
            EXPECT_EQ(box.responder.seen[0].style, 0);
            EXPECT_EQ(box.responder.seen[0].title, "MESSAGE ERROR");
            // RF off: after the status report, both HPAs off and their paths off.
            const auto all = frames();
            std::size_t report = 0;
            while (report < all.size() && all[report].command != 0x0B)
                ++report;
            std::vector<std::pair<int, int>> offs;
            for (std::size_t i = report; i < all.size(); ++i)
                if (all[i].command == 0x02 || all[i].command == 0x05)
                    offs.emplace_back(all[i].command, all[i].index);
            EXPECT_EQ(offs, (std::vector<std::pair<int, int>>{{0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}}));
            EXPECT_EQ(G.Rf_On, 0);
        } else {
            EXPECT_TRUE(box.responder.seen.isEmpty());
        }
    }
}

TEST_F(MeasureLoopTest, NoHpaCheckWithoutACompletedExchange)
{
    armButton();
    const qint64 t0 = clk::elapsedMs();
    AnalyzerLoopFace<engine::LoopFace> face(*analyzer);
    testsupport::runThrough(engine::hpaTempCheck(face, false));
    EXPECT_GE(clk::elapsedMs() - t0, 1000);
    EXPECT_TRUE(framesOf(0x0B).empty());
}

// After a frame error the link reported, the step no longer decodes the buffer it left: it waits
// as for a missing reply, with the window events running, and shows and logs nothing.
// A frame error that outlasts its resends ends the run, as a time-out does: nothing more is
// measured, the carriers go off, the message follows.
TEST_F(MeasureLoopTest, FrameErrorEndsTheRunAndMeasuresNothingMore)
{
    runWithActionAt(2000, [&] { unit.injectFault({SimFault::Kind::BadChecksum, 4, 0x09}); }, 6000);
    EXPECT_FALSE(runEnded) << "the run ended by itself";
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_GT(G.Log_Rows->size(), 0);
    // The measure frame and its three resends, nothing after them.
    EXPECT_EQ(framesOfFrom(0x09, actionFrom, unit.log().size()).size(), 4u);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "RS-232C communication error\r\nChecksum error (09)");
}

// A glitch that its resends mend is no broken link: the run goes on, nothing is shown.
TEST_F(MeasureLoopTest, FrameErrorMendedByTheResendsKeepsTheRunOn)
{
    runWithActionAt(2000, [&] { unit.injectFault({SimFault::Kind::BadChecksum, 3, 0x09}); }, 4000);
    EXPECT_TRUE(runEnded) << "the run went on until RF off";
    EXPECT_GT(framesOfFrom(0x09, actionFrom, offFrom).size(), 4u);
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(MeasureLoopTest, RunOfTheMainFieldScreenStartsItsRfTimeWatchOnlyWithALimit)
{
    useField();
    G.Rf_On_Time = 3;
    bool watching = false;
    runFor(2500, [&] { watching = analyzer->Timer_rf->Enabled(); });
    EXPECT_TRUE(watching);
    EXPECT_FALSE(analyzer->Timer_rf->Enabled());
    G.Rf_On_Time = 9;
    runFor(2500, [&] { watching = analyzer->Timer_rf->Enabled(); });
    EXPECT_FALSE(watching);
    useAnalyzer();
    G.Rf_On_Time = 0;
    runFor(2500, [&] { watching = analyzer->Timer_rf->Enabled(); });
    EXPECT_FALSE(watching) << "the analyzer screen sets no RF-time limit";
}

TEST_F(MeasureLoopTest, EachRunStartsNewLogsThatStayReadableAfterRfOff)
{
    runFor(2200);
    ASSERT_TRUE(G.Log_Rows);
    const auto first = G.Log_Rows;
    const qsizetype rows = first->size();
    EXPECT_GT(rows, 0);
    clk::advance(1000);
    EXPECT_EQ(G.Log_Rows->size(), rows) << "nothing is added while RF is off";
    runFor(1800);
    EXPECT_NE(G.Log_Rows, first);
    EXPECT_GT(G.Log_Rows->size(), 0);
    EXPECT_LT(G.Log_Rows->size(), rows) << "only the rows of the new run";
    ASSERT_TRUE(G.Log_Rows2);
    EXPECT_EQ(G.Log_Rows2->size(), 0);
    ASSERT_TRUE(G.Swp_Summary_Rows);
}

// The power ramp of the main field screen: the carriers start at 20.0 dBm with ALC off, the
// loop sends each raised level, and ALC comes back at the end.
TEST_F(MeasureLoopTest, PowerRampOfTheMainFieldScreen)
{
    useField();
    G.Spu_Time = 2;
    std::vector<std::vector<int>> levels;
    runFor(6000, [&] {
        for (const SentFrame& f : framesOf(0x03))
            levels.push_back(f.data);
    });
    ASSERT_GE(levels.size(), 6u);
    EXPECT_EQ(levels[0], (std::vector<int>{0x00, 0xC8}));  // 20.0 dBm
    EXPECT_EQ(levels[1], (std::vector<int>{0x00, 0xC8}));
    EXPECT_EQ(levels.back(), (std::vector<int>{0x01, 0xAE}));  // 43.0 dBm at the end
    const auto alc = framesOf(0x0C);
    ASSERT_GE(alc.size(), 2u);
    EXPECT_EQ(alc[0].data, std::vector<int>{0});  // the RF-on sequence, ALC off for the ramp
    EXPECT_EQ(alc[1].data, std::vector<int>{1});  // switched on again at the ramp's end
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_FALSE(frame->Timer_spu->Enabled());
}
