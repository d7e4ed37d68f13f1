// A band change on the equipment manager through the real program against the simulated unit:
// SET, the question, the configuration file and the restart in the same process.
#include "DualBandConfig.h"
#include "FakePorts.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/ProgramFixture.h"
#include "common/TestSupport.h"
#include "core/config/Config.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmEQPmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// The value of the first line of the file that begins with `key`.
QString valueOf(const QStringList& lines, const QString& key)
{
    for (const QString& l : lines)
        if (l.startsWith(key))
            return config::valueOf(l).trimmed();
    return QStringLiteral("<no line>");
}

} // namespace

class EqpBandChange : public ProgramFixture<> {
protected:
    EqpBandChange() : ProgramFixture(7) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        seriallink::setPortFactory([this] { return ports.make(); });
        // A dual-band GSM/DCS unit configured for its Band 2.
        unit.setBandCode(8);
        QStringList lines =
            *textfile::readLines(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"));
        useDualGsmDcsBand2(lines);
        textfile::writeLines(box.file("KTRN.CFG"), lines);
    }

    void settle(int seconds = 5) { ProgramFixture::settle(seconds); }

    // Starts the program, opens the manager's settings page and presses SET with Band 1 chosen.
    frmEQPmanager* startAndChooseBand1()
    {
        frmMDI::Start();
        settle();
        EXPECT_EQ(G.Band_Set, "BAND2");
        EXPECT_EQ(G.Tx_Start[1], 1805);  // the DCS plan of Band 2
        rssiPoll()->setEnabled(true);
        frame()->mnuktrnconfig_Click();
        clk::advance(10);
        EXPECT_FALSE(rssiPoll()->Enabled());
        frmEQPmanager* eqp = forms::get<frmEQPmanager>();
        EXPECT_TRUE(eqp->optband(1).Value());
        eqp->lblimbw_Click(2);
        return eqp;
    }

    // Commands the unit received, in order.
    std::vector<int> commands() const
    {
        std::vector<int> out;
        for (const auto& r : unit.log())
            out.push_back(r.bytes[3]);
        return out;
    }

    // The main field screen's RSSI poll.
    static PTimer* rssiPoll() { return forms::get<frmMainTop>()->Timer_rssi; }

    FakePorts ports{{1}};
};

TEST_F(EqpBandChange, YesSavesTheInitialFormAndRestartsInTheSameProcess)
{
    frmEQPmanager* eqp = startAndChooseBand1();
    QPointer<frmMDI> first = frame();
    QPointer<frmEQPmanager> firstEqp = eqp;
    unit.clearLog();
    box.responder.queue(Answer::Yes);
    eqp->CWbtnset(0).setValue(true);
    eqp->CWbtnset(0).setValue(false);

    ASSERT_EQ(box.responder.seen.size(), 2);
    EXPECT_EQ(box.responder.seen[0].title, "Database Store Confirmation");
    EXPECT_EQ(box.responder.seen[1].text,
              "New Equipment : Dual:GSM-DCS\r\nProgram will be STOP! \r\nProgram Restart!");
    EXPECT_EQ(box.responder.seen[1].style, 48);
    EXPECT_EQ(box.responder.seen[1].title, "PROGRAM RESTART");
    EXPECT_EQ(G.Tx_Start[1], 935);  // the GSM plan of Band 1

    // KTRN.CFG: status 3, the new band choice and the initial carrier block of the new plan.
    const QStringList saved = *textfile::readLines(config::filePath());
    EXPECT_EQ(config::valueOf(saved[0]).trimmed(), "3");
    EXPECT_EQ(valueOf(saved, "Equipment :"), "Dual:GSM-DCS");
    EXPECT_EQ(valueOf(saved, "BAND Set :"), "BAND1");
    EXPECT_EQ(valueOf(saved, "Initalize Carrier1 Frequency :"), "935");
    EXPECT_EQ(valueOf(saved, "Current Carrier1 Frequency :"), "<no line>");

    // The restart runs once SET has returned: a new main window, the unit asked again.
    EXPECT_FALSE(first.isNull());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstEqp.isNull());
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(G.Restarting, 0);
    EXPECT_EQ(G.Eqp_Form_Open, 1);
    EXPECT_TRUE(forms::get<frmEQPmanager>()->optband(0).Value());
    EXPECT_EQ(G.Band_Set, "BAND1");
    EXPECT_EQ(G.Tx_Start[1], 935);
    EXPECT_TRUE(rssiPoll()->Enabled());  // the RSSI poll runs again after the restart

    // No HPA or path frame between SET and the new start-up's band query.
    const std::vector<int> c = commands();
    const auto query = std::find(c.begin(), c.end(), 0x00);
    ASSERT_NE(query, c.end());
    EXPECT_EQ(std::count(c.begin(), query, 0x02), 0);
    EXPECT_EQ(std::count(c.begin(), query, 0x05), 0);
}

TEST_F(EqpBandChange, RemoteClientGetsTheTextsAndTheProgramRestarts)
{
    frmEQPmanager* eqp = startAndChooseBand1();
    QPointer<frmMDI> first = frame();
    G.Remote_Mode = 1;
    eqp->CWbtnset(0).setValue(true);
    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(G.Remote_Msg, "New Equipment : Dual:GSM-DCS\r\nProgram will be STOP! \r\nProgram Restart!");
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(G.Band_Set, "BAND1");
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(EqpBandChange, SetWithTheSameBandKeepsTheProgramRunning)
{
    frmMDI::Start();
    settle();
    QPointer<frmMDI> first = frame();
    frame()->mnuktrnconfig_Click();
    clk::advance(10);
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    eqp->CWbtnset(0).setValue(true);
    settle();
    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(frame(), first.data());
    EXPECT_EQ(eqp->pan232Status->Caption(), "COM PORT ACTIVATED!");
}
