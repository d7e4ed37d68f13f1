// The fault-location screens on a reverse alarm: the carriers are off, their off frames out,
// before the alarm's message waits for an answer (a dialog can wait for hours).
#include "DistFixture.h"
#include "common/OffAtDialog.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"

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
        box.responder.queue("7");  // the VSWR monitor asks whether to try again: No
        QTest::mouseClick(start, Qt::LeftButton);
        box.responder.during = nullptr;
        ASSERT_FALSE(seen.empty()) << "the alarm was shown";
        EXPECT_TRUE(seen[0].text.startsWith(c.message)) << seen[0].text.toStdString();
        EXPECT_FALSE(seen[0].hpaOn) << "both amplifiers off while the message waits";
        EXPECT_EQ(seen[0].off, testsupport::kBothHpasOff);
        const RfUnitSim::State s = unit.state();
        EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]);
    }
}
