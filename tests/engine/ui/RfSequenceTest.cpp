// The RF button's start and stop: the RF-on and RF-off frames byte for byte with their waits,
// the refused starts, the remote-control guards, Alt+F4 and the error handler.
#include "engine/ui/RfFixture.h"
#include "core/state/RunOwner.h"

#include "core/util/MessageBox.h"

#include <QAction>
#include <QKeyEvent>

#include <new>
#include <stdexcept>

namespace {

// One expected frame: command, index and data bytes. The time of a frame is no part of it; the
// tests compare the waits separately through the ms of the sent frames.
struct Expect {
    int command, index;
    std::vector<int> data;
};

// Compares only the first want.size() frames, so extra frames at the end of got pass. A test that
// needs the exact sequence compares the sizes itself before the call. ASSERT_GE leaves only this
// helper when got is too short; the calling test goes on.
void expectFrames(const std::vector<SentFrame>& got, const std::vector<Expect>& want)
{
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].command, want[i].command) << "frame " << i;
        EXPECT_EQ(got[i].index, want[i].index) << "frame " << i;
        EXPECT_EQ(got[i].data, want[i].data) << "frame " << i;
    }
}

// hi and lo split a word into the two data bytes of a frame, high byte first: 21100 is 0x526C and
// goes out as 0x52, 0x6C.
int hi(int w) { return (w >> 8) & 0xFF; }
int lo(int w) { return w & 0xFF; }

} // namespace

class RfSequenceTest : public RfFixture {};

// Every case shares one fixture without a new SetUp, so each run also starts from the state the
// run before left behind. The on frames are built from the case; the off frames are the same for
// all cases.
TEST_F(RfSequenceTest, RfOnAndOffFramesWithTheirWaits)
{
    struct Case {
        const char* name;
        float p1, p2;
        double offset;
        bool alc;
    };
    const Case cases[] = {
        {"frequency mode, ALC on", 43, 43, 0, true},
        {"carrier 2 at level 0", 43, 0, 0, true},
        {"offset 5 dB", 43, 43, 5, true},
        {"ALC off", 43, 43, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevels(c.p1, c.p2);
        G.Cfg_Applying = 1;
        par->CWeditoffset(1).setValue(c.offset);
        G.Cfg_Applying = 0;
        par->CWButton1->setValue(c.alc);
        // The log still holds the previous case's run; without this, frames() would begin with
        // those frames and the indexes below would be off.
        unit.clearLog();
        runFor(2500);

        // The level goes out in tenths with the offset added: 43 at offset 5 gives 480, sent as
        // 0x01, 0xE0. A carrier at level 0 without offset gives 0, sent as 0x00, 0x00.
        const int level1 = static_cast<int>((c.offset + c.p1) * 10);
        const int level2 = static_cast<int>((c.offset + c.p2) * 10);
        // The order matters as much as the content: the common settings come first, then each
        // carrier in turn with its frequency, path on, HPA on and, last of all, its level.
        std::vector<Expect> on = {
            {0x07, 0, {0}},
            {0x0C, 0, {c.alc ? 1 : 0}},
            {0x08, 0, {2}},
            {0x01, 1, {hi(21100), lo(21100)}},
            {0x05, 1, {0}},
            {0x02, 1, {1}},
            {0x03, 1, {hi(level1), lo(level1)}},
            {0x01, 2, {hi(21700), lo(21700)}},
        };
        // At level 0 the path and the HPA of carrier 2 stay off, but its frequency and level are
        // still sent. The start is then 9 frames long instead of 11.
        if (c.p2 != 0) {
            on.push_back({0x05, 2, {0}});
            on.push_back({0x02, 2, {1}});
        }
        on.push_back({0x03, 2, {hi(level2), lo(level2)}});
        const auto all = frames();
        expectFrames(all, on);
        // 0.2 s between path on and HPA on (after the exchange), 1.3 s before the phase starts.
        // The waits are Singles: 0.2 lies just above 0.2 s (201 ms), 1.3 and 0.03 just below.
        EXPECT_EQ(all[5].ms - all[4].ms, kExchangeMs + 201);
        // The last level frame moves with the case: index 10 with both carriers on, 8 with carrier
        // 2 at level 0. The frame after it is the first of the measuring phase.
        const std::size_t last = on.size() - 1;
        ASSERT_GT(all.size(), last + 1);
        EXPECT_EQ(all[last + 1].ms - all[last].ms, kExchangeMs + 1300);
        EXPECT_EQ(all[last + 1].command, 0x70);

        // Switching off runs the other way round from switching on: the level drops to 0x00A0 (160
        // tenths, 16.0 dBm), then the HPA goes off, and its path last. Carrier 2 gets all its off
        // frames even in the case that never switched it on.
        const std::vector<Expect> off = {
            {0x0C, 0, {0}},
            {0x71, 0, {0}},
            {0x03, 1, {0x00, 0xA0}},
            {0x02, 1, {0}},
            {0x05, 1, {1}},
            {0x03, 2, {0x00, 0xA0}},
            {0x02, 2, {0}},
            {0x05, 2, {1}},
        };
        // offFrom is the position in the unit's log where the stop began. The size is compared
        // first because expectFrames would accept frames after the expected ones.
        const auto offFrames = frames(offFrom);
        ASSERT_EQ(offFrames.size(), off.size());
        expectFrames(offFrames, off);
        // Frames 3 and 4 are HPA off and path off of carrier 1, so this is the wait between the
        // amplifier and its path.
        EXPECT_EQ(offFrames[4].ms - offFrames[3].ms, kExchangeMs + 30);
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_EQ(analyzer->lblindpower->Caption(), "POWER OFF");
        EXPECT_TRUE(box.responder.seen.isEmpty());
    }
}

TEST_F(RfSequenceTest, RunningScreenIsLockedAndUnlockedAfter)
{
    bool locked = false;
    runFor(2500, [&] {
        // All conditions are gathered while the run is still on, into a flag that starts false.
        // The test therefore also fails if this callback is never reached.
        locked = G.Rf_On == 1 && !par->CWeditfreq(1).isEnabled() && !par->CWeditpower(2).isEnabled() &&
                 !par->CWeditoffset(1).isEnabled() && !analyzer->CWeditref->isEnabled() &&
                 !frame->mnuquit->isEnabled() && !frame->mnuconnection->isEnabled() &&
                 !analyzer->CWbtnreturn->isEnabled() && !analyzer->CWbtnselect(0).isEnabled() &&
                 !analyzer->CWbtnmode(2).isEnabled() && analyzer->lblindpower->Caption() == "POWER ON" &&
                 analyzer->Timer_RFOut->Enabled();
    });
    EXPECT_TRUE(locked);
    EXPECT_TRUE(par->CWeditfreq(1).isEnabled());
    EXPECT_TRUE(par->CWeditoffset(1).isEnabled());
    EXPECT_TRUE(analyzer->CWeditref->isEnabled());
    EXPECT_TRUE(frame->mnuquit->isEnabled());
    EXPECT_TRUE(frame->mnuconnection->isEnabled());
    EXPECT_TRUE(analyzer->CWbtnmode(2).isEnabled());
    EXPECT_FALSE(analyzer->Timer_RFOut->Enabled());
    EXPECT_TRUE(field->CWbtnRF->Enabled());
}

TEST_F(RfSequenceTest, PowerOnIndicatorBlinks)
{
    std::vector<bool> seen;
    PTimer sample;
    sample.setInterval(250);
    sample.onTimer = [&] { seen.push_back(analyzer->lblindpower->isVisible()); };
    analyzer->Show();
    // isHidden() tells the label's own state, while isVisible() would also depend on whether its
    // parent windows are shown.
    sample.onTimer = [&] { seen.push_back(!analyzer->lblindpower->isHidden()); };
    sample.setEnabled(true);
    runFor(3000);
    sample.setEnabled(false);
    ASSERT_GE(seen.size(), 8u);
    // Counts the changes between neighbouring samples: on, on, off, off, on has two. Samples 250
    // ms apart over 3 s give about twelve values, and four changes among them prove blinking
    // without fixing its exact period.
    int changes = 0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        changes += seen[i] != seen[i - 1];
    EXPECT_GE(changes, 4);
}

// Each case sets up one obstacle on a fresh fixture and presses the RF button. The start must end
// with exactly one message, and the screen must be as usable as after a normal run.
TEST_F(RfSequenceTest, RefusedStarts)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
        int style;
        QString title;
    };
    // The 0C in brackets is the command the two link cases put into Cmd_Hex before the start.
    const QString rs232 = "RS-232C communication error\r\nResponse timeout (0C)";
    const QString offset = QStringLiteral("INPUT OFFSET Value exceeds Output Power Range (50dBm) ") +
                           "\r\n" + "(Keep : Output Power Level + OFFSET < 50dB)";
    // The texts are compared exactly, blanks included. C4 and C5 differ only in the blank at the
    // end, which shows which of the two order checks refused the start.
    const Case cases[] = {
        {"G4: sweep starts in the wrong order, frequency mode",
         [&] {
             G.Freq_Guard = 1;  // taken as it is: the dialog's own check would set it back
             swp->CWeditswpfreq(1).setValue(2170);
         },
         "Out of range the frequency band.", 16, "Frequency ERROR"},
        {"C1: no reply to the last exchange", [&] { G.Reply_Ok = 0; G.Cmd_Hex = "0C"; }, rs232, 48,
         "RS-232C Error"},
        {"C1: a reported link failure", [&] { G.Comm_Fail = 1; G.Cmd_Hex = "0C"; }, rs232, 48,
         "RS-232C Error"},
        {"C2: another band", [&] { G.Unit_Band = " PCS "; },
         "Input is WCDMA and not matched! Current bandwidth of KTRN Rudodiru is set  PCS ", 16,
         "BANDWIDTH MISSMATCHED! "},
        {"C3: equal carriers", [&] { setCarriers(2140, 2140); },
         "CHECK! Set Frequencies, Carrier1 and Carrier2!", 16, "Frequency ERROR"},
        {"C4: no order for the sweep",
         [&] {
             useAnalyzer(2);
             swp->CmbSWPIM->AddItem("IM 3");
             G.Sweep_Order[0] = 0;
         },
         "IM order out of range the frequency band. ", 16, "IM order ERROR"},
        {"C5: no order in the band", [&] { G.Im_Freq[0] = 0; },
         "IM order out of range the frequency band.", 16, "IM order ERROR"},
        {"C6: 46 dBm at offset 5", [&] {
             // 46 + 5 = 51 dBm lies above the limit of 50; 45 + 5 = 50 still starts, as
             // OffsetAtTheLimitPasses shows.
             setLevels(46, 43);
             G.Cfg_Applying = 1;
             par->CWeditoffset(1).setValue(5);
             G.Cfg_Applying = 0;
         },
         offset, 48, "OFFSET ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case: an arranged obstacle such as Comm_Fail or equal carriers
        // would otherwise refuse the next case's start too.
        TearDown();
        SetUp();
        c.arrange();
        // Changing fields in arrange may bring up messages of its own. Only those of the start
        // itself are to be counted.
        box.responder.seen.clear();
        analyzer->CWbtngen->setValue(true);
        testsupport::untilRfRunEnds();
        // Two more seconds on the test clock give a late second message the chance to appear
        // before the count is checked.
        clk::advance(2000);
        // The index below needs at least one message. The exact count is a separate EXPECT further
        // down, so the first message is still compared when there are too many.
        ASSERT_GE(box.responder.seen.size(), 1);
        EXPECT_EQ(box.responder.seen[0].text, c.text);
        EXPECT_EQ(box.responder.seen[0].style, c.style);
        EXPECT_EQ(box.responder.seen[0].title, c.title);
        EXPECT_EQ(box.responder.seen.size(), 1);
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_TRUE(par->CWeditfreq(1).isEnabled());
        EXPECT_TRUE(par->CWeditoffset(1).isEnabled());
        EXPECT_TRUE(analyzer->CWeditref->isEnabled());
        EXPECT_TRUE(frame->mnuquit->isEnabled());
        EXPECT_EQ(analyzer->lblindpower->Caption(), "POWER OFF");
        EXPECT_EQ(G.Sweep_Stop_Req, 0);
        // Only the start command is ruled out. The log need not be empty, since a refused start
        // still sends the off frames (RefusedStartStillSendsTheOffFrames).
        EXPECT_TRUE(framesOf(0x07).empty()) << "no start command";
    }
}

// The limit itself is allowed: 45 + 5 = 50 dBm starts the run, while the C6 case above with 51 dBm
// is refused.
TEST_F(RfSequenceTest, OffsetAtTheLimitPasses)
{
    setLevels(45, 45);
    G.Cfg_Applying = 1;
    par->CWeditoffset(1).setValue(5);
    G.Cfg_Applying = 0;
    runFor(2500);
    EXPECT_TRUE(box.responder.seen.isEmpty());
    ASSERT_EQ(framesOf(0x07).size(), 1u);
    // The list also contains the levels of the off sequence. The first entry is carrier 1's level
    // from the start: 500 tenths, 0x01F4.
    const auto levels = framesOf(0x03);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0].data, (std::vector<int>{0x01, 0xF4}));  // 50.0 dBm
}

// The power ramp starts at 20.0 dBm; the level it ends at is the one checked.
TEST_F(RfSequenceTest, OffsetCheckWithThePowerRampTestsTheLevelReached)
{
    // The start level of the ramp would pass with 20 + 5 = 25 dBm; the final level gives 46 + 5 =
    // 51 dBm and must be refused before anything is switched on.
    useField();
    G.Spu_Time = 5;
    setLevels(46, 43);
    G.Cfg_Applying = 1;
    par->CWeditoffset(1).setValue(5);
    G.Cfg_Applying = 0;
    box.responder.seen.clear();
    // RF on as the main field screen's press asks for it.
    ASSERT_TRUE(run::owner().start(analyzer->runKind(), run::Who::FieldTouch));
    testsupport::untilRfRunEnds();
    clk::advance(2000);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].title, "OFFSET ERROR");
    EXPECT_TRUE(framesOf(0x07).empty());
    // The refusal must not leave the ramp half started: its timer is off and the level to set is
    // back at the configured one.
    EXPECT_FALSE(frame->Timer_spu->Enabled());
    EXPECT_EQ(G.Tx_Level_Set, G.Tx_Level);
    EXPECT_EQ(fieldRec.fieldRfOff, 1);
}

// The off frames do not depend on how far the start came. The log is compared as a whole, which
// also proves that no on frame went out before them.
TEST_F(RfSequenceTest, RefusedStartStillSendsTheOffFrames)
{
    setCarriers(2140, 2140);
    analyzer->CWbtngen->setValue(true);
    testsupport::untilRfRunEnds();
    const std::vector<Expect> off = {
        {0x0C, 0, {0}},          {0x71, 0, {0}}, {0x03, 1, {0x00, 0xA0}}, {0x02, 1, {0}},
        {0x05, 1, {1}},          {0x03, 2, {0x00, 0xA0}}, {0x02, 2, {0}}, {0x05, 2, {1}},
    };
    const auto got = frames();
    ASSERT_EQ(got.size(), off.size());
    expectFrames(got, off);
}

// A stop after a frame error the link reported: the off frames are attempted, and the screens
// come back whatever happens to them.
// A frame error that outlasts its resends during a run ends it as a time-out does: the RF-off
// frames go out (the link cleared before each), then the message; the link stays reported failed.
TEST_F(RfSequenceTest, FrameErrorEndsTheRunWithTheOffFramesThenTheMessage)
{
    // Log position at the moment the fault is set. The frames that follow are counted from here,
    // as the run ends by itself and no stop marks the place.
    std::size_t faultAt = 0;
    PTimer fault;
    fault.setInterval(2000);
    fault.onTimer = [&] {
        // PTimer keeps firing until it is disabled, so the handler switches itself off first and
        // sets the fault only once.
        fault.setEnabled(false);
        faultAt = unit.log().size();
        // Four bad checksums cover the measure frame and its three resends, so no attempt
        // succeeds. The fault is tied to 0x09; the off frames are other commands and get through.
        unit.injectFault({SimFault::Kind::BadChecksum, 4, 0x09});
    };
    fault.setEnabled(true);
    std::size_t framesAtMessage = 0;
    // Runs while the message is waiting and notes how long the log is then. If the log has the
    // same length at the end, no frame was sent after the message came up.
    box.responder.during = [&](const dialogs::Request&) { framesAtMessage = unit.log().size(); };
    runFor(6000);
    // runEnded is true only when the stop asked for by runFor ended the run. Here it must stay
    // false, because the fault comes at 2 s and the stop is due at 6 s.
    EXPECT_FALSE(runEnded) << "the run ended by itself";
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "RS-232C communication error\r\nChecksum error (09)");
    const auto off = frames(faultAt + 4);  // after the measure frame and its three resends
    ASSERT_GE(off.size(), 8u);
    EXPECT_EQ(off.front().command, 0x0C);
    EXPECT_EQ(off.back().command, 0x05);
    EXPECT_EQ(off.back().index, 2);
    EXPECT_EQ(framesAtMessage, unit.log().size()) << "the message came after the off frames";
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
    EXPECT_TRUE(field->CWbtnRF->Enabled());
}

// A link that times out during the off frames: the RF-off steps end early, the HPA-off frames
// and the screens do not.
TEST_F(RfSequenceTest, RfOffWithADeadLinkStillSwitchesBothHpasOffAndUnlocks)
{
    useField();
    runFor(2500, [&] {
        // Set at the end of the run, when the start's level frames are long answered. The first
        // frame it meets is carrier 1's level in the off sequence.
        unit.injectFault({SimFault::Kind::Silence, -1, 0x03});
    });
    // ALC off, sound off, then the level of carrier 1 gets no answer: the level still to come is
    // skipped; every HPA-off and path-off frame is still sent. The off sequence clears the
    // failure it met, and the run's last frame is the ALC state the main field screen's RF off
    // asks for.
    std::vector<std::pair<int, int>> off;
    // Only command and index are compared. The count alone would show nothing: one level frame is
    // missing and one ALC frame is added, so there are 8 frames as in a normal stop.
    for (const SentFrame& f : frames(offFrom))
        off.emplace_back(f.command, f.index);
    EXPECT_EQ(off, (std::vector<std::pair<int, int>>{
                       {0x0C, 0}, {0x71, 0}, {0x03, 1}, {0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}, {0x0C, 0}}));
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
    EXPECT_TRUE(field->CWbtnRF->Enabled());
    EXPECT_TRUE(field->Timer_rssi->Enabled() && field->lblrssi->Enabled()) << "the RSSI poll runs again";
    EXPECT_FALSE(frame->Timer_Reverse->Enabled());
}

TEST_F(RfSequenceTest, LocalTouchDuringRemoteControlAsksAndUndoes)
{
    G.Remote_Mode = 1;
    // The answer has to be queued before the press, because the question is asked and answered
    // inside setValue. That is also why nothing has to be waited for afterwards.
    box.responder.queue(Answer::No);
    analyzer->CWbtngen->setValue(true);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Now Remote Control\r\nExit?");
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(G.Remote_Mode, 1);
}

// The same refusal as case C3 above, but started by the client: the text goes to Remote_Msg
// instead of a dialog, since nobody at the unit may be there to answer it.
TEST_F(RfSequenceTest, RemoteStartThatFailsAsksNothingLocally)
{
    G.Remote_Mode = 1;
    setCarriers(2140, 2140);
    rfSwitch(true);  // the client's RF ON
    testsupport::untilRfRunEnds();
    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(G.Remote_Msg, "CHECK! Set Frequencies, Carrier1 and Carrier2!");
    EXPECT_EQ(G.Remote_Msg_Flag, 1) << "held for the client";
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
}

TEST_F(RfSequenceTest, AltF4SendsOnlyTheHpaOffPairs)
{
    runFor(2500, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        // sendEvent delivers the key before it returns, so the flag can be checked on the next
        // line.
        QCoreApplication::sendEvent(analyzer->CWeditref, &press);
        ASSERT_EQ(G.Alt_F4_Held, -1);
    });
    const auto off = frames(offFrom);
    // No ALC, 0x71 or level frame here, unlike the normal stop: just HPA off and path off for each
    // carrier.
    const std::vector<Expect> pairs = {{0x02, 1, {0}}, {0x05, 1, {1}}, {0x02, 2, {0}}, {0x05, 2, {1}}};
    ASSERT_EQ(off.size(), pairs.size());
    expectFrames(off, pairs);
    // The wait between HPA off and path off is about 0.3 s on this way out, against 0.03 s in a
    // normal stop.
    EXPECT_EQ(off[1].ms - off[0].ms, kExchangeMs + 301);
    // The release of Alt, not of F4, is what clears the held flag.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(analyzer->CWeditref, &release);
    EXPECT_EQ(G.Alt_F4_Held, 0);
}

// Each case plants a value that makes a step of the run fail. The handler must show the number and
// text of the error, and the carriers must go off without a stop from the test.
TEST_F(RfSequenceTest, RunTimeErrorsEndTheRunWithTheAlert)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString number, text;
    };
    const Case cases[] = {
        {"an order that is no number", [&] {
             analyzer->Cmbim->AddItem("IM x");
             analyzer->Cmbim->setListIndex(1);
         },
         "13", "Type mismatch"},
        {"an order beyond the array", [&] { G.Im_Freq[1] = 29; }, "9", "Subscript out of range"},
        {"an empty level bar", [&] {
             useField();
             // Equal ends leave a span of -100 - (-100) = 0, which the level bar's calculation
             // divides by.
             G.Bar_Start = -100;
             G.Bar_Stop = -100;
         },
         "11", "Division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        analyzer->CWbtngen->setValue(true);
        testsupport::untilRfRunEnds();
        ASSERT_GE(box.responder.seen.size(), 1);
        EXPECT_EQ(box.responder.seen[0].text,
                  "The following error occured:\r\nError #" + c.number + "\r\n" + c.text +
                      "\r\nALERT! IF RF Signal is ON, Automatically Turn OFF.");
        EXPECT_EQ(box.responder.seen[0].style, 304);
        EXPECT_EQ(box.responder.seen[0].title, "ALERT! Signal Will be OFF");
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_EQ(G.Rf_On, 0);
        const auto all = frames();
        ASSERT_FALSE(all.empty());
        // Path off of a carrier closes the off sequence, so a log that ends with 0x05 shows the
        // sequence ran to its end.
        EXPECT_EQ(all.back().command, 0x05) << "the RF-off frames went out";
    }
}

// An exception that escapes one of the run's steps (here the history file's writer, which the
// measurement step calls with each result it shows) ends the run as a run-time error does: the
// RF-off frames, then the alert; the program goes on, and the next run runs.
TEST_F(RfSequenceTest, AnExceptionEscapingAStepEndsTheRunAsAnErrorDoes)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> fail;  // what the history writer does
        QString number, text;
    };
    // Memory exhaustion has its own number, 7. Any other exception here, a std::runtime_error or a
    // thrown int, is reported as 51, and the exception's own text does not reach the operator.
    const Case cases[] = {
        {"analyzer screen, frequency mode, a failed write", [&] { useAnalyzer(0); },
         [] { throw std::runtime_error("history file: no space left"); }, "51", "Internal error"},
        {"analyzer screen, time mode, memory exhausted", [&] { useAnalyzer(1); }, [] { throw std::bad_alloc(); },
         "7", "Out of memory"},
        {"main field screen, an exception of no known type", [&] { useField(); }, [] { throw 5; }, "51",
         "Internal error"},
    };
    const std::vector<Expect> off = {
        {0x0C, 0, {0}},          {0x71, 0, {0}}, {0x03, 1, {0x00, 0xA0}}, {0x02, 1, {0}},
        {0x05, 1, {1}},          {0x03, 2, {0x00, 0xA0}}, {0x02, 2, {0}}, {0x05, 2, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        G.Hist_State = HistState::Started;
        int writes = 0;
        hooks().writeHistory = [&](short, const QString&, float) {
            // Fails on the third result exactly, so the run is well into measuring and has already
            // stored two results without trouble.
            if (++writes == 3)
                c.fail();
        };
        std::size_t framesAtMessage = 0;
        box.responder.during = [&](const dialogs::Request&) { framesAtMessage = unit.log().size(); };
        runFor(20000);
        // The handler refers to a local of this pass of the loop, and the second run below is
        // expected to show no message at all.
        box.responder.during = nullptr;
        EXPECT_FALSE(runEnded) << "the exception ended the run";
        ASSERT_EQ(box.responder.seen.size(), 1);
        EXPECT_EQ(box.responder.seen[0].text,
                  "The following error occured:\r\nError #" + c.number + "\r\n" + c.text +
                      "\r\nALERT! IF RF Signal is ON, Automatically Turn OFF.");
        EXPECT_EQ(box.responder.seen[0].title, "ALERT! Signal Will be OFF");
        // The RF-off order follows the last measure frame, and the alert comes after it.
        const auto all = frames();
        // No stop was asked for, so offFrom does not mark the off frames. The last measure frame
        // does: if it is number 20 of 29 frames counted from 0, the 8 after it are the off
        // sequence.
        std::size_t lastMeasure = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].command == 0x09 || all[i].command == 0x11)
                lastMeasure = i;
        // Zero would mean that no measure frame was found, as the start's frames always come
        // before the first one.
        ASSERT_GT(lastMeasure, 0u) << "the run measured";
        const std::vector<SentFrame> after(all.begin() + std::ptrdiff_t(lastMeasure) + 1, all.end());
        ASSERT_EQ(after.size(), off.size());
        expectFrames(after, off);
        EXPECT_EQ(framesAtMessage, unit.log().size()) << "the alert came after the off frames";
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        // The owner must be idle again, or the next start below would not be a run of its own.
        EXPECT_EQ(run::owner().state(), run::State::Idle);

        // The next run runs and ends as asked.
        hooks().writeHistory = nullptr;
        box.responder.seen.clear();
        runFor(2500);
        EXPECT_TRUE(runEnded);
        EXPECT_TRUE(box.responder.seen.isEmpty());
        EXPECT_EQ(G.Rf_On, 0);
    }
}

TEST_F(RfSequenceTest, RfTimeLimitOfTheAnalyzerTimer)
{
    useField();
    G.Rf_On_Time = 0;  // 1 minute
    bool timerRan = false;
    PTimer minute;
    // The minute is not waited for: after 5 s the handler sets the minute counter to 1, and the
    // timer then finds the limit reached.
    minute.setInterval(5000);
    minute.onTimer = [&] {
        minute.setEnabled(false);
        timerRan = analyzer->Timer_rf->Enabled();
        analyzer->Rf_Clock_Min = 1;
    };
    minute.setEnabled(true);
    analyzer->CWbtngen->setValue(true);
    // Nothing in this test switches the button off, so the wait ends only if the time limit ends
    // the run.
    testsupport::untilRfRunEnds();
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_FALSE(analyzer->Timer_rf->Enabled());
    EXPECT_EQ(analyzer->Rf_Clock_Min, 0);
}

TEST_F(RfSequenceTest, SweepModeStartSendsNoCarrierFrequency)
{
    useAnalyzer(2);
    swp->CmbSWPIM->AddItem("IM 3");
    G.Sweep_Order[0] = 1;
    G.Sweep_State = 2;
    // Switched off while the carriers settle: the start sequence alone (the sweep steps send
    // the carrier frequencies themselves).
    PTimer stop;
    stop.setInterval(1000);
    stop.onTimer = [&] {
        stop.setEnabled(false);
        analyzer->CWbtngen->setValue(false);
    };
    stop.setEnabled(true);
    analyzer->CWbtngen->setValue(true);
    testsupport::untilRfRunEnds();
    EXPECT_TRUE(framesOf(0x01).empty());
    // The start did reach the unit. Without this check, a refused start would also explain why no
    // carrier frequency was sent.
    ASSERT_EQ(framesOf(0x07).size(), 1u);
    EXPECT_EQ(G.Sweep_State, 0) << "held, running, then off";
    EXPECT_EQ(G.Sweep_Stop_Req, 0);
    EXPECT_EQ(G.Sweep_Dir, 2);
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(analyzer->CWbtnmode(0).isEnabled());
    EXPECT_TRUE(analyzer->CWbtnswppara->isEnabled());
    EXPECT_FALSE(analyzer->Timer_Sweep->Enabled());
}

TEST_F(RfSequenceTest, StopWhileTheCarriersSettleStartsNoPhase)
{
    G.Remote_Mode = 1;  // the client's RF ON and OFF
    int replies = 0;
    // Counts the replies that report RF on as finished. The client must get none, as the run is
    // stopped before its phase begins.
    hooks().finishRfOn = [&] { ++replies; };
    PTimer stop;
    stop.setInterval(1000);  // inside the 1.3 s after the last level
    stop.onTimer = [&] {
        stop.setEnabled(false);
        // This test does not use runFor, so it marks the start of the off frames itself, right
        // before the stop.
        offFrom = unit.log().size();
        rfSwitch(false);
    };
    stop.setEnabled(true);
    rfSwitch(true);
    testsupport::untilRfRunEnds();
    const auto after = frames(offFrom);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().command, 0x05) << "the off frames are the last";
    // 0x70 opens the phase and 0x09 measures. Neither may appear, or the stopped start would have
    // gone on after its wait.
    EXPECT_TRUE(framesOf(0x70).empty());
    EXPECT_TRUE(framesOf(0x09).empty());
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
    EXPECT_EQ(G.Rf_On, 0);
}
