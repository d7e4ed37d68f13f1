// The main field screen's RF button, its select row, REC, exit and the other buttons, and the
// end-remote button of its remote panel.
#include "common/AwaitedRun.h"
#include "FieldFixture.h"
#include "core/state/RunOwner.h"
#include "core/config/Config.h"
#include "platform/TextFile.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/frmsysinfo.h"

using C = std::pair<int, int>;

// Each test starts from an activated screen with a carrier pair selected and the link quiet. Tests
// that compare the whole command list or expect no frames rely on this.
class FieldButtons : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        // The carriers are 2112.0 and 2122.0 MHz at 43 dBm, with the IM product at 2 x 2112 - 2122
        // = 2102.0 MHz. select() has to come before activate(), which copies the record into the
        // editor and the captions.
        select(" 2112.0", " 43", " 2122.0", " 43", " 2102.0");
        activate();
        // This comes last so that the frames of the activation are not counted as the effect of a
        // button.
        quiet();
    }

    void disk(int64_t total, int64_t free)
    {
        // Both sizes are captured by value, so the query can run after disk() has returned. It
        // writes them to G each time it is asked, as the screen's own query would.
        field()->diskQuery = [total, free] {
            G.Disk_Total_KB = total;
            G.Disk_Free_KB = free;
        };
    }

    // A push of a momentary button: on, then off.
    static void push(CWButton& b)
    {
        // The handlers see both changes, but only the press may act: the remote control test
        // expects exactly one question for the pair.
        b.setValue(true);
        b.setValue(false);
    }
};

TEST_F(FieldButtons, RangeCheckReadsTheCaptionsAndNeverRefusesRfOff)
{
    frmMainTop* f = field();
    // Only the caption is changed. The editor still holds 2112.0, so a refusal here proves that
    // the check reads the caption.
    f->lblfreq(1).setCaption("2109.9");
    f->CWbtnRF_Click();
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(messages(), QStringList{"Out of range the frequency band."});
    EXPECT_EQ(box.responder.seen.back().title, "Frequency ERROR");
    EXPECT_EQ(box.responder.seen.back().style, 16);
    EXPECT_FALSE(f->Picture1->isVisibleTo(f));

    // The limits themselves are accepted.
    f->lblfreq(1).setCaption("2110.0");
    f->lblfreq(2).setCaption("2170.0");
    f->CWbtnRF_Click();
    EXPECT_TRUE(run::owner().fieldRfOn());
    EXPECT_TRUE(f->Picture1->isVisibleTo(f));

    // A transmitter that is on is always switched off, whatever the captions say.
    box.responder.seen.clear();
    // 0.1 MHz above the upper limit would be refused when switching on. Switching off has to skip
    // the check, or a bad caption would leave the transmitter on.
    f->lblfreq(2).setCaption("2170.1");
    f->CWbtnRF_Click();
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FieldButtons, RfOnAndOffBranches)
{
    frmMainTop* f = field();
    frmParameter* par = forms::frmParameter_();
    G.Rf_On_Time = 3;
    f->CWbtnRF_Click();
    // The analyzer screen's button follows the RF state set from this screen, in both directions.
    EXPECT_TRUE(forms::get<frmMain>()->CWbtngen->Value());
    // REC (index 7) is left out of this row: it follows a different rule and is checked on its own
    // after RF off.
    for (int i = 0; i <= 6; ++i)
        EXPECT_FALSE(f->CWbtnselect(i).Enabled()) << i;
    for (CWButton* b : {f->CWbtpfd, f->CWButton2, f->CWbtdata}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->Enabled());
    }
    EXPECT_TRUE(f->Image1->isVisibleTo(f));
    EXPECT_TRUE(f->Timer_rf_field->Enabled());
    EXPECT_TRUE(f->Timer_RFOut->Enabled());
    EXPECT_TRUE(par->CWeditfreq(1).isEnabled());
    EXPECT_EQ(G.Im_First_Order, 13);  // the IM frequencies of the carriers, for the engine

    // A power ramp that had switched ALC off and was cut short.
    par->CWButton1->setValue(false);
    // This builds the state a broken-off ramp leaves: the ALC switch off, its former state saved
    // as on, and both set levels at 30 instead of the carriers' 43. RF off has to undo all of it,
    // so the next start uses the selected levels with ALC on.
    G.Alc_Saved = 1;
    G.Tx_Level_Set = {30.0f, 30.0f};
    G.Alc_Dirty = 0;
    forms::frmMDI_()->Timer_spu->setEnabled(true);
    f->CWbtnRF_Click();
    EXPECT_FALSE(forms::get<frmMain>()->CWbtngen->Value());
    for (int i = 0; i <= 6; ++i)
        EXPECT_TRUE(f->CWbtnselect(i).Enabled()) << i;
    // REC ends up disabled although the rest of the row comes back.
    EXPECT_FALSE(f->CWbtnselect(7).Enabled());
    EXPECT_FALSE(f->Image1->isVisibleTo(f));
    EXPECT_FALSE(f->lbl_Time_field->Visible());
    EXPECT_FALSE(f->lblRFOn->Visible());
    EXPECT_FALSE(f->Timer_rf_field->Enabled());
    EXPECT_FALSE(forms::frmMDI_()->Timer_spu->Enabled());
    // Both levels return from 30 to the selected 43.
    EXPECT_EQ(G.Tx_Level_Set, G.Tx_Level);
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_EQ(G.Alc_Dirty, 1);
    EXPECT_EQ(f->lbspu->ForeColor(), QColor(192, 192, 192));
}

TEST_F(FieldButtons, RecordingDiskCheck)
{
    frmMainTop* f = field();
    fieldRf(true);
    // With an interval other than 0, REC stays on and Timer1 runs, unlike the single record taken
    // at interval 0.
    G.Rec_Interval = 1;
    struct Case {
        const char* name;
        int64_t total, free;
        const char* message;
        bool recording;
    };
    // The share is free / total: 101 / 1000 = 10.1 % passes silently, exactly 10.0 % already warns
    // but still records, and exactly 5.0 % refuses. A failed query leaves a total of 0, which has
    // no percentage and must count as a full disk.
    const Case cases[] = {
        {"10.1 %", 1000, 101, nullptr, true},
        {"10.0 %", 1000, 100, "Low disk space!\r\nPlease delete history files.", true},
        {"5.0 %", 1000, 50, "No Log Possible!\r\nDelete history files.", false},
        {"failed query", 0, 0, "No Log Possible!\r\nDelete history files.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.responder.seen.clear();
        disk(c.total, c.free);
        // REC is enabled by hand so that the outcome depends on the disk sizes alone.
        f->CWbtnselect(7).setEnabled(true);
        f->CWbtnselect(7).setValue(true);
        EXPECT_EQ(messages(), c.message ? QStringList{c.message} : QStringList{});
        // The style separates the two messages: 48 goes with the warning that lets recording
        // start, 16 with the refusal.
        if (c.message) {
            EXPECT_EQ(box.responder.seen.back().style, c.recording ? 48 : 16);
        }
        // After a refusal the button must spring back by itself, with the timer stopped and the
        // label grey; otherwise the screen would claim to be recording.
        EXPECT_EQ(f->CWbtnselect(7).Value(), c.recording);
        EXPECT_EQ(f->Timer1->Enabled(), c.recording);
        EXPECT_EQ(f->lbrec->ForeColor(), c.recording ? QColor(255, 0, 0) : QColor(192, 192, 192));
        // REC is released so that the next case is again a change from off to on.
        f->CWbtnselect(7).setValue(false);
    }
    // Switching REC on with an interval only starts the timer; it takes no record itself.
    EXPECT_EQ(records, 0);
}

// Interval "OFF": one record, and REC is off again after 0.2 s.
TEST_F(FieldButtons, RecordingWithTheIntervalOffTakesOneRecord)
{
    frmMainTop* f = field();
    disk(1000, 500);
    G.Rec_Interval = 0;
    f->CWbtnselect(7).setEnabled(true);
    // The 200 ms pass inside setValue(), so when it returns the record is taken and REC is already
    // off.
    const qint64 start = clk::elapsedMs();
    f->CWbtnselect(7).setValue(true);
    EXPECT_GE(clk::elapsedMs() - start, 200);
    EXPECT_EQ(records, 1);
    EXPECT_FALSE(f->CWbtnselect(7).Value());
    EXPECT_FALSE(f->Timer1->Enabled());
    EXPECT_EQ(f->lbrec->ForeColor(), QColor(192, 192, 192));
}

TEST_F(FieldButtons, ExitYesSwitchesTheHpasOffSavesAndEnds)
{
    // The answer has to be queued before the push, because the question is asked while the handler
    // runs.
    box.responder.queue(Answer::Yes);
    push(field()->CWbtnselect(3));
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    EXPECT_EQ(messages(), QStringList{"Close KTRN Rudodiru ?"});
    EXPECT_EQ(commands(), (std::vector<C>{{0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}}));
    const auto frames = received();
    // The byte before the closing 0x80 is the sum from the third byte on: 0x00 + 0x02 + 0x01 +
    // 0x00 = 0x03 here, and 0x00 + 0x05 + 0x01 + 0x01 = 0x07 in the next frame.
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xAA, 0x06, 0x00, 0x02, 0x01, 0x00, 0x03, 0x80}));
    EXPECT_EQ(frames[1], (std::vector<uint8_t>{0xAA, 0x06, 0x00, 0x05, 0x01, 0x01, 0x07, 0x80}));
    const auto lines = textfile::readLines(config::filePath());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(config::valueOf(lines->at(0)).trimmed(), "3");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(FieldButtons, ExitNoChangesNothing)
{
    // The whole file is compared byte for byte, so any rewrite that changes its contents would
    // show.
    const QByteArray cfg = testsupport::readAll(config::filePath());
    box.responder.queue(Answer::No);
    push(field()->CWbtnselect(3));
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(testsupport::readAll(config::filePath()), cfg);
}

// Exit with RF on: the alert, then RF off through this screen's RF button.
TEST_F(FieldButtons, ExitWithRfOn)
{
    fieldRf(true);
    G.Rf_On = 1;
    box.responder.queue(Answer::Yes);
    push(field()->CWbtnselect(3));
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    // The alert is the second message, after the closing question. value(1) gives an empty string
    // if it is missing, so the test fails instead of reading past the end.
    EXPECT_EQ(messages().value(1),
              "ALERT! RF Signal is ON, Automatically Turn OFF and Program will be CLOSED.");
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// During remote control a touch on any button asks whether to leave it and does nothing else.
TEST_F(FieldButtons, RemoteModeAsksAndDoesNotAct)
{
    frmMainTop* f = field();
    G.Remote_Mode = 1;
    const short sound = G.Sound_Set;
    std::vector<CWButton*> buttons;
    for (int i = 0; i <= 7; ++i)
        buttons.push_back(&f->CWbtnselect(i));
    for (CWButton* b : {f->CWbtdata, f->CWbtpfd, f->CWButton2, &f->CWbtCaputure(8)})
        buttons.push_back(b);
    int shown = 0;
    // Counters replace the screens, so a button that acted despite remote control is counted in
    // shown.
    hooks().showSelectList = [&shown](bool) { ++shown; };
    hooks().showDistance = [&shown] { ++shown; };
    hooks().showVswrMonitor = [&shown] { ++shown; };
    hooks().showHistory = [&shown] { ++shown; };
    hooks().showDataCopy = [&shown] { ++shown; };
    quiet();  // from here on the unit receives nothing: no aging run starts
    for (CWButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        box.responder.seen.clear();
        // Enabling each button first keeps its normal enabled state out of the result.
        b->setEnabled(true);
        push(*b);
        EXPECT_EQ(messages(), QStringList{"Now Remote Control\r\nExit?"});
        EXPECT_FALSE(b->Value());
    }
    box.responder.seen.clear();
    f->CWbtnRF_Click();
    // Aging is a latching switch, so it is only set on, not pushed. Putting it back must not ask
    // again: the two messages are one for RF and one for aging.
    f->CWBtAging->setValue(true);
    EXPECT_FALSE(f->CWBtAging->Value());  // shown back in its former state
    EXPECT_EQ(messages(),
              (QStringList{"Now Remote Control\r\nExit?", "Now Remote Control\r\nExit?"}));
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(G.Sound_Set, sound);
    EXPECT_EQ(G.Analyzer_On, 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(forms::frmMDI_()->Timer_capture->Enabled());
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(G.Remote_Mode, 1);
    EXPECT_EQ(records, 0);

    // The client's aging run (its SET AGING ON asks the run's owner) starts, and the switch
    // shows it.
    ASSERT_TRUE(forms::get<frmMain>()->startAging(run::Who::Remote));
    EXPECT_TRUE(forms::get<frmMain>()->Timer_Aging->Enabled()) << "the aging run started";
    EXPECT_FALSE(received().empty());
    EXPECT_TRUE(f->CWBtAging->Value());
}

TEST_F(FieldButtons, AlarmSoundToggles)
{
    frmMainTop* f = field();
    G.Sound_Set = 0;
    push(f->CWbtnselect(2));
    EXPECT_EQ(G.Sound_Set, 1);
    EXPECT_EQ(f->lbaud->ForeColor(), QColor(192, 192, 192));
    push(f->CWbtnselect(2));
    EXPECT_EQ(G.Sound_Set, 0);
    EXPECT_EQ(f->lbaud->ForeColor(), QColor(0, 0, 0));
    // A value other than 0 or 1 is left as it is, not forced into the toggle.
    G.Sound_Set = 5;
    push(f->CWbtnselect(2));
    EXPECT_EQ(G.Sound_Set, 5);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FieldButtons, AnalyzerAndSettingsScreens)
{
    frmMainTop* f = field();
    // Both start opposite to what is expected below, so the checks pass only if the button changes
    // them.
    f->Timer_rssi->setEnabled(true);
    f->lblimdbc(0).setEnabled(false);
    push(f->CWbtnselect(1));
    EXPECT_EQ(G.Analyzer_On, 1);
    EXPECT_EQ(G.Select_Kind, SelectKind::Analyzer);
    EXPECT_FALSE(f->Timer_rssi->Enabled());
    EXPECT_TRUE(f->lblimdbc(0).Enabled());
    EXPECT_TRUE(forms::get<frmMain>()->isVisible());
    EXPECT_FALSE(f->isVisible());

    // The analyzer button hid this screen, so it is shown again before the next push.
    f->Show();
    push(f->CWbtnselect(5));
    EXPECT_TRUE(forms::get<frmsysinfo>()->isVisible());
    EXPECT_FALSE(f->isVisible());
}

// The lists open through their screens' hooks.
TEST_F(FieldButtons, ListsAndOtherScreens)
{
    frmMainTop* f = field();
    std::vector<bool> lists;
    hooks().showSelectList = [&lists](bool sites) { lists.push_back(sites); };
    push(f->CWbtnselect(4));
    EXPECT_EQ(lists, std::vector<bool>{true});
    EXPECT_EQ(G.Select_Kind, SelectKind::Sites);
    EXPECT_EQ(G.Select_Return, SelectReturn::FieldScreen);
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Site Select");
    EXPECT_FALSE(f->isVisible());
    f->Show();
    push(f->CWbtnselect(0));
    EXPECT_EQ(lists, (std::vector<bool>{true, false}));
    EXPECT_EQ(G.Select_Kind, SelectKind::Carriers);
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Carrier Select");

    int vswr = 0, data = 0;
    hooks().showVswrMonitor = [&vswr, f] {
        // The check sits inside the hook because only there can the order be seen: this screen is
        // hidden before the monitor opens.
        EXPECT_FALSE(f->isVisible());  // hidden first
        ++vswr;
    };
    hooks().showDataCopy = [&data] { ++data; };
    f->Show();
    push(*f->CWButton2);
    EXPECT_EQ(vswr, 1);
    f->Show();
    push(*f->CWbtdata);
    EXPECT_EQ(data, 1);
    EXPECT_TRUE(f->isVisible());  // the data page opens over it
    push(f->CWbtCaputure(8));
    EXPECT_TRUE(forms::frmMDI_()->Timer_capture->Enabled());
    // The capture timer is stopped before it can fire, as only its start matters here.
    forms::frmMDI_()->Timer_capture->setEnabled(false);
}

TEST_F(FieldButtons, EndRemoteButton)
{
    frmMainTop* f = field();
    fieldRf(true);
    G.Remote_Mode = 1;
    f->showRemotePanel(true);
    EXPECT_TRUE(f->Pic_remote->isVisibleTo(f));
    EXPECT_TRUE(f->Timer3->Enabled());
    clk::advance(800);
    EXPECT_FALSE(f->lblremote->Visible());
    // This button asks nothing, unlike the others during remote control. One push ends the mode,
    // switches RF off, hides the panel and stops its timer.
    push(*f->CWButton1);
    EXPECT_FALSE(run::owner().fieldRfOn());
    EXPECT_EQ(G.Remote_Mode, 0);
    EXPECT_FALSE(f->Pic_remote->isVisibleTo(f));
    EXPECT_FALSE(f->Timer3->Enabled());
    EXPECT_TRUE(messages().isEmpty());
}
