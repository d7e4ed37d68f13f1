// The fault-location screens on a reverse alarm: the carriers are off, their off frames out,
// before the alarm's message waits for an answer (a dialog can wait for hours).
#include "DistFixture.h"
#include "common/OffAtDialog.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"

#include <QPointer>
#include <QTest>


using FaultLocRfOffTest = DistFixture;

TEST_F(FaultLocRfOffTest, ReverseAlarmSwitchesTheCarriersOffBeforeItsMessage)
{
    struct Case {
        const char* what;
        bool vswr;
        double carrier2Stop;  // distance screen: the swept carrier's end (over 100 points: 2155)
        QString message;      // how the message starts
    };
    const Case cases[] = {
        {"distance, up to 100 points", false, 2160, "ERROR! HPA Reverse! RF POWER OFF!"},
        {"distance, over 100 points", false, 2155, "Detect HPA Reverse Alarm!"},
        {"VSWR line monitor", true, 0, "HPA Reverse Alarm Detected!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CWButton* start = nullptr;
        if (c.vswr) {
            start = openVswr()->CWBtstart;
        } else {
            frmDist* d = openDist();
            d->CWFreq2(1).setValue(c.carrier2Stop);
            start = d->CWBtstart;
        }
        unit.clearLog();
        unit.setReverse(true);
        std::vector<testsupport::OffAtDialog> seen;
        testsupport::recordOffAtDialog(box.responder, unit, seen);
        box.responder.queue(Answer::No);  // the VSWR monitor asks whether to try again: No
        QTest::mouseClick(start, Qt::LeftButton);
        untilRunEnds();
        box.responder.during = nullptr;
        ASSERT_FALSE(seen.empty()) << "the alarm was shown";
        EXPECT_TRUE(seen[0].text.startsWith(c.message)) << seen[0].text.toStdString();
        EXPECT_FALSE(seen[0].hpaOn) << "both amplifiers off while the message waits";
        EXPECT_EQ(seen[0].off, testsupport::kBothHpasOff);
        const RfUnitSim::State s = unit.state();
        EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]);
    }
}

// A link that breaks during a measurement (a lost reply, a frame error that outlasts its
// resends) ends it with both carriers off before its message waits for an answer, and the
// screen can start again.
TEST_F(FaultLocRfOffTest, BrokenLinkSwitchesTheCarriersOffBeforeItsMessage)
{
    struct Case {
        const char* what;
        bool vswr;
        const char* fault;  // on the detector readings (0x50)
        QString message;
    };
    const QString lost = "RS-232C communication error\r\nResponse timeout (50)";
    const QString checksum = "RS-232C communication error\r\nChecksum error (50)";
    const Case cases[] = {
        {"distance, reply lost", false, "silence:1:50", lost},
        {"distance, bad checksums", false, "bad-checksum:4:50", checksum},
        {"VSWR line monitor, reply lost", true, "silence:1:50", lost},
        {"VSWR line monitor, bad checksums", true, "bad-checksum:4:50", checksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        unit.clearFaults();
        SetUp();
        CWButton* start = c.vswr ? openVswr()->CWBtstart : openDist()->CWBtstart;
        unit.clearLog();
        unit.injectFault(*SimFault::parse(c.fault));
        std::vector<testsupport::OffAtDialog> seen;
        testsupport::recordOffAtDialog(box.responder, unit, seen);
        QTest::mouseClick(start, Qt::LeftButton);
        untilRunEnds();
        box.responder.during = nullptr;
        ASSERT_FALSE(seen.empty()) << "the link failure was shown";
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_FALSE(seen[0].hpaOn) << "both amplifiers off while the message waits";
        EXPECT_EQ(seen[0].off, testsupport::kBothHpasOff);
        EXPECT_TRUE(start->isEnabled()) << "the screen can start again";
    }
}

// A screen that goes while its measurement waits with a link message held (a restart's teardown
// unloads it): the measurement ends without resuming, and the message it held is shown from the
// event loop once the screen has gone, never inside the screen's destruction, where the dialog's
// event passes would run on a half-destroyed screen.
TEST_F(FaultLocRfOffTest, ScreenUnloadedWhileItsMeasurementHoldsAMessageShowsItAfterwards)
{
    const QString lost = "RS-232C communication error\r\nResponse timeout (50)";
    for (const bool vswr : {false, true}) {
        SCOPED_TRACE(vswr ? "VSWR line monitor" : "distance");
        TearDown();
        unit.clearFaults();
        SetUp();
        QPointer<QObject> screen;
        CWButton* start = nullptr;
        if (vswr) {
            frmPFD_VSWR* f = openVswr();
            screen = f;
            start = f->CWBtstart;
        } else {
            frmDist* f = openDist();
            screen = f;
            start = f->CWBtstart;
        }
        unit.injectFault(*SimFault::parse("silence:1:50"));
        QStringList shownWithTheScreen;
        box.responder.during = [&](const dialogs::Request& r) {
            if (screen)
                shownWithTheScreen << r.text;
        };
        QTest::mouseClick(start, Qt::LeftButton);
        for (int i = 0; i < 1000 && G.Comm_Err_Shown == 0; ++i)
            clk::advance(10);
        ASSERT_EQ(G.Comm_Err_Shown, 1) << "the reply was lost";
        ASSERT_TRUE(run::owner().sequenceOn()) << "the measurement still switches its carriers off";
        if (vswr)
            forms::unload<frmPFD_VSWR>();
        else
            forms::unload<frmDist>();
        // The screen is deleted from the event loop, as it is once the unloading handler returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(1);
        box.responder.during = nullptr;
        EXPECT_TRUE(screen.isNull());
        EXPECT_FALSE(run::owner().sequenceOn());
        EXPECT_TRUE(shownWithTheScreen.isEmpty()) << "shown while the screen was still there";
        EXPECT_EQ(messages(), QStringList{lost}) << "shown once the screen has gone";
    }
}
