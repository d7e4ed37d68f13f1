// The equipment manager's settings page: its load, the equipment list with the Band 1 / Band 2
// choice, the lists applied at once, and SET without a restart.
#include "EqpFixture.h"
#include "core/band/BandCatalog.h"
#include "core/band/BandPlan.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"

// Drives the equipment manager form through its controls and checks what reaches the shared state
// G, the analyzer screen, the serial port and the message box. A test sets G first, because the
// form takes its starting selections from there, and then changes lists or options and pushes SET
// or CLOSE. The time axis, the aging time and the dual-band codes reach G as soon as an entry is
// chosen, while the sound and the Band 1 / Band 2 choice wait for SET. A SET that would change the
// band asks first, and the answer No keeps the old one.
TEST_F(EqpFixture, LoadSelectsTheSharedSettings)
{
    struct Case {
        const char* what;
        short timeAxis;
        short soundSet;
        const char* eqpBand;
        QString timeText;
        short timeAfter;
        QString soundText;
        int entry;           // CmbEqp.ListIndex
        short tx1Start;      // carrier 1's start after Band_Plan_From_Combo (0 = no plan)
    };
    // A time axis of 45 matches no entry, so the list falls back to its first one, 10s, and
    // G.Time_Axis becomes 10. An equipment name without a match leaves the index at -1 and the
    // carrier start at 0. Blanks around a name don't count: "  EGSM " still finds entry 6 with its
    // start of 925.
    const Case cases[] = {
        {"time axis 45", 45, 0, "WCDMA", "10s", 10, "ON", 0, 2110},
        {"time axis 60", 60, 1, "WCDMA", "60s", 60, "OFF", 0, 2110},
        {"placeholder", 30, 0, "Temp13", "30s", 30, "ON", -1, 0},
        {"unknown name", 30, 0, "GSM 900", "30s", 30, "ON", -1, 0},
        {"damaged sound", 120, 7, "GSM", "120s", 120, "OFF", 3, 935},
        {"blanks around the name", 15, 0, "  EGSM ", "15s", 15, "ON", 6, 925},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The form of the previous pass has to go, so that load() starts from this case's
        // settings.
        forms::unload<frmEQPmanager>();
        // Cleared so that a 0 in the cases without a match shows that no plan was written, and
        // isn't hidden by the 2110 of an earlier pass.
        G.Tx_Start = {};
        G.Time_Axis = c.timeAxis;
        G.Sound_Set = c.soundSet;
        G.Eqp_Band = c.eqpBand;
        G.Band_Width = 2;
        G.Dual_Mode = "SINGLE";
        frmEQPmanager* eqp = load();
        Band_Plan_From_Combo();
        EXPECT_EQ(G.Eqp_Form_Open, 1);
        EXPECT_EQ(eqp->cmbTime->Text(), c.timeText);
        EXPECT_EQ(G.Time_Axis, c.timeAfter);
        EXPECT_EQ(eqp->cmbsound->Text(), c.soundText);
        // Unlike the time axis, a sound value outside the list isn't corrected in G: 7 shows as
        // OFF and stays 7.
        EXPECT_EQ(G.Sound_Set, c.soundSet);
        EXPECT_EQ(eqp->CmbEqp->ListIndex(), c.entry);
        EXPECT_EQ(G.Tx_Start[1], c.tx1Start);
        EXPECT_EQ(eqp->CmbEqp->ListCount(), 69);
        // The operator can't open the equipment list; the tests change its entry from code with
        // setListIndex.
        EXPECT_FALSE(eqp->CmbEqp->isEnabled());
        EXPECT_EQ(eqp->Cmbfilterbw->Text(), "1.2 KHz");
        EXPECT_EQ(eqp->cmbAging->Text(), "Cont.");
        EXPECT_EQ(eqp->cmbUnit->ListCount(), 2);
        EXPECT_EQ(G.Dual_Mode, "SINGLE");
        EXPECT_FALSE(eqp->optband(0).Visible());
        EXPECT_FALSE(eqp->lblimbw(2).Visible());
    }
}

TEST_F(EqpFixture, DualBandEquipmentShowsItsTwoBands)
{
    G.Eqp_Band = "Dual:GSM-DCS";
    G.Band_Set = "BAND2";
    frmEQPmanager* eqp = load();
    EXPECT_EQ(G.Dual_Mode, "DUAL");
    EXPECT_EQ(G.Dual_Band_Code, 3);
    EXPECT_EQ(G.Dual_Band_Code2, 4);
    EXPECT_EQ(eqp->lblimbw(2).Caption(), "935MHz ~ 960MHz");
    EXPECT_EQ(eqp->lblimbw(3).Caption(), "1805MHz ~ 1880MHz");
    // Option k goes with range label k + 2: optband(0) with the 935MHz label, optband(1) with the
    // 1805MHz label.
    for (int k : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "band option " << k);
        EXPECT_TRUE(eqp->optband(k).Visible());
        EXPECT_TRUE(eqp->lblimbw(k + 2).Visible());
    }
    EXPECT_TRUE(eqp->optband(1).Value());
    Band_Plan_From_Combo();
    EXPECT_EQ(G.Tx_Start[1], 1805);  // Band 2: the DCS plan

    // A range label chooses its band; the choice waits for SET.
    eqp->lblimbw_Click(2);
    EXPECT_TRUE(eqp->optband(0).Value());
    EXPECT_EQ(G.Band_Set, "BAND2");
    eqp->lblimbw_Click(3);
    EXPECT_TRUE(eqp->optband(1).Value());

    // A single-band entry: "SINGLE", both codes 99, the options hidden.
    eqp->setListIndex(0);
    EXPECT_EQ(G.Dual_Mode, "SINGLE");
    EXPECT_EQ(G.Dual_Band_Code, 99);
    EXPECT_EQ(G.Dual_Band_Code2, 99);
    EXPECT_FALSE(eqp->optband(0).Visible());
    EXPECT_FALSE(eqp->lblimbw(3).Visible());

    // Selecting from code runs the entry's handling even when the entry stays the same.
    G.Dual_Mode = "";
    // WCDMA is entry 0, which is already selected, so the emptied mode can return to "SINGLE" only
    // if the handling runs without a change of index.
    eqp->setListIndex(bandcatalog::positionOf("WCDMA"));
    EXPECT_EQ(G.Dual_Mode, "SINGLE");
    eqp->setListIndex(bandcatalog::positionOf("Dual:AMPS-PCS1900"));
    EXPECT_EQ(eqp->lblimbw(3).Caption(), "1930MHz ~ 1990MHz");
}

TEST_F(EqpFixture, TimeAxisAndAgingTimeApplyAtOnce)
{
    frmMain* analyzer = forms::get<frmMain>();
    for (CWGraph* g : {analyzer->CWGraph1, analyzer->CWGraph2})
        for (int k = 1; k <= 4; ++k)
            g->Annotations(k).setCaption("-101.5");
    // The counter-check: a new time axis empties the captions of the first two graphs but must
    // leave this one alone.
    CWGraph* band2 = analyzer->CWGraph3;
    band2->Annotations(1).setCaption("kept");
    G.Time_Axis = 10;
    frmEQPmanager* eqp = load();
    choose(eqp->cmbTime, 4);
    EXPECT_EQ(G.Time_Axis, 60);
    for (CWGraph* g : {analyzer->CWGraph1, analyzer->CWGraph2})
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(g->Annotations(k).Caption(), "") << k;
    EXPECT_EQ(band2->Annotations(1).Caption(), "kept");

    // The remote server's selection: the entry's handling runs even when the index stays.
    G.Time_Axis = 33;
    // Index 4 is still selected from the choice above, so 60 replaces the 33 only if the handling
    // runs again.
    eqp->Select_Time_Axis(4);
    EXPECT_EQ(G.Time_Axis, 60);
    eqp->Select_Time_Axis(6);
    EXPECT_EQ(G.Time_Axis, 120);
    EXPECT_EQ(eqp->cmbTime->Text(), "120s");

    choose(eqp->cmbAging, 7);
    EXPECT_EQ(G.Aging_Time, 7);
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(EqpFixture, SetAppliesTheSettingsAndAsksOnlyForABandChange)
{
    G.Eqp_Band = "WCDMA";
    G.Band_Set = "BAND1";
    G.Dual_Mode = "SINGLE";
    G.Com_Port = 2;
    frmEQPmanager* eqp = load();
    choose(eqp->Cmbfilterbw, 5);
    choose(eqp->cmbsound, 1);
    choose(eqp->cmbUnit, 0);
    // Emptied after the load, so that the empty log expected below speaks for SET alone.
    unit.clearLog();
    eqp->CWbtnset(0).setValue(true);
    EXPECT_EQ(eqp->pan232Status->Caption(), "COM PORT ACTIVATED!");
    EXPECT_EQ(G.Band_Width, 5);
    EXPECT_EQ(analyzerUnit(), "dBc");  // list index 0 = dBc
    EXPECT_EQ(G.Sound_Set, 1);
    EXPECT_EQ(soundShown(), QColor(192, 192, 192));
    // Goes to 1 when the port opens; after a failed opening it stays 0.
    EXPECT_EQ(G.Flush_Rx, 1);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.commPort, 2);
    EXPECT_EQ(port.baudRate, 115200);
    EXPECT_EQ(port.dataBits, 8);
    EXPECT_EQ(G.Eqp_Band, "WCDMA");
    EXPECT_TRUE(box.responder.seen.isEmpty());  // an unchanged single band asks nothing
    EXPECT_TRUE(unit.log().empty());

    choose(eqp->cmbUnit, 1);
    choose(eqp->cmbsound, 0);
    // Going to false first guarantees that the following true is a change of value and counts as a
    // second push.
    eqp->CWbtnset(0).setValue(false);
    eqp->CWbtnset(0).setValue(true);
    EXPECT_EQ(analyzerUnit(), "dBm");
    EXPECT_EQ(soundShown(), QColor(Qt::black));
}

TEST_F(EqpFixture, NoToABandChangeBringsTheOldBandBack)
{
    G.Eqp_Band = "Dual:GSM-DCS";
    G.Band_Set = "BAND1";
    G.Dual_Mode = "DUAL";
    frmEQPmanager* eqp = load();
    ASSERT_TRUE(eqp->optband(0).Value());
    choose(eqp->Cmbfilterbw, 7);
    // The equipment name stays the same; Band 2 against the stored "BAND1" is enough of a change
    // for SET to ask.
    eqp->optband(1).setValue(true);
    // The answer must be waiting before the push, because the question comes up while SET is
    // running.
    box.responder.queue(Answer::No);
    eqp->CWbtnset(0).setValue(true);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Save the Database before CHANGE frequency!\r\n"
                                          "Data will be lost without save!\r\nChange the Frequency Band?");
    EXPECT_EQ(box.responder.seen[0].style, 4);
    EXPECT_EQ(box.responder.seen[0].title, "Database Store Confirmation");
    // No leaves the stored band alone and also moves the option button back, so that screen and G
    // agree again.
    EXPECT_EQ(G.Band_Set, "BAND1");
    EXPECT_TRUE(eqp->optband(0).Value());
    EXPECT_EQ(G.Eqp_Band, "Dual:GSM-DCS");
    EXPECT_EQ(G.Band_Width, 7);  // the settings stay applied
    EXPECT_FALSE(QFile::exists(box.file("KTRN.CFG")));
}

TEST_F(EqpFixture, APortThatCannotOpenStopsTheSettingsButNotTheBandTest)
{
    // No entry matches: SET takes the empty name, a change, and asks.
    G.Eqp_Band = "Temp13";
    G.Sound_Set = 0;
    frmEQPmanager* eqp = load();
    ASSERT_EQ(eqp->CmbEqp->ListIndex(), -1);
    choose(eqp->Cmbfilterbw, 9);
    choose(eqp->cmbsound, 1);
    choose(eqp->cmbUnit, 1);
    port.failOpen = true;
    box.responder.queue(Answer::No);
    eqp->CWbtnset(0).setValue(true);
    EXPECT_EQ(eqp->pan232Status->Caption(), "CHECK COM PORT!");
    // Bandwidth and unit take effect in spite of the failed port, but the sound does not: the list
    // says entry 1 while G.Sound_Set stays 0.
    EXPECT_EQ(G.Band_Width, 9);
    EXPECT_EQ(analyzerUnit(), "dBm");
    EXPECT_EQ(G.Sound_Set, 0);
    EXPECT_EQ(soundShown(), soundShownAtStart) << "the sound indicator is left alone";
    EXPECT_EQ(G.Flush_Rx, 0);
    EXPECT_FALSE(port.isOpen());
    // The failed port doesn't end SET: the band comparison still runs and asks its question.
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].title, "Database Store Confirmation");
    EXPECT_EQ(G.Eqp_Band, "Temp13");
}

TEST_F(EqpFixture, CloseHidesAndTheUnloadClearsTheOffset)
{
    frmEQPmanager* eqp = show(0);
    EXPECT_TRUE(eqp->isVisible());
    G.Self_Test_Busy = 1;
    eqp->CWbtnclose->setValue(true);
    EXPECT_FALSE(eqp->isVisible());
    EXPECT_TRUE(forms::loaded<frmEQPmanager>());
    EXPECT_EQ(G.Self_Test_Busy, 0);
    // CLOSE only hid the form, which is still loaded, so the offset set here can be cleared by
    // nothing but the unload.
    G.Level_Offset = 2.5f;
    forms::unload<frmEQPmanager>();
    EXPECT_EQ(G.Level_Offset, 0.0f);
    EXPECT_EQ(G.Eqp_Form_Open, 0);
}

// CLOSE and the menu straight after, with no other screen between: the manager activates again,
// so a list the operator changed without SET shows the shared setting again.
TEST_F(EqpFixture, ReopenedRightAfterCloseActivatesAgain)
{
    G.Sound_Set = 0;
    frame->show();
    frame->mnuktrnconfig->trigger();
    clk::advance(10);
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    ASSERT_TRUE(eqp->isVisible());
    EXPECT_EQ(eqp->cmbsound->Text(), "ON");

    eqp->cmbsound->setFocus();
    // Moves the list from ON to OFF without SET, so the list and G.Sound_Set disagree when the
    // form closes.
    QTest::keyClick(eqp->cmbsound, Qt::Key_Down);
    EXPECT_EQ(eqp->cmbsound->Text(), "OFF");
    QTest::mouseClick(eqp->CWbtnclose, Qt::LeftButton);
    clk::advance(10);
    ASSERT_FALSE(eqp->isVisible());

    frame->mnuktrnconfig->trigger();
    clk::advance(10);
    ASSERT_TRUE(eqp->isVisible());
    EXPECT_EQ(eqp->cmbsound->Text(), "ON") << "the activation set the list back to the shared setting";
    EXPECT_EQ(G.Sound_Set, 0);
}
