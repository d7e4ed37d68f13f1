// Quit, closing the main window by other means, and Initialize Program.
#include "core/ui/FrameFixture.h"
#include "common/AwaitedRun.h"
#include "core/config/Config.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/Taskbar.h"
#include "platform/TextFile.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QFile>

class ShutdownTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        taskbar::hide();
        G.Eqp_Band = "WCDMA";
    }

    // Each frame as (command, index, first data byte, time taken in ms).
    struct Sent {
        int command, index, data;
        int64_t ms;
    };
    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        for (const auto& r : unit.log())
            out.push_back({r.bytes[3], r.bytes[4], r.bytes.size() > 6 ? r.bytes[5] : -1, r.ms});
        return out;
    }

    QString cfg() const { return config::filePath(); }
    QString status() const
    {
        const auto lines = textfile::readLines(cfg());
        return lines && !lines->isEmpty() ? config::valueOf(lines->at(0)).trimmed() : QString();
    }

    // The HPA-off pairs: per HPA 0x02 off, 0.3 s, 0x05 path off. `gapMs` is the time from an
    // HPA-off frame to its path-off frame: the exchange, then the 0.3 s.
    void expectHpaOffPairs(qint64 gapMs = 301)
    {
        const auto s = sent();
        ASSERT_EQ(s.size(), 4u);
        const int expected[4][3] = {{0x02, 1, 0}, {0x05, 1, 1}, {0x02, 2, 0}, {0x05, 2, 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s[i].command, expected[i][0]) << i;
            EXPECT_EQ(s[i].index, expected[i][1]) << i;
            EXPECT_EQ(s[i].data, expected[i][2]) << i;
        }
        EXPECT_EQ(s[1].ms - s[0].ms, gapMs);
        EXPECT_EQ(s[3].ms - s[2].ms, gapMs);
    }
};

TEST_F(ShutdownTest, QuitWithRfOffSendsTheHpaOffPairsSavesAndEnds)
{
    box.responder.queue(Answer::Yes);
    frame->mnuquit_Click();
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    ASSERT_GE(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Close KTRN Rudodiru ?");
    EXPECT_EQ(box.responder.seen[0].style, 4);
    EXPECT_EQ(box.responder.seen[0].title, "Exit");
    EXPECT_EQ(box.responder.seen.size(), 1);
    expectHpaOffPairs();
    EXPECT_EQ(status(), "3");
    EXPECT_FALSE(taskbar::isHidden());
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ShutdownTest, QuitAnsweredNoTouchesNothing)
{
    testsupport::writeAll(cfg(), "Status :  1 \r\nEquipment : WCDMA\r\n");
    const QByteArray before = testsupport::readAll(cfg());
    for (const Answer answer : {Answer::No, Answer::None}) {  // NO, the close box
        SCOPED_TRACE(testing::Message() << "answer " << int(answer));
        box.responder.queue(answer);
        frame->setWindowState(Qt::WindowMinimized);
        frame->mnuquit_Click();
        EXPECT_TRUE(unit.log().empty());
        EXPECT_EQ(testsupport::readAll(cfg()), before);
        EXPECT_TRUE(exitCodes.empty());
        EXPECT_TRUE(taskbar::isHidden());
        EXPECT_EQ(frame->windowState(), Qt::WindowNoState);
    }
}

TEST_F(ShutdownTest, QuitWithRfOnSwitchesTheActiveScreensRfButtonOffThenBothHpasOff)
{
    struct Case {
        short analyzerOn;
        bool fieldScreen;
    };
    // The RF switch's work and the field screen's part of RF on and off, as the owner runs them:
    // recorded, without the run's frames.
    std::vector<QString> offs;
    forms::get<frmMain>();
    run::Switches s = run::owner().switches();
    s.analyzer.work = [&](bool v) { offs.push_back(v ? "analyzer on" : "analyzer off"); };
    s.field = [&](bool v) { offs.push_back(v ? "field on" : "field off"); };
    run::owner().setSwitches(std::move(s));
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << "Analyzer_On " << c.analyzerOn);
        unit.clearLog();
        exitCodes.clear();
        box.responder.seen.clear();
        G.Analyzer_On = c.analyzerOn;
        G.Rf_On = 0;
        if (leaving::active())
            leaving::end();  // the close before stays unfinished here: the program goes on
        appexit::resetClose();
        ASSERT_TRUE(run::owner().start(run::Kind::Measure, run::Who::Program));
        G.Rf_On = 1;
        offs.clear();

        box.responder.queue(Answer::Yes);
        frame->mnuquit_Click();
        ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
        const std::vector<QString> expected =
            c.fieldScreen ? std::vector<QString>{"analyzer off", "field off"} : std::vector<QString>{"analyzer off"};
        EXPECT_EQ(offs, expected);
        ASSERT_EQ(box.responder.seen.size(), 2);
        EXPECT_EQ(box.responder.seen[1].text,
                  "ALERT! RF Signal is ON, Automatically Turn OFF and Program will be CLOSED.");
        EXPECT_EQ(box.responder.seen[1].style, 304);
        EXPECT_EQ(box.responder.seen[1].title, "ALERT! Signal Will be OFF");
        // The RF handler sends its stop sequence itself; the close then attempts both HPA-off
        // pairs, whatever that sequence managed.
        expectHpaOffPairs();
        EXPECT_EQ(status(), "3");
        EXPECT_EQ(exitCodes, std::vector<int>{0});
    }
}

TEST_F(ShutdownTest, QuitDuringRemoteControlEndsWithoutAsking)
{
    G.Remote_Mode = 1;
    frame->mnuquit_Click();
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    EXPECT_TRUE(box.responder.seen.isEmpty());
    expectHpaOffPairs();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ShutdownTest, ClosingTheWindowDoesTheSameWithoutTheQuestion)
{
    frame->show();
    frame->close();
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    EXPECT_TRUE(box.responder.seen.isEmpty());
    expectHpaOffPairs();
    EXPECT_EQ(status(), "3");
    EXPECT_FALSE(taskbar::isHidden());
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ShutdownTest, ClosingBeforeTheConfigurationWasReadKeepsTheFile)
{
    testsupport::writeAll(cfg(), "Status :  1 \r\nEquipment : WCDMA\r\n");
    const QByteArray before = testsupport::readAll(cfg());
    G.Cfg_Read = 0;
    frame->show();
    frame->close();
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    expectHpaOffPairs();
    EXPECT_EQ(testsupport::readAll(cfg()), before);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ShutdownTest, ClosingDuringARestartSavesAndEndsNothing)
{
    frame->show();
    G.Restarting = 1;
    frame->close();
    EXPECT_TRUE(unit.log().empty());
    EXPECT_FALSE(QFile::exists(cfg()));
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(taskbar::isHidden());
}

TEST_F(ShutdownTest, DeadLinkStillSavesAndEnds)
{
    unit.injectFault({SimFault::Kind::Silence, -1});
    box.responder.queue(Answer::Yes);
    frame->mnuquit_Click();
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    // Every HPA-off frame is still attempted after the first time-out: a failed HPA 1 must not
    // leave HPA 2 transmitting. Each HPA-off frame waits out its 2.5 s reply time. The time-out's
    // message goes to standard error: no dialog holds a close that has begun.
    expectHpaOffPairs(2802);
    EXPECT_EQ(messages(), QStringList{"Close KTRN Rudodiru ?"});
    EXPECT_EQ(status(), "3");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}
