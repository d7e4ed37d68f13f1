// The sweep parameter dialog: the start-field protocol with Freq_Guard, the keys of its fields,
// the reference-order re-arm, the TX band options and the close.
#include "engine/ui/SweepFixture.h"

#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbOptionButton.h"

// The fixture starts with carrier 1 at 1930 to 1950, carrier 2 from 1990 and one entry in the
// reference list. The tests below count on these values, for instance when a refused entry has to
// fall back to them.
class SweepDialogTest : public SweepFixture {};

// Each case changes one start field and checks where both fields settle. An unusable value is
// taken back without a message. In the stepping case carrier 2 goes to 2020, carrier 1 follows
// from 1930 to 1935, and its end moves from 1950 to 1965.
TEST_F(SweepDialogTest, StartFieldProtocol)
{
    struct Case {
        const char* name;
        short guardBefore;
        int index, value;
        int f1, f2;             // the start fields afterwards
        int listCount;          // reference entries afterwards
        int f1End;              // carrier-1 end field afterwards
    };
    const Case cases[] = {
        {"a usable start stands", 0, 1, 1935, 1935, 1990, 1, 1950},
        {"carrier 1 above carrier 2 reverts", 0, 1, 1995, 1930, 1990, 1, 1950},
        {"carrier 2 below carrier 1 reverts", 0, 2, 1920, 1930, 1990, 1, 1950},
        {"equal starts revert and rebuild the list", 0, 1, 1990, 1930, 1990, 1, 1950},
        {"no order in band: stepping ends at the limit, reverts", 0, 1, 1985, 1930, 1990, 1, 1950},
        {"no order at the start: carrier 1 stepped until one fits", 0, 2, 2020, 1935, 2020, 1, 1965},
        {"a change marked by the other window is taken as it is", 1, 1, 1995, 1995, 1990, 1, 1950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        G.Freq_Guard = c.guardBefore;
        swp->CWeditswpfreq(c.index).setValue(c.value);
        EXPECT_EQ(swp->CWeditswpfreq(1).Value(), c.f1);
        EXPECT_EQ(swp->CWeditswpfreq(2).Value(), c.f2);
        EXPECT_EQ(swp->CmbSWPIM->ListCount(), c.listCount);
        EXPECT_EQ(swp->CWeditswpfreq(0).Value(), c.f1End);
        // A raised guard covers a single change: it lets 1995 stand above 1990 in the last case,
        // where the second case reverts the same entry, and is down again afterwards.
        EXPECT_EQ(G.Freq_Guard, 0);
        EXPECT_EQ(G.Freq_Dir, 0);
        EXPECT_TRUE(box.responder.seen.isEmpty());
    }
}

TEST_F(SweepDialogTest, KeysOfTheFields)
{
    // The handler gets the key by reference and swallows it by setting it to 0. A decimal point is
    // swallowed with a message; digits, backspace (8) and the minus sign pass unchanged.
    int key = '.';
    swp->CWeditswpfreq_KeyPress(1, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(box.responder.messageTexts(), QStringList{"Please enter an integer."});
    EXPECT_EQ(box.responder.seen.first().title, "Numerics ERROR");
    EXPECT_EQ(swp->CWeditswpfreq(1).Value(), 1930);
    for (int other : {int('5'), 8, int('-')}) {
        SCOPED_TRACE(testing::Message() << "key " << other);
        key = other;
        swp->CWeditswpfreq_KeyPress(1, key);
        EXPECT_EQ(key, other);
    }
    key = 'a';
    swp->CmbSWPIM->onKeyPress(key);
    EXPECT_EQ(key, 0);
    // The step interval: 100 ms unless changed, 0 to 2000 ms.
    EXPECT_EQ(swp->CWeditswptime->Value(), 100);
    EXPECT_EQ(swp->CWeditswptime->Minimum(), 0);
    EXPECT_EQ(swp->CWeditswptime->Maximum(), 2000);
}

TEST_F(SweepDialogTest, ReferenceOrderRearmsTheSweepInSweepMode)
{
    // A point and a caption are planted so that their removal shows the graph was really cleared.
    analyzer->CWGraph3->Plots(1).ChartXY(1870, -100);
    analyzer->CWGraph3->Annotations(1).setCaption("old");
    G.Sweep_Dir = 1;
    G.Sweep_Skip_Read = 0;
    // Entry 0 is already selected. Leaving it first makes choosing it again a real change.
    swp->CmbSWPIM->setListIndex(-1);
    swp->CmbSWPIM->setListIndex(0);
    EXPECT_EQ(G.Sweep_Dir, 2);
    EXPECT_EQ(G.Sweep_Skip_Read, -1);
    EXPECT_EQ(analyzer->CWGraph3->Plots(1).PointCount(), 0);
    EXPECT_EQ(analyzer->CWGraph3->Annotations(1).Caption(), "");
    EXPECT_EQ(analyzer->CWSlide1->Pointers(5).Value(), 1930);
    EXPECT_EQ(analyzer->CWSlide1->Pointers(6).Value(), 1990);

    // In frequency mode only the range check runs.
    useAnalyzer(0);
    // Planted again with values the re-arm would overwrite, so finding them unchanged proves that
    // it did not run.
    G.Sweep_Dir = 1;
    G.Sweep_Skip_Read = 0;
    swp->CmbSWPIM->setListIndex(-1);
    swp->CmbSWPIM->setListIndex(0);
    EXPECT_EQ(G.Sweep_Dir, 1);
    EXPECT_EQ(G.Sweep_Skip_Read, 0);
}

TEST_F(SweepDialogTest, SkippedReadingAfterANewOrder)
{
    setEnds(1940, 1980);
    // The order is chosen again during the first measurement, while the sweep runs; the third
    // measurement ends the run.
    onMeasure = [&](int count) {
        if (count == 1)
            swp->CmbSWPIM->setListIndex(-1), swp->CmbSWPIM->setListIndex(0);
        if (count == 3)
            analyzer->CWbtngen->setValue(false);
    };
    runUntilOver();
    const std::vector<Step> s = steps();
    ASSERT_GE(s.size(), 3u);
    // The first reading is discarded: the second step measures the same pair.
    EXPECT_EQ(std::pair(s[1].f1, s[1].f2), std::pair(s[0].f1, s[0].f2));
    // With a first pair at 1930 the steps read 1930, 1930, 1931: one pair is repeated, then the
    // sweep goes on by 1.
    EXPECT_EQ(s[2].f1, s[0].f1 + 1);
}

TEST_F(SweepDialogTest, CloseAppliesOrRefuses)
{
    // The chosen time reaches Sweep_Time_Idx only when the close is accepted, together with the
    // start frequencies for the parameter window.
    swp->CmbSWTime->setListIndex(3);
    swp->show();
    swp->CWbtnclose->setValue(true);
    EXPECT_EQ(G.Sweep_Time_Idx, 3);
    EXPECT_TRUE(swp->isHidden());
    EXPECT_EQ(par->CWeditfreq(1).Value(), 1930);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 1990);

    // An empty reference list makes the close refuse. The time index 0 chosen next must then not
    // replace the stored 3.
    swp->CmbSWPIM->Clear();
    swp->CmbSWTime->setListIndex(0);
    swp->show();
    // The button is still down from the first close; it has to come up before it can be pressed
    // again.
    swp->CWbtnclose->setValue(false);
    swp->CWbtnclose->setValue(true);
    EXPECT_EQ(box.responder.messageTexts(), QStringList{"Out of range the frequency band."});
    EXPECT_EQ(G.Sweep_Time_Idx, 3);
    EXPECT_FALSE(swp->isHidden());
    swp->hide();
}

TEST_F(SweepDialogTest, TxBandOptionsOnTheUnitWithTwoTxBands)
{
    // Has to be set before Form_Activate, which decides from it whether the band options are
    // shown.
    G.Dual_Tx = 1;
    swp->Form_Activate();
    EXPECT_FALSE(swp->Frame1->isHidden());
    EXPECT_TRUE(swp->OptTx_Band(2).Value());
    // Choosing a band must reach every place that holds the range: the start fields, their
    // maximum, the parameter window and the slider of the analyzer.
    swp->OptTx_Band(0).setValue(true);
    EXPECT_EQ(swp->CWeditswpfreq(1).Value(), 1930);
    EXPECT_EQ(swp->CWeditswpfreq(2).Value(), 1995);
    EXPECT_EQ(swp->CWeditswpfreq(2).Maximum(), 1995);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 1995);
    EXPECT_EQ(analyzer->CWSlide1->Maximum(), 1995);
    EXPECT_FALSE(swp->OptTx_Band(2).Value());
    EXPECT_EQ(G.Freq_Guard, 0);
    G.Dual_Tx = 0;
    swp->Form_Activate();
    EXPECT_TRUE(swp->Frame1->isHidden());
}
