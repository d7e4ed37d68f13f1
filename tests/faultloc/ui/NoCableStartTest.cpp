// Start on a fault-location screen while no cable is chosen (a fresh install's empty Cable.dat):
// the distance needs the cable's velocity factor, so Start names the missing cable and measures
// nothing, on the distance-to-PIM screen and on the VSWR line monitor alike.
#include "DistFixture.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QTest>

using NoCableStartTest = DistFixture;

TEST_F(NoCableStartTest, StartNamesTheMissingCableAndMeasuresNothing)
{
    const struct {
        const char* what;
        bool vswr;
    } cases[] = {{"distance to PIM", false}, {"VSWR line monitor", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        testsupport::writeAll(cableFile(), "");  // the empty file of a fresh install
        placeFault(13.2, 0.88);
        CablePanel* cable = nullptr;
        CWButton* start = nullptr;
        VbLabel* delay = nullptr;
        VbLabel* distance = nullptr;
        if (c.vswr) {
            frmPFD_VSWR* v = openVswr();
            cable = v->cable;
            start = v->CWBtstart;
            delay = v->lbl_delay;
            distance = v->lbl_dist;
        } else {
            frmDist* d = openDist();
            cable = d->cable;
            start = d->CWBtstart;
            delay = d->lbl_delay;
            distance = d->lbl_dist;
        }
        ASSERT_EQ(cable->Cmb_cable->ListCount(), 0);
        ASSERT_EQ(cable->Cmb_cable->ListIndex(), -1);
        unit.clearLog();
        QTest::mouseClick(start, Qt::LeftButton);

        EXPECT_EQ(messages(), QStringList{faultscreen::kNoCableText});
        EXPECT_EQ(box.responder.seen.value(0).title, faultscreen::kNoCableTitle);
        EXPECT_TRUE(start->isEnabled()) << "the screen stays ready for the next Start";
        EXPECT_EQ(unit.countOf(0x02), 0) << "no amplifier was switched on";
        EXPECT_EQ(unit.countOf(0x01), 0) << "no carrier was set";
        EXPECT_EQ(delay->Caption(), "0.0");
        EXPECT_EQ(distance->Caption(), "0.0");
    }
}
