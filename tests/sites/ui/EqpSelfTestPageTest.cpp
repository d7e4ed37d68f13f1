// The equipment manager's activation (port probe, lists, rows) and its self-test page, against
// the simulated unit with status report bytes set by position.
#include "EqpFixture.h"
#include "common/AwaitedRun.h"
#include "common/StandInRf.h"
#include "core/link/RfCommands.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"

#include <QTest>

namespace {

QStringList entries(const VbComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

} // namespace

TEST_F(EqpFixture, ProbeListsThePortsThatOpenWithTheInstrumentPortClosed)
{
    struct Seen {
        int port;
        bool instrumentOpen;
        std::size_t framesSent;
    };
    std::vector<Seen> seen;
    ports.onEvent = [&](const FakePorts::Event& e) {
        seen.push_back({e.port, port.isOpen(), unit.log().size()});
    };
    G.Com_Port = 5;
    unit.clearLog();
    frmEQPmanager* eqp = show(0);
    EXPECT_EQ(entries(eqp->CmbSerialport), (QStringList{"COM 1", "COM 3", "COM 5"}));
    EXPECT_EQ(eqp->CmbSerialport->ListIndex(), 2);
    EXPECT_FALSE(eqp->CmbSerialport->isVisible());
    // Every port from 1 to 32 opened and closed once, the instrument port closed meanwhile and
    // nothing sent; it is open again afterwards.
    // The probe port's last close follows the 32 pairs.
    ASSERT_EQ(seen.size(), 65u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(seen[i].port, std::min(int(i / 2) + 1, 32));
        EXPECT_FALSE(seen[i].instrumentOpen) << i;
        EXPECT_EQ(seen[i].framesSent, 0u) << i;
    }
    EXPECT_EQ(ports.opened(), (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(unit.log().empty());
    EXPECT_TRUE(box.responder.seen.isEmpty());  // absent ports are just absent

    // Showing the other page while the manager stays active runs no second probe.
    show(1);
    EXPECT_EQ(ports.log().size(), 65u);

    // The next activation probes again: the configured port absent selects the first entry.
    ports.setPresent({2, 4});
    G.Com_Port = 4;
    showAgain(0);
    EXPECT_EQ(entries(eqp->CmbSerialport), (QStringList{"COM 2", "COM 4"}));
    EXPECT_EQ(eqp->CmbSerialport->ListIndex(), 1);
    ports.setPresent({1, 3, 5});
    showAgain(0);
    EXPECT_EQ(eqp->CmbSerialport->ListIndex(), 0);
    EXPECT_EQ(ports.log().size(), 3 * 65u);
}

TEST_F(EqpFixture, ActivationSetsTheListsBackAndStopsTheRssiTimer)
{
    frmEQPmanager* eqp = load();
    G.Band_Width = 4;
    G.Sound_Set = 7;
    G.Unit_dBm = 1;
    G.Aging_Time = 3;
    G.Time_Axis = 90;
    setRssiOn(true);
    show(0);
    EXPECT_EQ(eqp->Cmbfilterbw->Text(), "5 KHz");
    EXPECT_EQ(eqp->cmbsound->Text(), "OFF");
    EXPECT_EQ(eqp->cmbUnit->Text(), "dBm");
    EXPECT_EQ(eqp->cmbAging->Text(), "5 min.");
    EXPECT_EQ(eqp->cmbTime->Text(), "10s");  // the time list keeps what the load chose
    EXPECT_FALSE(rssiOn());
    EXPECT_EQ(eqp->Rssi_Was_Running, 1);

    // The unload of a restart starts the timer again.
    forms::unload<frmEQPmanager>();
    EXPECT_TRUE(rssiOn());

    // With the analyzer's RF on, the timer was not the manager's to stop.
    forms::get<frmMain>()->Show();
    clk::advance(10);
    // The analyzer's RF state alone: the measurement it would run has tests of its own.
    testsupport::rfSwitchAlone();
    show(0);
    EXPECT_FALSE(rssiOn());
    EXPECT_EQ(forms::get<frmEQPmanager>()->Rssi_Was_Running, 0);
    forms::unload<frmEQPmanager>();
    EXPECT_FALSE(rssiOn());
}

TEST_F(EqpFixture, RowsByModelTypeAndBand)
{
    forms::get<frmMain>();  // its load sets the band flags from the configured band
    frmEQPmanager* eqp = load();
    auto shownFans = [eqp] {
        std::vector<int> out;
        for (int k = 17; k <= 24; ++k)
            if (eqp->lblrequest(k).Visible())
                out.push_back(k);
        return out;
    };
    G.Model_Type = 7;
    show(1);
    EXPECT_EQ(shownFans(), (std::vector<int>{17, 18, 19, 20, 21, 22}));
    EXPECT_TRUE(eqp->Label1(14).Visible());
    EXPECT_FALSE(eqp->lblrequest(10).Visible());
    EXPECT_FALSE(eqp->Label1(22).Visible());

    G.Model_Type = 0;
    G.Serial_No = "22813060";
    G.Dual_Rx = 1;
    G.Dual_Tx = 0;
    showAgain(1);
    EXPECT_TRUE(shownFans().empty());
    EXPECT_FALSE(eqp->Label1(14).Visible());
    EXPECT_FALSE(eqp->CWButton2(19).Visible());
    EXPECT_TRUE(eqp->lblrequest(10).Visible());
    EXPECT_TRUE(eqp->CWButton2(22).Visible());
    EXPECT_TRUE(eqp->Label1(22).Visible());

    // Once shown, row 7's right item stays until a restart.
    G.Model_Type = 4;
    G.Dual_Tx = 1;
    showAgain(1);
    EXPECT_EQ(shownFans(), (std::vector<int>{17, 18, 19, 20, 21, 22, 23}));
    EXPECT_FALSE(eqp->Label1(14).Visible());  // left as the last activation set it
    EXPECT_TRUE(eqp->lblrequest(10).Visible());
}

TEST_F(EqpFixture, SelfTestPageStartsWithNoneAndTheRowCaptions)
{
    G.Dual_Rx = 1;
    frmEQPmanager* eqp = show(1);
    const std::pair<int, const char*> captions[] = {
        {1, "HPA1 Output"},       {4, "HPA2 Output"},        {5, "HPA1 ON/OFF"},
        {7, "HPA2 ON/OFF"},       {8, "HPA1 Temperature"},   {9, "HPA2 Temperature"},
        {10, "HPA1 Over Power"},  {11, "HPA2 Over Power"},   {12, "HPA1 Temp. Status"},
        {13, "HPA2 Temp. Status"}, {16, "Synthesizer1 Lock"}, {17, "Synthesizer2 Lock"},
        {18, "Local OSC1 Lock"},  {22, "Local OSC2 Lock"},   {20, "HPA1 Reverse"},
        {19, "HPA2 Reverse"},     {14, "FAN Operating"},
    };
    for (const auto& [index, text] : captions)
        EXPECT_EQ(eqp->Label1(index).Caption(), text) << index;
    for (int k = 0; k <= 24; ++k)
        if (k != 11) {
            EXPECT_EQ(eqp->lblrequest(k).Caption(), "NONE") << k;
        }
    EXPECT_FALSE(eqp->lblrequest.contains(11));
    QStringList unitTexts;
    for (int i : eqp->lblunit.indexes())
        unitTexts << eqp->lblunit(i).Caption();
    EXPECT_EQ(unitTexts, (QStringList{"[dBm]", "[dBm]", "[deg.]", "[deg.]"}));
    EXPECT_EQ(eqp->CWbtnselftest->Caption(), "SELFTEST");
    EXPECT_EQ(eqp->CWbtnclose->Caption(), "CLOSE");
    EXPECT_EQ(eqp->CWbtnset(0).Caption(), "SET");
    EXPECT_EQ(eqp->Caption(), "Self Test");

    // Without a second receive band the caption of row 7's right item stays empty.
    forms::unload<frmEQPmanager>();
    G.Dual_Rx = 0;
    EXPECT_EQ(load()->Label1(22).Caption(), "");
    EXPECT_EQ(forms::get<frmEQPmanager>()->Caption(), "KTRN Equipment Manager");
}

TEST_F(EqpFixture, SelfTestShowsTheReportBytes)
{
    struct Case {
        const char* what;
        short rfOn;
        std::vector<std::pair<int, int>> bytes;  // frame position, value
        int label;
        QString text;
    };
    const Case cases[] = {
        {"output 7.9 dBm, RF on", 1, {{6, 0x03}, {7, 0x16}}, 0, "over"},
        {"output 50.0 dBm, RF on", 1, {{6, 0x13}, {7, 0x88}}, 0, "50.0"},
        {"output 8.0 dBm, RF on", 1, {{8, 0x03}, {9, 0x20}}, 1, "8.0"},
        {"output 50.01 dBm, RF on", 1, {{8, 0x13}, {9, 0x89}}, 1, "over"},
        {"output 50.0 dBm, RF off", 0, {{6, 0x13}, {7, 0x88}}, 0, "OFF"},
        {"temperature 100.0", 0, {{11, 0x03}, {12, 0xE8}}, 4, "100.0"},
        {"temperature 100.5", 0, {{11, 0x03}, {12, 0xED}}, 4, "over"},
        {"temperature 25.2", 0, {{13, 0x00}, {14, 0xFC}}, 5, "25.2"},
        {"HPA1 on, HPA2 off", 0, {{10, 0x01}}, 2, "ON"},
        {"HPA1 on, HPA2 off (2)", 0, {{10, 0x01}}, 3, "OFF"},
        {"over power", 0, {{16, 0x02}}, 7, "FAIL"},
        {"synthesizer unlocked", 0, {{22, 0x00}}, 13, "UNLOCK"},
        {"HPA1 reverse", 0, {{24, 0x01}}, 15, "FAIL"},
        {"fan 1 (byte 34)", 0, {{34, 0x01}}, 17, "FAIL"},
        {"fan 7 (byte 28)", 0, {{28, 0x01}}, 23, "FAIL"},
        {"fans pass", 0, {}, 20, "PASS"},
        {"unseen fan item (byte 27)", 0, {{27, 0x05}}, 24, "FAIL"},
    };
    frmEQPmanager* eqp = show(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit.clearStatusBytes();
        for (const auto& [position, value] : c.bytes)
            unit.setStatusByte(position, value);
        G.Rf_On = c.rfOn;
        unit.clearLog();
        eqp->lblrequest(c.label).setCaption("NONE");
        eqp->CWbtnselftest->setValue(true);
        eqp->CWbtnselftest->setValue(false);
        selfTestEnds();
        if (c.rfOn == 1)
            testsupport::runThrough(selfTestService());  // the next measurement step
        EXPECT_EQ(framesOf(0x0B).size(), 2u);
        EXPECT_EQ(G.Self_Test_Busy, 0);
        EXPECT_EQ(eqp->lblrequest(c.label).Caption(), c.text);
    }
}

TEST_F(EqpFixture, SecondLocalOscillatorReplacesTheReverseItems)
{
    G.Dual_Rx = 1;
    G.Dual_Tx = 0;
    frmEQPmanager* eqp = show(1);
    unit.setStatusByte(24, 0);
    unit.setStatusByte(25, 1);
    eqp->CWbtnselftest->setValue(true);
    selfTestEnds();
    EXPECT_EQ(eqp->lblrequest(10).Caption(), "UNLOCK");
    EXPECT_EQ(eqp->lblrequest(15).Caption(), "PASS");
    EXPECT_EQ(eqp->lblrequest(16).Caption(), "PASS");

    // With two transmit bands the reverse alarms are the unit's.
    eqp->CWbtnselftest->setValue(false);
    G.Dual_Tx = 1;
    eqp->CWbtnselftest->setValue(true);
    selfTestEnds();
    EXPECT_EQ(eqp->lblrequest(15).Caption(), "PASS");
    EXPECT_EQ(eqp->lblrequest(16).Caption(), "FAIL");
}

TEST_F(EqpFixture, WithRfOnTheSelfTestWaitsForTheMeasurementStep)
{
    frmEQPmanager* eqp = show(1);
    G.Rf_On = 1;
    unit.clearLog();
    eqp->CWbtnselftest->setValue(true);
    EXPECT_EQ(G.Self_Test_Busy, 1);
    EXPECT_TRUE(framesOf(0x0B).empty());
    testsupport::runThrough(selfTestService());
    EXPECT_EQ(framesOf(0x0B).size(), 2u);
    EXPECT_EQ(G.Self_Test_Busy, 0);
    testsupport::runThrough(selfTestService());  // one request, one self test
    EXPECT_EQ(framesOf(0x0B).size(), 2u);

    // CLOSE before the step drops the request.
    unit.clearLog();
    eqp->CWbtnselftest->setValue(false);
    eqp->CWbtnselftest->setValue(true);
    eqp->CWbtnclose->setValue(true);
    testsupport::runThrough(selfTestService());
    EXPECT_TRUE(framesOf(0x0B).empty());

    // The manager unloaded: the step leaves a request alone.
    G.Self_Test_Busy = 1;
    forms::unload<frmEQPmanager>();
    testsupport::runThrough(selfTestService());
    EXPECT_TRUE(framesOf(0x0B).empty());
    EXPECT_EQ(G.Self_Test_Busy, 1);
}

TEST_F(EqpFixture, AFailedLinkLeavesTheResultsAsTheyWere)
{
    frmEQPmanager* eqp = show(1);
    unit.injectFault({SimFault::Kind::Silence, -1, 0x0B});
    eqp->CWbtnselftest->setValue(true);
    selfTestEnds();
    EXPECT_EQ(G.Self_Test_Busy, 0);
    for (int k : {0, 4, 12, 17})
        EXPECT_EQ(eqp->lblrequest(k).Caption(), "NONE") << k;
}

TEST_F(EqpFixture, SelfTestClickedWithSlowRepliesLeavesTheProgramFreeAndShowsTheReportOnTheirCome)
{
    frmEQPmanager* eqp = show(1);
    unit.setStatusByte(34, 0x01);  // fan 1 fails
    unit.setReplyDelayMs(400);
    unit.clearLog();
    int ticks = 0;
    PTimer other;
    other.setInterval(100);
    other.onTimer = [&] { ++ticks; };
    const qint64 t0 = clk::elapsedMs();
    // The button's own press action (its accessible press, a touch): the main window's other
    // screens may lie over the page in the fixture's window, which a click by position would hit.
    eqp->CWbtnselftest->tap();
    clk::Do_Events();
    EXPECT_EQ(clk::elapsedMs(), t0) << "the press waited for the unit";
    EXPECT_TRUE(run::owner().runOf(run::Kind::SelfTest)) << "the self-test run is not on";
    EXPECT_EQ(eqp->lblrequest(17).Caption(), "NONE");

    selfTestEnds();
    other.setInterval(0);
    EXPECT_EQ(run::owner().state(), run::State::Idle);
    EXPECT_EQ(framesOf(0x0B).size(), 2u);
    EXPECT_EQ(eqp->lblrequest(17).Caption(), "FAIL");
    EXPECT_EQ(eqp->lblrequest(20).Caption(), "PASS");
    // Both replies 400 ms late, one after the other; the program's timers ran meanwhile.
    EXPECT_GE(clk::elapsedMs() - t0, 800);
    EXPECT_GE(ticks, 7);
    EXPECT_TRUE(box.responder.seen.isEmpty());
}
