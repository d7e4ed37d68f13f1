// The distance-to-PIM screen in the program: activation, a measurement through Start with the
// unit toggle, the band button, Capture, Back and the hand-over to the cable editor.
#include "DistFixture.h"
#include "common/OffAtDialog.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "core/band/BandPlan.h"

#include <QAction>
#include <QTest>

using DistScreenTest = DistFixture;

// The tests use the screen as an operator would, through its buttons and labels, and read the
// outcome from its captions, from G, from run::owner() and from the simulated unit. openDist()
// shows the screen and lets its activation run. Start only sets a run going; untilRunEnds()
// carries it to its end, so results are read after that call. The fault, the cable and any answer
// to a dialog have to be in place before the step that uses them.
TEST_F(DistScreenTest, ActivationSetsTitleMenusLabelsAndSweepRange)
{
    frmDist* d = openDist();
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Measure Distance to PIM in RF Path");
    for (QAction* a : {frame()->mnuconnection, frame()->mnuselftest, frame()->mnuproginformation,
                       frame()->mnuinitial, frame()->mnuhistorystart, frame()->mnuhistorystop,
                       frame()->mnuktrnconfig})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(forms::get<frmMainTop>()->Timer_rssi->Enabled()) << "the RSSI poll stopped";
    EXPECT_EQ(d->lbl_Pow->Caption(), "(@  43dB 2-Tone)");
    EXPECT_FALSE(d->CWbtBand->isVisibleTo(d));
    EXPECT_TRUE(d->CWBtUD->Value());  // WCDMA receives below the carriers: carrier 2 is swept
    // Index 0 is a carrier's start and index 1 its stop. Carrier 2 sweeps downward, from 2170 to
    // 2160.
    EXPECT_EQ(d->CWFreq1(0).Value(), 2110);
    EXPECT_EQ(d->CWFreq1(1).Value(), 2115);
    EXPECT_EQ(d->CWFreq2(0).Value(), 2170);
    EXPECT_EQ(d->CWFreq2(1).Value(), 2160);
    EXPECT_EQ(d->Cmb_count->Text(), "1");
    EXPECT_EQ(d->lb_count->Caption(), "1 of 1");
    EXPECT_EQ(d->lbl_dist->Caption(), "0.0");
    EXPECT_EQ(d->lbl_unit->Caption(), "m");
    EXPECT_EQ(d->cable->Cmb_cable->ListCount(), 3);
    EXPECT_EQ(d->cable->Cmb_cable->List(2), "RG 58 ");
    EXPECT_EQ(d->cable->Cmb_cable->ListIndex(), 0);
    EXPECT_EQ(d->cable->txt_Cable_data(0).Text(), "85%");
    EXPECT_EQ(d->cable->txt_Cable_data(1).Text(), "0.0721");
    EXPECT_TRUE(d->CWBtstart->isEnabled());
    EXPECT_FALSE(d->CWBtstop->isEnabled());
}

TEST_F(DistScreenTest, StartMeasuresLockedAndTheUnitToggles)
{
    frmDist* d = openDist();
    // The line's velocity factor equals that of the cable picked next, so the distance shown comes
    // back as the one placed: 50.0 ns x 0.2998 m/ns x 0.88 = 13.2 m.
    placeFault(13.2, 0.88);
    d->cable->Cmb_cable->setListIndex(1);  // LDF4-50A, 0.88
    EXPECT_EQ(G.Cable_Index, 1);

    // While the measurement runs, what the operator can touch.
    std::optional<std::vector<bool>> during;
    PTimer probe;
    probe.setInterval(1000);
    probe.onTimer = [&] {
        if (!during)
            during = {d->CWBtstart->isEnabled(), d->CWBtstop->isEnabled(), d->CWbtnclose->isEnabled(),
                      d->cable->Cmb_cable->isEnabled(), d->CWbtnmode(0).isEnabled(),
                      d->CWbtnmode(1).isEnabled(), d->Chk_pdf->isEnabled(), d->CWbtBand->isEnabled(),
                      d->Txt_freq(2).isEnabled(), d->lbl_delay->Caption() == "-"};
    };
    press(d->CWBtstart);
    untilRunEnds();
    // Stops the probe, whose handler refers to local variables of this test.
    probe.setInterval(0);
    ASSERT_TRUE(during);
    // In the order recorded above, the entries that are true are Stop, the frequency box
    // Txt_freq(2) and the dash in the delay label; everything else is locked.
    EXPECT_EQ(*during, std::vector<bool>({false, true, false, false, false, false, false, false, true, true}));

    EXPECT_EQ(d->lbl_delay->Caption(), "50.0");
    EXPECT_EQ(d->lbl_dist->Caption(), "13.2");
    EXPECT_EQ(d->lbl_per->Caption(), "100%");
    // The run writes the count with a leading blank, unlike the "1 of 1" shown on opening.
    EXPECT_EQ(d->lb_count->Caption(), " 1 of 1");
    EXPECT_EQ(d->CWSlide1->Maximum(), 100);
    EXPECT_NE(d->lblPIM->Caption(), "-");
    EXPECT_FALSE(run::owner().workStopAsked());
    EXPECT_TRUE(d->CWBtstart->isEnabled());
    EXPECT_FALSE(d->CWBtstop->isEnabled());
    EXPECT_FALSE(d->Txt_freq(2).isEnabled());
    EXPECT_TRUE(d->CWbtnclose->isEnabled());
    EXPECT_TRUE(messages().isEmpty());  // "PDF Output" not ticked
    EXPECT_TRUE(QDir(box.driveC() + "/Distance").exists());

    // A click on the number or on the unit toggles alike, and both labels change together: 13.2 m
    // x 3.281 = 43.3 ft.
    QTest::mouseClick(d->lbl_dist, Qt::LeftButton);
    EXPECT_EQ(G.Dtp_Unit, 1);
    EXPECT_EQ(d->lbl_dist->Caption(), "43.3");
    EXPECT_EQ(d->lbl_unit->Caption(), "ft.");
    QTest::mouseClick(d->lbl_unit, Qt::LeftButton);
    EXPECT_EQ(G.Dtp_Unit, 0);
    EXPECT_EQ(d->lbl_dist->Caption(), "13.2");
    EXPECT_EQ(d->lbl_unit->Caption(), "m");
}

TEST_F(DistScreenTest, FeetOnlyForUnitOneAndADashReadsAsZero)
{
    frmDist* d = openDist();
    // The dash is what a run without a result leaves in the label; the calculation has to take it
    // as a delay of 0 and not fail on it.
    d->lbl_delay->setCaption("-");
    G.Dtp_Unit = 2;  // a configuration value other than 1 is metres
    d->DistCalcByUnit();
    EXPECT_EQ(d->lbl_dist->Caption(), "0.0");
    EXPECT_EQ(d->lbl_unit->Caption(), "m");
    d->lbl_delay->setCaption("50.0");
    // The cable decides the distance: the same 50.0 ns would give 12.7 m with the first cable's
    // 0.85.
    d->cable->Cmb_cable->setListIndex(1);
    d->DistCalcByUnit();
    EXPECT_EQ(d->lbl_dist->Caption(), "13.2");
}

TEST_F(DistScreenTest, StopAndExportQuestion)
{
    frmDist* d = openDist();
    d->Chk_pdf->setValue(1);
    // Stop is pressed during the first point's settling: no result, the question all the same.
    PTimer stopper;
    // Armed before Start, the timer fires while untilRunEnds() moves the clock. It switches itself
    // off after one press so that Stop is not pressed again.
    stopper.setInterval(1000);
    stopper.onTimer = [&] {
        press(d->CWBtstop);
        stopper.setInterval(0);
    };
    // Queued ahead, because the question comes up inside untilRunEnds(), once the run is over.
    box.responder.queue(Answer::No);
    press(d->CWBtstart);
    untilRunEnds();
    EXPECT_EQ(d->lbl_delay->Caption(), "-");
    EXPECT_EQ(d->lbl_dist->Caption(), "-");
    EXPECT_EQ(messages(), QStringList({"Do you want to export this result?"}));
    EXPECT_EQ(box.responder.seen.value(0).title, "Export Report");
    EXPECT_EQ(box.responder.seen.value(0).style, 4);
    EXPECT_FALSE(run::owner().workStopAsked());
    const RfUnitSim::State s = unit.state();
    // The stopped run has to leave both carriers and both paths off.
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2] || s.pathOn[1] || s.pathOn[2]);
}

// Start's click returns while the measurement goes on: the run is under way (starting, then
// running with both carriers on) and the program's event loop serves everything else meanwhile;
// Stop's click ends it with the closing frames, both carriers off, and the screen free again.
TEST_F(DistScreenTest, StartReturnsWhileTheRunGoesOnAndStopEndsIt)
{
    frmDist* d = openDist();
    QTest::mouseClick(d->CWBtstart, Qt::LeftButton);
    // Read before the clock is moved on, so it shows the state in which the click itself left the
    // run.
    const run::State afterClick = run::owner().state();
    EXPECT_TRUE(afterClick == run::State::Starting || afterClick == run::State::Running)
        << "the run is under way when the click returns, state " << int(afterClick);
    EXPECT_FALSE(d->CWBtstart->isEnabled());
    EXPECT_TRUE(d->CWBtstop->isEnabled());
    EXPECT_EQ(d->lbl_delay->Caption(), "-");

    // Waits until both carriers are really on; a stop before that would have nothing to switch
    // off, and the check of the closing frames would prove little. The limit is one minute of
    // clock time.
    ASSERT_TRUE(testsupport::advanceUntil(
        [this] {
            const RfUnitSim::State s = unit.state();
            return run::owner().state() == run::State::Running && s.hpaOn[1] && s.hpaOn[2];
        },
        60 * 1000))
        << "the carriers came on";
    // Marks the end of the log before Stop, so that only off frames sent from here on are counted.
    const std::size_t before = unit.log().size();
    QTest::mouseClick(d->CWBtstop, Qt::LeftButton);
    // The click only asks for the stop. The closing frames go out while the run is carried to its
    // end below.
    EXPECT_EQ(run::owner().state(), run::State::Stopping);
    untilRunEnds();

    EXPECT_EQ(testsupport::hpaOffFrames(unit, before), testsupport::kBothHpasOff);
    const RfUnitSim::State s = unit.state();
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2] || s.pathOn[1] || s.pathOn[2]);
    EXPECT_EQ(d->lbl_delay->Caption(), "-");
    EXPECT_FALSE(run::owner().workStopAsked());
    EXPECT_TRUE(d->CWBtstart->isEnabled());
    EXPECT_FALSE(d->CWBtstop->isEnabled());
    EXPECT_TRUE(messages().isEmpty());  // "PDF Output" not ticked
}

TEST_F(DistScreenTest, BandButtonOnAPlanWithTwoTransmitBands)
{
    G.Eqp_Band = "AWS/PCS";
    Band_Plan_Set(36);
    // The plan is changed first and any loaded screen dropped, so that openDist() builds one for
    // the new bands.
    forms::unload<frmDist>();
    frmDist* d = openDist();
    EXPECT_TRUE(d->CWbtBand->isVisibleTo(d));
    EXPECT_EQ(d->CWbtBand->Caption(), "PCS");
    // Neither search finds a stop in the receive band: the stops stay at the starts.
    EXPECT_EQ(d->CWFreq1(0).Value(), 1930);
    EXPECT_EQ(d->CWFreq1(1).Value(), 1930);
    EXPECT_EQ(d->CWFreq2(0).Value(), 2155);
    EXPECT_EQ(d->CWFreq2(1).Value(), 2155);
    // Switching to AWS moves the start of carrier 1 from 1930 to 1933, and the stop stands at 1933
    // with it and not below it. Carrier 2 keeps its start of 2155.
    d->CWbtBand->setValue(true);
    EXPECT_EQ(d->CWbtBand->Caption(), "AWS");
    EXPECT_EQ(d->CWFreq1(0).Value(), 1933);
    EXPECT_EQ(d->CWFreq1(1).Value(), 1933);
    EXPECT_EQ(d->CWFreq2(0).Value(), 2155);
    d->CWbtBand->setValue(false);
    EXPECT_EQ(d->CWFreq1(0).Value(), 1930);
    EXPECT_EQ(d->CWFreq1(1).Value(), 1933);  // the stop keeps its value above the start
}

TEST_F(DistScreenTest, CaptureBackAndTheCableEditor)
{
    frmDist* d = openDist();
    press(d->CWbtCapture);
    EXPECT_TRUE(frame()->Timer_capture->Enabled());
    // Capture has only armed the timer; it is switched off here so that it does not fire when the
    // clock moves on later in the test.
    frame()->Timer_capture->setEnabled(false);
    // Under remote control Capture first asks whether to leave that mode. The flag is cleared
    // afterwards so that the steps below run without the question.
    G.Remote_Mode = 1;
    box.responder.queue(Answer::No);
    press(d->CWbtCapture);
    EXPECT_EQ(messages(), QStringList({"Now Remote Control\r\nExit?"}));
    G.Remote_Mode = 0;

    // "Add" hands over to the cable editor and hides the screen.
    press(&d->CWbtnmode(0));
    EXPECT_TRUE(cableEditorOpen());
    EXPECT_EQ(G.Cable_Edit_From, 1);
    EXPECT_FALSE(d->isVisible());
    // "Add" hid the screen without unloading it, so it is shown again before Back is tried.
    d->Show();
    settle(1);

    press(d->CWbtnclose);
    // The closed form is deleted through a posted event, which is delivered here so that the check
    // below sees it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<frmDist>());
    EXPECT_TRUE(parameterPanelsBack());
    EXPECT_EQ(fieldShown, 1);
    // Back undoes what activation did to the menus: these entries were disabled while the screen
    // was up.
    EXPECT_TRUE(frame()->mnuselftest->isEnabled());
    EXPECT_TRUE(frame()->mnuconnection->isEnabled());
    EXPECT_TRUE(frame()->mnuproginformation->isEnabled());
}

// Stands apart from DistFixture, whose SetUp already starts the program, because here the start
// itself is under test. The port is built on the unit, so the unit must be declared before it and
// outlive it.
class RejectingUnitTest : public ::testing::Test {
protected:
    testsupport::Sandbox box;
    RfUnitSim unit{5};
    SimPort port{unit};
};

TEST_F(RejectingUnitTest, StartUpProbeOfAUnitWithoutTheTableIsSilentAndKeepsVswrDat)
{
    // The state, the hooks, the port, the configuration and the old VSWR.dat must all be in place
    // before frmMDI::Start(), since the probe is part of starting up. The exit hook is replaced by
    // one that does nothing.
    resetProgramState();
    installFormHooks();
    seriallink::setPort(&port);
    appexit::setHook([](int) {});
    unit.setBandCode(0);
    RfUnitSim::CorrectionTable t = unit.correctionTable();
    // Makes the unit one without a correction table, so that it rejects the C5 request.
    t.present = false;
    unit.setCorrectionTable(t);
    QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"), box.file("KTRN.CFG"));
    const QByteArray old("20250101\t 1920\t .1\t 1\r\n 1920\t .5\r\n");
    testsupport::writeAll(box.file("VSWR.dat"), old);
    frmMDI::Start();
    for (int i = 0; i < 3; ++i)
        clk::advance(1000);
    EXPECT_EQ(G.Cmd_Rejected, 1);
    // Exactly one request: after the rejection the header is not asked for again and no block
    // follows.
    EXPECT_EQ(unit.countOf(0xC5), 1);
    EXPECT_TRUE(box.responder.messageTexts().isEmpty());
    EXPECT_EQ(testsupport::readAll(box.file("VSWR.dat")), old);
    // The forms go first, while the port and the unit still exist. The state and the exit hook are
    // shared by the whole process, so they are put back for the tests that follow.
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetProgramState();
    appexit::setHook(nullptr);
}
