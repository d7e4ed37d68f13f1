// The serial device going away during a run and coming back, in this process on the real clock:
// the program's own serial port opens a link in the program folder (the device name the user
// chose) that points at the simulated unit's pseudo-terminal. The unit's pty hangs up mid-run,
// as a USB serial adapter pulled out does, and a new one appears later under the same name.
// Every press is a mouse click on the real control or menu.
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "app/FormWiring.h"
#include "common/AwaitedRun.h"
#include "common/MenuClick.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SerialPortBase.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

class LinkRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        appexit::setHook([](int) {});
        unit.setBandCode(0);
        ASSERT_TRUE(plugIn());
        testsupport::writeAll(box.file("PIM.ini"), ("[Ports]\r\nCOM1=" + link() + "\r\n").toLatin1());
        QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"), box.file("KTRN.CFG"));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << seriallink::frameLog().dump().toStdString() << std::flush;
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::port().close();
        pullOut();
        resetProgramState();
        appexit::setHook(nullptr);
    }

    QString link() const { return box.file("ttyRF"); }

    // A new pty for the unit, and the device name pointing at it.
    bool plugIn()
    {
        server = std::make_unique<PtyServer>(unit);
        std::string error;
        if (!server->open(&error))
            return false;
        server->start();
        ::unlink(QFile::encodeName(link()).constData());
        return ::symlink(server->slavePath().c_str(), QFile::encodeName(link()).constData()) == 0;
    }
    // The pty goes: every transfer on the program's side fails from now on.
    void pullOut()
    {
        if (server)
            server->stop();
        server.reset();
        ::unlink(QFile::encodeName(link()).constData());
    }

    // Processes events until `done` holds (at most `ms`, only reached by a program that hangs).
    template <class F>
    bool waitFor(F done, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    std::size_t framesOf(int command, int data, std::size_t from = 0) const
    {
        std::size_t n = 0;
        const auto log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            n += log[i].bytes[3] == command && (data < 0 || (log[i].bytes.size() > 7 && log[i].bytes[5] == data));
        return n;
    }

    // The program started and idle on its main field screen, then the analyzer screen in
    // frequency mode.
    frmMain* startOnTheAnalyzer()
    {
        frmMDI::Start();
        // The field screen's idle state, its activation ended.
        EXPECT_TRUE(waitFor([&] { return framesOf(0x03, -1) >= 2 && !forms::get<frmMainTop>()->activationUnderWay(); }));
        click(&forms::get<frmMainTop>()->CWbtnselect(1));                 // ANALYZER
        EXPECT_TRUE(waitFor([] { return G.Analyzer_On == 1; }));
        frmMain* a = forms::get<frmMain>();
        click(&a->CWbtnmode(0));
        return a;
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // A menu item chosen, and Connection Check's awaited exchange ended.
    void chooseMenu(QAction* item)
    {
        testsupport::chooseMenu(forms::get<frmMDI>()->menuBar(), item);
        EXPECT_TRUE(waitFor([] { return !forms::get<frmMDI>()->connectionCheckUnderWay(); }));
    }

    // RF on with the analyzer screen's RF button; once the unit has taken `measures` measure
    // frames `during` runs. Returns when the run is over; a run still on a minute
    // later is switched off with the button (only a program that never ends it gets there).
    void run(std::size_t measures, const std::function<void()>& during)
    {
        frmMain* a = forms::get<frmMain>();
        const std::size_t from = unit.log().size();
        bool done = false;
        QElapsedTimer t;
        t.start();
        PTimer watch;
        watch.setInterval(20);
        watch.onTimer = [&] {
            if (!done && framesOf(0x09, -1, from) >= measures) {
                done = true;
                during();
                t.restart();
            } else if (done && t.elapsed() > 60000 && a->CWbtngen->Value()) {
                watch.setEnabled(false);
                ADD_FAILURE() << "the run did not end";
                click(a->CWbtngen);
            }
        };
        watch.setEnabled(true);
        click(a->CWbtngen);
        testsupport::untilRfRunEnds();
        watch.setEnabled(false);
    }

    testsupport::Sandbox box{false};  // a real line needs the real clock
    RfUnitSim unit;
    std::unique_ptr<PtyServer> server;
};

} // namespace

// The device goes mid-run: the run ends on the time-out path (one message, the failed-link
// picture, RF off); Connection Check without the device fails as usual; with the device back
// under its name Connection Check opens it again and RF comes on at the first try.
TEST_F(LinkRecovery, DeviceGoneEndsTheRunAndConnectionCheckBringsItBack)
{
    frmMain* a = startOnTheAnalyzer();
    ASSERT_FALSE(HasFailure());
    frmMDI* mdi = forms::get<frmMDI>();

    run(3, [&] { pullOut(); });
    EXPECT_FALSE(a->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Link_Image, 1);
    QStringList texts = box.responder.messageTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].startsWith("RS-232C communication error\r\nResponse timeout (")) << texts[0].toStdString();

    // Nothing is tried on the dead port while the program waits for the operator.
    const int logged = seriallink::frameLog().dump().count('\n');
    QElapsedTimer idle;
    idle.start();
    ASSERT_TRUE(waitFor([&] { return idle.elapsed() > 1500; }));
    EXPECT_EQ(seriallink::frameLog().dump().count('\n'), logged);

    // Connection Check with the device still away: its query fails, nothing more is shown.
    ASSERT_TRUE(mdi->mnuconnection->isEnabled());
    chooseMenu(mdi->mnuconnection);
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Link_Image, 1);
    EXPECT_EQ(box.responder.messageTexts().size(), 1);

    // The device is back under its name. The run's off frames did not reach the unit: its
    // opening sends both HPA-off pairs first (the retry or Connection Check's start-over).
    ASSERT_TRUE(plugIn());
    const std::size_t back = unit.log().size();
    chooseMenu(mdi->mnuconnection);
    EXPECT_EQ(framesOf(0x00, -1, back), 1u);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_EQ(G.Link_Image, 2);
    const auto log = unit.log();
    ASSERT_GE(log.size(), back + 4);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& f = log[back + i].bytes;
        ASSERT_GE(f.size(), 6u);
        EXPECT_EQ(f[3], i % 2 == 0 ? 0x02 : 0x05) << "owed frame " << i;
        EXPECT_EQ(f[4], 1 + i / 2) << "owed frame " << i;
        EXPECT_EQ(f[5], i % 2 == 0 ? 0 : 1) << "owed frame " << i;
    }

    const std::size_t on = unit.log().size();
    run(3, [&] { click(a->CWbtngen); });
    EXPECT_EQ(framesOf(0x07, 0, on), 1u) << "RF came on at the first try";
    EXPECT_EQ(framesOf(0x02, 1, on), 2u) << "both HPAs on";
    EXPECT_EQ(framesOf(0x02, 0, on), 2u) << "both HPAs off";
    EXPECT_EQ(box.responder.messageTexts().size(), 1);
    EXPECT_FALSE(a->CWbtngen->Value());
}

// The device goes away while no run is on and comes back under its name before the next RF on:
// that RF on fails on the closed port as after a time-out (one message, RF off), and its off
// sequence opens the port again first, so the carriers' off frames reach the unit that is back.
TEST_F(LinkRecovery, TheOffFramesOfAFailedRfOnReachADeviceThatCameBack)
{
    frmMain* a = startOnTheAnalyzer();
    ASSERT_FALSE(HasFailure());

    pullOut();
    ASSERT_TRUE(waitFor([] { return !seriallink::port().isOpen(); }));  // the port closed itself
    ASSERT_TRUE(plugIn());
    const std::size_t back = unit.log().size();
    click(a->CWbtngen);
    // The run's end: its off frames, then the message.
    ASSERT_TRUE(waitFor([&] { return !run::owner().rfTaskOn() && !box.responder.seen.isEmpty(); }));
    EXPECT_FALSE(a->CWbtngen->Value());
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_EQ(G.Comm_Fail, 1);
    const QStringList texts = box.responder.messageTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].startsWith("RS-232C communication error\r\nResponse timeout (")) << texts[0].toStdString();
    EXPECT_EQ(framesOf(0x02, 1, back), 0u) << "no HPA came on";
    EXPECT_EQ(framesOf(0x02, 0, back), 2u) << "both HPAs off";
    EXPECT_EQ(framesOf(0x05, 1, back), 2u) << "both paths off";
    EXPECT_TRUE(a->CWbtngen->isEnabled());
}

// The device goes mid-run, so the run's off frames cannot reach the unit, and comes back under
// its name: with no press, the program opens it again within about a second and sends both
// HPA-off pairs and nothing else; the unit's amplifiers are off. The link stays as the failure
// left it (no reply, the failed-link picture, no second message) until it is started over.
TEST_F(LinkRecovery, TheOffFramesARunOwesReachTheDeviceThatCameBackAndTheLinkStaysFailed)
{
    startOnTheAnalyzer();
    ASSERT_FALSE(HasFailure());

    run(3, [&] { pullOut(); });
    ASSERT_EQ(G.Comm_Fail, 1);
    ASSERT_TRUE(seriallink::hpaOffOwed());
    ASSERT_TRUE(plugIn());
    EXPECT_TRUE(unit.state().hpaOn[1] && unit.state().hpaOn[2]) << "the run's off frames reached the unit";
    const std::size_t back = unit.log().size();
    ASSERT_TRUE(waitFor([&] { return framesOf(0x05, 1, back) >= 2; }, 10000)) << "the unit still transmits";
    EXPECT_FALSE(unit.state().hpaOn[1] || unit.state().hpaOn[2]);
    EXPECT_EQ(framesOf(0x02, 0, back), 2u);
    EXPECT_EQ(unit.log().size(), back + 4) << "only the owed frames";
    EXPECT_FALSE(seriallink::hpaOffOwed());
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Reply_Ok, 0);
    EXPECT_EQ(G.Link_Image, 1);
    EXPECT_EQ(box.responder.messageTexts().size(), 1);

    // Nothing more goes out on its own.
    QElapsedTimer idle;
    idle.start();
    ASSERT_TRUE(waitFor([&] { return idle.elapsed() > 1500; }));
    EXPECT_EQ(unit.log().size(), back + 4);
}

// The same while the run's message waits for a person (nobody at the instrument answers it): the
// device comes back under its name during the message, and the owed HPA-off pairs reach the unit
// there, before the message is answered.
TEST_F(LinkRecovery, TheOffFramesARunOwesGoOutWhileItsMessageWaitsForAPerson)
{
    startOnTheAnalyzer();
    ASSERT_FALSE(HasFailure());

    bool paid = false;
    bool onTheMessage = false;
    std::size_t back = 0;
    box.responder.during = [&](const dialogs::Request& r) {
        if (onTheMessage || !r.text.startsWith("RS-232C communication error"))
            return;
        onTheMessage = true;
        EXPECT_TRUE(unit.state().hpaOn[1] && unit.state().hpaOn[2]);
        if (!plugIn())
            return;
        back = unit.log().size();
        paid = waitFor([&] { return framesOf(0x05, 1, back) >= 2; }, 10000);
    };
    run(3, [&] { pullOut(); });
    ASSERT_TRUE(onTheMessage);
    EXPECT_TRUE(paid) << "the unit still transmits while the message waits";
    EXPECT_FALSE(unit.state().hpaOn[1] || unit.state().hpaOn[2]);
    EXPECT_EQ(framesOf(0x02, 0, back), 2u);
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Link_Image, 1);
    EXPECT_EQ(box.responder.messageTexts().size(), 1);
}
