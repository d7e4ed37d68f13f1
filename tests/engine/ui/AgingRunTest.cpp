// The aging run through the aging buttons of both measurement screens: the start and stop frames
// byte for byte with their pauses, the time limit on the virtual clock, the failures that must
// still give the screens back, RF switched on during a run and the program's change under remote
// control.
#include "engine/ui/RfFixture.h"
#include "core/state/RunOwner.h"

#include "core/util/MessageBox.h"
#include "platform/EventPasses.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

// Runs `act` each time `w` is disabled, while the disable is being done.
class DisableWatch : public QObject {
public:
    DisableWatch(QWidget* w, std::function<void()> act) : QObject(w), m_act(std::move(act))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange &&
            static_cast<QWidget*>(o)->testAttribute(Qt::WA_ForceDisabled))
            m_act();
        return false;
    }

private:
    std::function<void()> m_act;
};

void whenDisabled(QWidget* w, std::function<void()> act) { new DisableWatch(w, std::move(act)); }

struct Expect {
    int command, index;
    std::vector<int> data;
};

void expectFrames(const std::vector<SentFrame>& got, const std::vector<Expect>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].command, want[i].command) << "frame " << i;
        EXPECT_EQ(got[i].index, want[i].index) << "frame " << i;
        EXPECT_EQ(got[i].data, want[i].data) << "frame " << i;
    }
}

// The start's frames: frequency (unless in sweep mode), path on, HPA on, 35.0 dBm per carrier.
std::vector<Expect> startFrames(bool sweep)
{
    std::vector<Expect> f = {{0x07, 0, {0}}, {0x0C, 0, {0}}, {0x08, 0, {2}}};
    const int freq[] = {21100, 21700};
    for (int k = 1; k <= 2; ++k) {
        if (!sweep)
            f.push_back({0x01, k, {(freq[k - 1] >> 8) & 0xFF, freq[k - 1] & 0xFF}});
        f.push_back({0x05, k, {0}});
        f.push_back({0x02, k, {1}});
        f.push_back({0x03, k, {0x01, 0x5E}});
    }
    return f;
}

const std::vector<Expect> kStopFrames = {
    {0x0C, 0, {0}}, {0x71, 0, {0}}, {0x03, 1, {0x00, 0xA0}}, {0x02, 1, {0}},
    {0x05, 1, {1}}, {0x03, 2, {0x00, 0xA0}}, {0x02, 2, {0}}, {0x05, 2, {1}},
};
// The stop on a link with no reply to its last exchange: the HPA-off frames alone.
const std::vector<Expect> kHpaOffFrames = {
    {0x02, 1, {0}}, {0x05, 1, {1}}, {0x02, 2, {0}}, {0x05, 2, {1}},
};

} // namespace

class AgingRunTest : public RfFixture {
protected:
    // Both screens are given back: buttons released and enabled, menus and navigation enabled,
    // timers stopped.
    void expectUnlocked()
    {
        EXPECT_FALSE(analyzer->CWBtAging->Value());
        EXPECT_FALSE(field->CWBtAging->Value());
        EXPECT_TRUE(analyzer->CWBtAging->isEnabled());
        EXPECT_TRUE(field->CWBtAging->Enabled()) << "the field screen's aging button";
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_TRUE(field->CWbtnRF->Enabled()) << "the field screen's RF button";
        for (QAction* a : {frame->mnuquit, frame->mnuconnection, frame->mnudistance,
                           frame->mnuinitial, frame->mnuktrnconfig})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(analyzer->CWbtnreturn->isEnabled());
        EXPECT_TRUE(analyzer->CWbtnselect(0).isEnabled());
        EXPECT_TRUE(analyzer->CWbtnmode(2).isEnabled());
        for (int i = 0; i <= 6; ++i)
            EXPECT_TRUE(field->CWbtnselect(i).isEnabled()) << "select " << i;
        EXPECT_TRUE(field->CWbtdata->isEnabled());
        EXPECT_TRUE(field->Image1->isHidden());
        EXPECT_FALSE(analyzer->Timer_Aging->Enabled());
        EXPECT_FALSE(analyzer->Timer_RFOut->Enabled());
        EXPECT_FALSE(field->Timer_RFOut->Enabled());
        EXPECT_EQ(analyzer->lblindpower->Caption(), "POWER OFF");
    }

    // Presses and returns the program time of the press. The run's start goes on from the event
    // loop: program time moves on until the run is on or has ended.
    qint64 press(CWButton* b)
    {
        const qint64 t = clk::elapsedMs();
        b->setValue(true);
        untilSettled();
        return t;
    }
    // Releases the button; program time moves on until the run's stop is over.
    void release(CWButton* b)
    {
        b->setValue(false);
        untilSettled();
    }
    // Program time moves on from timer to timer while the run starts or stops: it stands at the
    // moment the run came on or went off.
    static void untilSettled()
    {
        for (int guard = 0; guard < 100000 && run::owner().settling(); ++guard)
            clk::waitForNext(1000);
    }
};

TEST_F(AgingRunTest, StartAndStopFramesWithTheirPauses)
{
    for (const bool sweep : {false, true}) {
        SCOPED_TRACE(sweep ? "sweep mode" : "frequency mode");
        TearDown();
        SetUp();
        useAnalyzer(sweep ? 2 : 0);
        G.Alc_Off = 0;
        press(field->CWBtAging);
        const auto on = frames();
        expectFrames(on, startFrames(sweep));
        // 0.2 s between path on and HPA on (after the exchange); 1.3 s after the last level.
        const std::size_t hpa1 = sweep ? 4 : 5;
        EXPECT_EQ(on[hpa1].ms - on[hpa1 - 1].ms, kExchangeMs + 201);
        const std::size_t hpa2 = hpa1 + (sweep ? 3 : 4);
        EXPECT_EQ(on[hpa2].ms - on[hpa2 - 1].ms, kExchangeMs + 201);
        EXPECT_EQ(clk::elapsedMs() - on.back().ms, kExchangeMs + 1300);

        // The run: screens locked, the aging buttons usable, 35.0 dBm shown, ALC off shown.
        EXPECT_TRUE(field->CWBtAging->Value());
        EXPECT_TRUE(analyzer->CWBtAging->isEnabled());
        EXPECT_TRUE(field->CWBtAging->Enabled());
        EXPECT_FALSE(analyzer->CWbtngen->isEnabled());
        EXPECT_FALSE(field->CWbtnRF->Enabled());
        EXPECT_FALSE(frame->mnuquit->isEnabled());
        EXPECT_FALSE(analyzer->CWbtnreturn->isEnabled());
        EXPECT_FALSE(analyzer->CWbtnmode(0).isEnabled());
        EXPECT_FALSE(field->CWbtnselect(3).isEnabled());
        EXPECT_FALSE(field->Image1->isHidden());
        EXPECT_TRUE(analyzer->Timer_Aging->Enabled());
        EXPECT_EQ(analyzer->lblpower(1).Caption(), "35.0");
        EXPECT_EQ(field->lblpower(2).Caption(), "35.0");
        EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC OFF");
        EXPECT_EQ(analyzer->lblindpower->Caption(), "POWER ON");
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_TRUE(box.responder.seen.isEmpty());

        const std::size_t from = unit.log().size();
        release(field->CWBtAging);
        const auto off = frames(from);
        expectFrames(off, kStopFrames);
        EXPECT_EQ(off[4].ms - off[3].ms, kExchangeMs + 30);
        expectUnlocked();
        EXPECT_EQ(analyzer->lblpower(2).Caption(), "43.0");
        EXPECT_EQ(field->lblpower(1).Caption(), "43.0");
        EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC ON") << "shown from Alc_Off";
        EXPECT_EQ(G.Alc_Off, 0);
        EXPECT_TRUE(box.responder.seen.isEmpty());
    }
}

// A run started from the analyzer screen's button goes through both screens' buttons: every
// frame goes out twice, and both buttons show the run.
TEST_F(AgingRunTest, AnalyzerButtonRunsEachSequenceTwice)
{
    press(analyzer->CWBtAging);
    std::vector<Expect> twice = startFrames(false);
    const std::vector<Expect> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    expectFrames(frames(), twice);
    EXPECT_TRUE(analyzer->CWBtAging->Value());
    EXPECT_TRUE(field->CWBtAging->Value());
    EXPECT_TRUE(analyzer->CWBtAging->isEnabled());

    const std::size_t from = unit.log().size();
    release(analyzer->CWBtAging);
    std::vector<Expect> stopTwice = kStopFrames;
    stopTwice.insert(stopTwice.end(), kStopFrames.begin(), kStopFrames.end());
    expectFrames(frames(from), stopTwice);
    expectUnlocked();
}

// The limit ends the run at the tick the clock reaches it, whichever button started the run.
TEST_F(AgingRunTest, TimeLimitOnTheClock)
{
    struct Case {
        const char* name;
        short agingTime;
        short startMin, startSec;  // the clock at the start
        bool fromAnalyzer;
        qint64 endsAfterMs;        // -1 = still on after two hours
    };
    const Case cases[] = {
        {"5 min from the field screen", 3, 0, 0, false, 300000},
        {"5 min from the analyzer screen", 3, 0, 0, true, 300000},
        {"10 min, 4 min already run", 4, 4, 0, false, 360000},
        {"5 min chosen, 7:23 already run", 3, 7, 23, true, 1000},
        {"continuous", 0, 0, 0, false, -1},
        {"damaged index 9", 9, 0, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        G.Aging_Time = c.agingTime;
        analyzer->agingClock.Aging_Clock_Min = c.startMin;
        analyzer->agingClock.Aging_Clock_Sec = c.startSec;
        press(c.fromAnalyzer ? analyzer->CWBtAging : field->CWBtAging);
        const qint64 started = framesOf(0x07).front().ms;  // the timer started with the first frame
        if (c.endsAfterMs < 0) {
            clk::advance(2 * 3600 * 1000);
            EXPECT_TRUE(field->CWBtAging->Value());
            EXPECT_TRUE(analyzer->Timer_Aging->Enabled());
            EXPECT_TRUE(framesOf(0x71).empty()) << "no stop";
            continue;
        }
        clk::advance(c.endsAfterMs + 10000);
        // The stop begins with ALC off, then the sound off.
        const auto all = frames();
        std::size_t sound = 0;
        while (sound < all.size() && all[sound].command != 0x71)
            ++sound;
        ASSERT_TRUE(sound > 0 && sound < all.size());
        EXPECT_EQ(all[sound - 1].command, 0x0C);
        EXPECT_EQ(all[sound - 1].ms - started, c.endsAfterMs);
        EXPECT_EQ(all.back().command, 0x05);
        EXPECT_EQ(framesOf(0x71).size(), c.fromAnalyzer ? 2u : 1u);
        expectUnlocked();
        EXPECT_EQ(analyzer->agingClock.Aging_Clock_Min, 0) << "zeroed by the limit";
        EXPECT_EQ(analyzer->agingClock.Aging_Clock_Sec, 0);
    }
}

// A run stopped early leaves the clock; the next run counts on from there.
TEST_F(AgingRunTest, ClockCountsOnAcrossRuns)
{
    G.Aging_Time = 4;  // 10 min
    press(field->CWBtAging);
    while (analyzer->agingClock.Aging_Clock_Min < 4)
        clk::advance(1000);
    release(field->CWBtAging);
    EXPECT_EQ(analyzer->agingClock.Aging_Clock_Min, 4);
    EXPECT_EQ(analyzer->agingClock.Aging_Clock_Sec, 0);
    clk::advance(60000);
    EXPECT_EQ(analyzer->agingClock.Aging_Clock_Min, 4) << "stopped with the run";

    const std::size_t from = unit.log().size();
    press(field->CWBtAging);
    const qint64 started = frames(from).front().ms;
    const std::size_t stopFrom = unit.log().size();
    clk::advance(7 * 60000);
    const auto off = frames(stopFrom);
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.front().ms - started, 6 * 60000);
}

// Every failure ends with the stop sequence: its frames attempted (on a link that left its last
// exchange unanswered, the HPA-off frames alone), the screens given back.
TEST_F(AgingRunTest, FailuresEndUnlockedWithTheStopFrames)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;  // the first message shown; empty = none
        int startFrames;  // start frames before the stop (the start command included)
        bool linkAnswered;  // the link answered its last exchange: the whole stop sequence
    };
    const QString timeout07 = "RS-232C communication error\r\nResponse timeout (07)";
    const Case cases[] = {
        {"no reply to the last exchange", [&] { G.Reply_Ok = 0; G.Cmd_Hex = "0C"; },
         "RS-232C communication error\r\nResponse timeout (0C)", 0, false},
        {"a link that reported a failure", [&] { G.Comm_Fail = 1; G.Cmd_Hex = "09"; },
         "RS-232C communication error\r\nResponse timeout (09)", 0, true},
        {"another band", [&] { G.Unit_Band = "PCS"; },
         "Input is WCDMA and not matched! Current bandwidth of KTRN Rudodiru is set PCS", 0, true},
        {"an exchange still open before the start command", [&] {
             useField();
             // The run stops the RSSI poll (its label greyed) while an exchange is still open.
             field->lblrssi->setEnabled(true);
             whenDisabled(field->lblrssi, [] { G.Reply_Ok = 0; });
         },
         QString(), 0, false},
        {"no reply to the start command",
         [&] { unit.injectFault({SimFault::Kind::Silence, 1, 0x07}); }, timeout07, 1, false},
        {"no reply to the ALC command",
         [&] { unit.injectFault({SimFault::Kind::Silence, 1, 0x0C}); },
         "RS-232C communication error\r\nResponse timeout (0C)", 2, false},
        // A frame error that outlasts its resends ends the start as a lost reply does.
        {"bad checksums on the start command",
         [&] { unit.injectFault({SimFault::Kind::BadChecksum, 4, 0x07}); },
         "RS-232C communication error\r\nChecksum error (07)", 4, true},
        // Carrier 1 is on by then: the stop switches it off again.
        {"no reply to carrier 2's HPA on",
         [&] { unit.injectFault({SimFault::Kind::Silence, 1, 0x02, 0, 1}); },
         "RS-232C communication error\r\nResponse timeout (02)", 10, false},
        {"bad checksums on carrier 2's HPA on",
         [&] { unit.injectFault({SimFault::Kind::BadChecksum, 4, 0x02, 0, 1}); },
         "RS-232C communication error\r\nChecksum error (02)", 13, true},
    };
    for (const bool fromAnalyzer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromAnalyzer ? ", analyzer button" : ", field button"));
            TearDown();
            SetUp();
            c.arrange();
            press(fromAnalyzer ? analyzer->CWBtAging : field->CWBtAging);
            clk::advance(3000);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(box.responder.seen.isEmpty());
            } else {
                ASSERT_FALSE(box.responder.seen.isEmpty());
                EXPECT_EQ(box.responder.seen[0].text, c.message);
                EXPECT_EQ(box.responder.seen.size(), 1) << "one message for one failure";
            }
            // From the analyzer screen's button the stop's frames go out twice too. The first
            // stop's HPA-off frames are answered: the second has a link that works.
            std::vector<Expect> stop = c.linkAnswered ? kStopFrames : kHpaOffFrames;
            if (fromAnalyzer)
                stop.insert(stop.end(), kStopFrames.begin(), kStopFrames.end());
            // The RSSI poll the stop starts again on the field screen reads levels (0x09) while
            // the clock runs on: those frames are not the run's.
            std::vector<SentFrame> all;
            for (const SentFrame& f : frames())
                if (f.command != 0x09)
                    all.push_back(f);
            ASSERT_EQ(all.size(), c.startFrames + stop.size());
            expectFrames(std::vector<SentFrame>(all.begin() + c.startFrames, all.end()), stop);
            expectUnlocked();
            EXPECT_EQ(G.Comm_Fail, 0);
        }
    }
}

// A stop whose frames fail still switches both HPAs off and gives the screens back.
TEST_F(AgingRunTest, FailedStopStillUnlocks)
{
    struct Case {
        const char* name;
        SimFault fault;
        std::vector<int> sent;  // the stop's commands that went out: after a failure, the
                                // HPA-off frames alone
        QString message;
    };
    const Case cases[] = {
        {"no reply to the ALC command", {SimFault::Kind::Silence, -1, 0x0C}, {0x0C, 0x02, 0x05, 0x02, 0x05},
         "RS-232C communication error\r\nResponse timeout (0C)"},
        {"a frame error on carrier 1's level", {SimFault::Kind::BadChecksum, -1, 0x03},
         {0x0C, 0x71, 0x03, 0x02, 0x05, 0x02, 0x05}, "RS-232C communication error\r\nChecksum error (03)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        press(field->CWBtAging);
        ASSERT_TRUE(field->CWBtAging->Value());
        unit.injectFault(c.fault);
        const std::size_t from = unit.log().size();
        field->CWBtAging->setValue(false);
        clk::advance(3000);
        unit.clearFaults();
        std::vector<int> sent;  // resends of a frame counted once
        for (const SentFrame& f : frames(from))
            if (sent.empty() || sent.back() != f.command)
                sent.push_back(f.command);
        EXPECT_EQ(sent, c.sent);
        ASSERT_EQ(box.responder.seen.size(), 1);
        EXPECT_EQ(box.responder.seen[0].text, c.message);
        expectUnlocked();
    }
}

// RF switched on during a run: the aging buttons are released and the run ends with its stop
// sequence (twice: the run went through both screens' buttons) before the RF sequence's first
// frame; the RF sequence follows with its own frames.
TEST_F(AgingRunTest, RfOnTakesOverTheRun)
{
    press(analyzer->CWBtAging);
    const std::size_t from = unit.log().size();
    bool agingReleased = false;
    bool modesBack = false;
    runFor(2500, [&] {
        agingReleased = !analyzer->CWBtAging->Value() && !field->CWBtAging->Value() &&
                        !analyzer->Timer_Aging->Enabled();
        modesBack = analyzer->CWbtnmode(0).isEnabled() && field->CWbtnselect(0).isEnabled();
    });
    EXPECT_TRUE(agingReleased);
    EXPECT_TRUE(modesBack);
    const auto after = frames(from);
    const auto start = std::find_if(after.begin(), after.end(), [](const SentFrame& f) { return f.command == 0x07; });
    ASSERT_NE(start, after.end());
    std::vector<Expect> stopTwice = kStopFrames;
    stopTwice.insert(stopTwice.end(), kStopFrames.begin(), kStopFrames.end());
    expectFrames(std::vector<SentFrame>(after.begin(), start), stopTwice);
    ASSERT_GE(after.end() - start, 2);
    EXPECT_EQ(start[1].command, 0x0C);
    EXPECT_EQ(start[1].data, std::vector<int>{1}) << "the RF-on sends the ALC setting again";
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(box.responder.seen.isEmpty());
    expectUnlocked();
}

TEST_F(AgingRunTest, RemoteControlRefusesTheTouchAndRunsTheClientsAging)
{
    G.Remote_Mode = 1;

    // A local touch is undone after the question; nothing is sent.
    box.responder.queue(Answer::No);
    analyzer->CWBtAging->setValue(true);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Now Remote Control\r\nExit?");
    EXPECT_FALSE(analyzer->CWBtAging->Value());
    EXPECT_TRUE(frames().empty());
    box.responder.seen.clear();

    // The client's aging run (SET AGING ON asks the owner): no question, the run starts, and
    // both buttons show it.
    ASSERT_TRUE(analyzer->startAging(run::Who::Remote));
    untilSettled();
    EXPECT_TRUE(analyzer->CWBtAging->Value());
    EXPECT_TRUE(field->CWBtAging->Value());
    EXPECT_EQ(framesOf(0x07).size(), 2u);

    // The limit during remote control ends it, asking nothing.
    G.Aging_Time = 4;
    analyzer->agingClock.Aging_Clock_Min = 9;
    analyzer->agingClock.Aging_Clock_Sec = 58;
    clk::advance(2500);
    EXPECT_TRUE(box.responder.seen.isEmpty());
    expectUnlocked();
    EXPECT_EQ(framesOf(0x71).size(), 2u) << "the stop ran (twice)";

    // A failed start during remote control asks nothing locally either.
    G.Unit_Band = "PCS";
    analyzer->startAging(run::Who::Remote);
    untilSettled();
    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(G.Remote_Msg_Flag, 1) << "the message is held for the client";
    expectUnlocked();
}

// A stop that comes while the start pauses (the remote command, the limit): the start sends
// nothing after it, so no carrier is left on.
TEST_F(AgingRunTest, StopDuringTheStartEndsTheStart)
{
    for (const bool fromAnalyzer : {false, true}) {
        SCOPED_TRACE(fromAnalyzer ? "analyzer button" : "field button");
        TearDown();
        SetUp();
        PTimer stop;
        stop.setInterval(100);  // inside the 0.2 s after carrier 1's path on
        stop.onTimer = [&] {
            stop.setEnabled(false);
            run::owner().stop(run::Why::AgingEnd);  // the remote command or the limit
        };
        stop.setEnabled(true);
        press(fromAnalyzer ? analyzer->CWBtAging : field->CWBtAging);
        clk::advance(3000);
        const auto all = frames();
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().command, 0x05);
        EXPECT_EQ(all.back().index, 2);
        EXPECT_EQ(all.back().data, std::vector<int>{1}) << "path off is the last frame";
        for (const SentFrame& f : all)
            EXPECT_FALSE(f.command == 0x02 && f.index == 2 && f.data == std::vector<int>{1})
                << "carrier 2's HPA is never switched on";
        expectUnlocked();
    }
}

// The run is a sequence the owner drives: a press on AGING returns while the start goes on, the
// owner's state is the run's own (starting until its carriers are on, running, stopping from the
// stop's press until its last off frame, idle), and both aging buttons show what the owner
// announces. Before, the press returned only once the start's last frame and pause were over,
// with the run running.
TEST_F(AgingRunTest, PressReturnsWhileTheRunGoesOnAndTheButtonsShowTheOwnersState)
{
    analyzer->Aging_Layout(true);
    std::vector<run::State> seen;
    run::owner().watch([&seen](run::State s) { seen.push_back(s); });
    auto hpaOn = [this] {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] || s.hpaOn[2];
    };

    QTest::mouseClick(analyzer->CWBtAging, Qt::LeftButton);
    EXPECT_EQ(run::owner().state(), run::State::Starting) << "the press waited for the start";
    EXPECT_FALSE(hpaOn()) << "an amplifier came on inside the press";
    EXPECT_TRUE(analyzer->CWBtAging->Value());
    EXPECT_TRUE(field->CWBtAging->Value());

    untilSettled();
    EXPECT_EQ(run::owner().state(), run::State::Running);
    EXPECT_EQ(framesOf(0x07).size(), 2u) << "the analyzer screen's run sends its start twice";
    const RfUnitSim::State on = unit.state();
    EXPECT_TRUE(on.hpaOn[1] && on.hpaOn[2]);

    const std::size_t from = unit.log().size();
    QTest::mouseClick(analyzer->CWBtAging, Qt::LeftButton);
    EXPECT_EQ(run::owner().state(), run::State::Stopping);
    EXPECT_FALSE(analyzer->CWBtAging->Value());
    EXPECT_FALSE(field->CWBtAging->Value());
    // The off frames' waits are the run's own awaited steps: an event pass sees the run stopping
    // between them, with no handler waiting under it.
    clk::Do_Events();
    EXPECT_EQ(run::owner().state(), run::State::Stopping);
    EXPECT_EQ(passes::handlersWaiting(), 0);
    untilSettled();
    EXPECT_EQ(run::owner().state(), run::State::Idle);
    EXPECT_FALSE(hpaOn());
    EXPECT_EQ(frames(from).size(), 2 * kStopFrames.size());
    expectUnlocked();
    EXPECT_EQ(seen, (std::vector<run::State>{run::State::Starting, run::State::Running, run::State::Stopping,
                                             run::State::Idle}));
}
