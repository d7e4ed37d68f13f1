// The remote commands on the real screens after the program's start-up against the simulated
// unit: what they set in the parameter editor, the screen change, the equipment manager's time
// axis, the reset, the captures written only into the capture folder, and a client over
// loopback that connects and leaves, and the log of a run past its first block and with a full
// disk.
#include "remote/ui/OwnDispatcher.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/state/ProgramState.h"
#include "engine/LogRows.h"
#include "core/link/SerialLink.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "remote/Dispatcher.h"
#include "remote/RemoteServer.h"
#include "remote/ui/FormTarget.h"
#include "remote/ui/RemoteHooks.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace {

// A run under remote control on the default carriers (2110 and 2170 MHz at 43 dBm), with no RF
// time limit.
void prepareRemoteRun()
{
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setValue(2110);
    par->CWeditfreq(2).setValue(2170);
    G.Cfg_Applying = 0;
    G.Tx_Level = {43.0f, 43.0f};
    par->CWeditpower(1).setValue(43);
    par->CWeditpower(2).setValue(43);
    G.Spu_Time = 0;
    G.Remote_Mode = 1;
}

class FormRemoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        seriallink::setPort(&port);
        appexit::setHook([](int) {});
        unit.setBandCode(0);  // WCDMA
        QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg", box.file("KTRN.CFG"));
        // Not the default port: other programs may hold it.
        remote::server().shutdown();
        remote::server().setPort(testsupport::freePort());
        hooks().remoteListen = [] { remote::server().listen(); };
        frmMDI::Start();
        for (int i = 0; i < 5; ++i)
            clk::advance(1000);
        dispatcher.open([this](const QByteArray& b) { out += b; });
    }

    void TearDown() override
    {
        dispatcher.close();
        remote::server().shutdown();
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.onDataReceived = nullptr;
        resetProgramState();
        appexit::setHook(nullptr);
    }

    // The replies to one line.
    QByteArray send(const QByteArray& line)
    {
        out.clear();
        dispatcher.receive(line + "\r\n");
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        return out;
    }
    // A line whose reply comes once the run it starts or stops is on or off: program time moves
    // on until it has come (a minute at most).
    QByteArray sendThroughRun(const QByteArray& line)
    {
        out.clear();
        dispatcher.receive(line + "\r\n");
        for (int i = 0; i < 600 && !out.endsWith("\r\n"); ++i)
            clk::advance(100);
        return out;
    }

    testsupport::Sandbox box;
    RfUnitSim unit{3};
    SimPort port{unit};
    remote::FormTarget target;
    remote::Dispatcher dispatcher{target};
    QByteArray out;
};

TEST_F(FormRemoteTest, SettingsReachTheParameterEditorAndTheSharedLevels)
{
    frmParameter* par = forms::frmParameter_();
    EXPECT_EQ(send("SET F1 2115"), "1\r\n");
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2115);
    EXPECT_EQ(send("GET F1"), "2115\r\n");
    const double top = par->CWeditpower(1).Maximum();
    ASSERT_LT(top, 50) << "the model's rating is below the command's own limit";
    EXPECT_EQ(send("SET P1 " + QByteArray::number(top + 0.5)), "0\r\n");
    EXPECT_EQ(G.Remote_Err, "P1 Value is Out of Range.");
    EXPECT_EQ(send("SET P1 " + QByteArray::number(top)), "1\r\n");
    EXPECT_EQ(par->CWeditpower(1).Value(), top);
    EXPECT_EQ(G.Tx_Level[0], float(top));
    EXPECT_EQ(G.Tx_Level[1], float(top));
    EXPECT_EQ(send("SET ALC OFF"), "1\r\n");
    EXPECT_FALSE(par->CWButton1->Value());
    EXPECT_EQ(send("GET ALC"), "0\r\n");
    EXPECT_EQ(send("SET SEC 30"), "1\r\n");
    EXPECT_EQ(G.Time_Axis, 30);
}

TEST_F(FormRemoteTest, IdentityAndResetOnTheRealScreens)
{
    EXPECT_EQ(send("*idn?"), "Corvalen Co., Ltd., Portable DOV Irederev , S/N:12345678\r\n");
    G.Tx_Level = {43, 43};
    EXPECT_EQ(send("*RST"), "1\r\n");
    frmParameter* par = forms::frmParameter_();
    EXPECT_EQ(par->CWeditfreq(1).Value(), G.Tx_Start[1]);
    EXPECT_EQ(par->CWeditfreq(2).Value(), G.Tx_Stop[1]);
    EXPECT_EQ(par->CWeditpower(1).Value(), 30);
    EXPECT_EQ(G.Tx_Level[0], 30.0f);
    EXPECT_EQ(G.Tx_Level[1], 30.0f);
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_EQ(send("GET BW"), "2\r\n");
}

TEST_F(FormRemoteTest, ScreenChangeShowsTheAnalyzerAndReturns)
{
    EXPECT_EQ(send("SET SCREEN 1"), "1\r\n");
    clk::advance(100);
    EXPECT_TRUE(forms::get<frmMain>()->isVisible());
    EXPECT_FALSE(forms::get<frmMainTop>()->isVisible());
    EXPECT_FALSE(forms::get<frmMainTop>()->Timer_rssi->Enabled());
    EXPECT_EQ(send("GET SCREEN"), "1\r\n");
    // Answered once the field screen's activation has had the unit's replies.
    EXPECT_EQ(sendThroughRun("SET SCREEN 0"), "1\r\n");
    clk::advance(100);
    EXPECT_TRUE(forms::get<frmMainTop>()->isVisible());
    EXPECT_EQ(G.Analyzer_On, 0);
}

TEST_F(FormRemoteTest, CapturesAreWrittenOnlyIntoTheCaptureFolder)
{
    G.Remote_Mode = 1;
    const QString folder = box.documentsDir() + "/PIM/Screen Capture";
    QDir().mkpath(folder);
    const QString outside = box.documentsDir() + "/precious.txt";
    testsupport::writeAll(outside, "keep me");
    ASSERT_TRUE(QFile::link(outside, folder + "/LINKED.BMP"));

    EXPECT_EQ(send("SET CAPTURE ..\\..\\..\\escaped"), "1\r\n");
    clk::advance(600);
    EXPECT_TRUE(QFile::exists(folder + "/ESCAPED.bmp"));
    EXPECT_FALSE(QFile::exists(box.documentsDir() + "/ESCAPED.bmp"));

    EXPECT_EQ(send("SET CAPTURE linked.bmp"), "1\r\n");
    clk::advance(600);
    EXPECT_EQ(testsupport::readAll(outside), "keep me") << "the link is replaced, never followed";
    const QFileInfo written(folder + "/LINKED.BMP");
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(QImage(written.filePath(), "BMP").isNull(), false);

    const QStringList before = QDir(box.documentsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(send("SET CAPTURE .."), "0\r\n");
    clk::advance(600);
    EXPECT_EQ(QDir(box.documentsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(FormRemoteTest, AnRfRunAnswersInsideItAndEndsWithItsOwnOne)
{
    prepareRemoteRun();
    remotetest::hearTheOwner(dispatcher);
    // A run that never hears its RF OFF ends after a minute of program time.
    PTimer watchdog;
    watchdog.setInterval(60000);
    watchdog.onTimer = [] { run::owner().stop(run::Why::RunEnd); };
    out.clear();
    dispatcher.receive("SET RF ON\r\nGET RF\r\nSET RF OFF\r\nGET RF\r\n");
    for (int i = 0; i < 600 && out != "1\r\n1\r\n1\r\n0\r\n"; ++i) {
        QCoreApplication::processEvents();
        clk::advance(50);
    }
    EXPECT_EQ(out, "1\r\n1\r\n1\r\n0\r\n") << G.Remote_Msg.toStdString();
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
    // The run's rows, as the engine stored them.
    const QByteArray rows = send("GET LOG LOW");
    EXPECT_TRUE(rows.endsWith("End of Data\r\n"));
    ASSERT_TRUE(G.Log_Rows);
    EXPECT_EQ(rows.count("\r\n"), G.Log_Rows->size() + 1);
}

// Runs the event loop, program time moving on to each next timer (a run's steps go on), until
// `done` holds; the bound is only reached when the event never comes.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        clk::waitForNext(10);
    }
    return true;
}

TEST_F(FormRemoteTest, AClientConnectsAndLeavesOverLoopback)
{
    remote::RemoteServer& server = remote::server();
    ASSERT_TRUE(server.isListening());
    frmMDI* frame = forms::get<frmMDI>();
    frmMainTop* field = forms::get<frmMainTop>();
    const bool rfEnabled = field->CWbtnRF->isEnabled();
    QTcpSocket client;
    QByteArray in;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { in += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(waitFor([&] { return in.endsWith("Welcome DOV Irederev.\r\n"); }));
    EXPECT_EQ(G.Remote_Mode, 1);
    EXPECT_EQ(frame->panel(2)->text(), "Remote Control Mode");
    EXPECT_TRUE(field->Pic_remote->isVisibleTo(field));
    EXPECT_TRUE(server.isListening()) << "the port stays the program's while a client is held";

    in.clear();
    client.write("GET RF\r\nSET BW 3\r\nGET BW\r\n");
    ASSERT_TRUE(waitFor([&] { return in == "0\r\n1\r\n3\r\n"; })) << in.constData();

    // An empty capture file is no picture.
    in.clear();
    testsupport::writeAll(box.file("empty.png"), "");
    frame->SendData(box.file("empty.png"), server.client());
    ASSERT_TRUE(waitFor([&] { return in == "Send Error\r\n"; })) << in.constData();

    client.write("GET R");
    client.abort();
    ASSERT_TRUE(waitFor([&] { return G.Remote_Mode == 0 && server.isListening(); }));
    EXPECT_EQ(frame->panel(2)->text(), "");
    EXPECT_FALSE(field->Pic_remote->isVisibleTo(field));
    EXPECT_EQ(field->CWbtnRF->isEnabled(), rfEnabled);
    EXPECT_FALSE(run::owner().fieldRfOn());
}

// A client asks for a capture and leaves before the capture timer fires: the capture is dropped,
// no local save dialog opens; the next client's capture is written and its GET PNG answered.
TEST_F(FormRemoteTest, ACaptureWhoseClientLeftIsDroppedWithoutTheSaveDialog)
{
    remote::RemoteServer& server = remote::server();
    const QString folder = box.documentsDir() + "/PIM/Screen Capture";
    QByteArray in;
    auto connectClient = [&](QTcpSocket& client) {
        in.clear();
        QObject::connect(&client, &QTcpSocket::readyRead, [&] { in += client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, server.port());
        return waitFor([&] { return in.endsWith("Welcome DOV Irederev.\r\n"); });
    };
    box.responder.seen.clear();
    {
        QTcpSocket first;
        ASSERT_TRUE(connectClient(first));
        in.clear();
        first.write("SET CAPTURE LOST\r\n");
        ASSERT_TRUE(waitFor([&] { return in == "1\r\n"; })) << in.constData();
        first.abort();
        ASSERT_TRUE(waitFor([&] { return G.Remote_Mode == 0 && server.isListening(); }));
    }
    clk::advance(600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.seen.value(0).title.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/LOST.bmp"));

    QTcpSocket next;
    ASSERT_TRUE(connectClient(next));
    in.clear();
    next.write("SET CAPTURE NEXT\r\n");
    ASSERT_TRUE(waitFor([&] { return in == "1\r\n"; })) << in.constData();
    clk::advance(600);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QImage(folder + "/NEXT.bmp", "BMP").isNull());
    in.clear();
    next.write("GET PNG\r\n");
    ASSERT_TRUE(waitFor([] { return forms::frmMDI_()->Timer_capture->Enabled(); }));
    clk::advance(600);
    ASSERT_TRUE(waitFor([&] { return in.size() >= 8 && in.size() >= 8 + in.left(8).toLongLong(nullptr, 16); }));
    EXPECT_TRUE(in.mid(8).startsWith("\x89PNG"));
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

// A connection presses no control: with the pointer resting on a button, no press reaches it
// and no local question opens; the message of a refused SET RF ON waits for GET MSG, once.
TEST_F(FormRemoteTest, AConnectionPressesNothingAndTheRefusalWaitsForGetMsg)
{
    remote::RemoteServer& server = remote::server();
    frmMainTop* field = forms::get<frmMainTop>();
    // The pointer rests on a button of the screen (one the offscreen screen holds).
    CWButton* resting = nullptr;
    for (CWButton* b : {field->CWbtdata, field->CWbtpfd, &field->CWbtnselect(0), field->CWbtnRF}) {
        const QPoint at = b->mapToGlobal(b->rect().center());
        if (!resting && b->isEnabled() && QApplication::widgetAt(at) &&
            (QApplication::widgetAt(at) == b || b->isAncestorOf(QApplication::widgetAt(at)))) {
            resting = b;
            QCursor::setPos(at);
        }
    }
    ASSERT_TRUE(resting);
    // An offset that takes the carriers over the unit's 50 dBm: RF on is refused.
    G.Cfg_Applying = 1;
    forms::frmParameter_()->CWeditoffset(1).setValue(20);
    G.Cfg_Applying = 0;
    box.responder.seen.clear();

    QTcpSocket client;
    QByteArray in;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { in += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(waitFor([&] { return in.endsWith("Welcome DOV Irederev.\r\n"); }));
    auto query = [&](const QByteArray& line, int lines = 1) {
        in.clear();
        client.write(line + "\r\n");
        waitFor([&] { return in.count("\r\n") >= lines; });
        return in;
    };
    EXPECT_EQ(query("GET MSG"), "0\r\n");
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(G.Remote_Mode, 1);

    EXPECT_EQ(query("SET RF ON"), "0\r\n");
    EXPECT_EQ(query("GET MSG", 2), "INPUT OFFSET Value exceeds Output Power Range (50dBm) \r\n"
                                   "(Keep : Output Power Level + OFFSET < 50dB)\r\n");
    EXPECT_EQ(query("GET MSG"), "0\r\n");
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
}

TEST_F(FormRemoteTest, ABandChangeRestartEndsRemoteControl)
{
    remote::RemoteServer& server = remote::server();
    QTcpSocket client;
    QByteArray in;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { in += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(waitFor([&] { return in.endsWith("Welcome DOV Irederev.\r\n"); }));
    ASSERT_EQ(G.Remote_Mode, 1);
    frmMDI::Restart_Program();
    for (int i = 0; i < 5; ++i)
        clk::advance(1000);
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(G.Remote_Mode, 0);
    EXPECT_TRUE(server.isListening());
    ASSERT_TRUE(forms::loaded<frmMDI>());
    EXPECT_EQ(forms::get<frmMDI>()->panel(2)->text(), "");
}

// Band changes in a row, each found by the field screen's activation that a client's SET SCR 0
// brings: with both screen changes sent at once (the field screen's activation then runs while
// the analyzer's activation still waits in its event pass, redrawing its graph) and with the
// analyzer shown first. Each restarts the program once, after the handlers under way have
// returned: the old screens go, the new ones run on the unit's band.
TEST_F(FormRemoteTest, BandChangeRestartsInARowFromTheClientsScreenChanges)
{
    const std::pair<int, const char*> bands[] = {{3, "GSM"}, {2, "PCS1900"}, {0, "WCDMA"}};
    for (int i = 0; i < 6; ++i) {
        const auto [code, name] = bands[i % 3];
        const bool together = i % 2 == 0;
        SCOPED_TRACE(std::string(name) + (together ? ", both screen changes at once" : ", the analyzer first"));
        const QPointer<frmMDI> frame = forms::get<frmMDI>();
        const QPointer<frmMain> analyzer = forms::get<frmMain>();
        const QPointer<frmMainTop> field = forms::get<frmMainTop>();
        if (together) {
            unit.setBandCode(static_cast<uint8_t>(code));
            out.clear();
            dispatcher.receive("SET SCR 1\r\nSET SCR 0\r\n");
        } else {
            EXPECT_EQ(send("SET SCR 1"), "1\r\n");
            clk::advance(1000);
            unit.setBandCode(static_cast<uint8_t>(code));
            out.clear();
            dispatcher.receive("SET SCR 0\r\n");
        }
        for (int k = 0; k < 10; ++k)
            clk::advance(1000);
        EXPECT_EQ(out, together ? "1\r\n1\r\n" : "1\r\n");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull() && analyzer.isNull() && field.isNull()) << "no restart";
        EXPECT_EQ(G.Eqp_Band, name);
        EXPECT_EQ(G.Restarting, 0);
        ASSERT_TRUE(forms::loaded<frmMDI>());
        EXPECT_EQ(forms::get<frmMDI>()->windowTitle(), "DOV Irederev - Field Measurement Mode");
        EXPECT_EQ(forms::activeForm(), forms::get<frmMainTop>());
        EXPECT_TRUE(forms::get<frmMainTop>()->isEnabled());
        // The restart's "1" was the client's last line: the next client's session.
        dispatcher.open([this](const QByteArray& b) { out += b; });
    }
}

} // namespace

// SET AGING ON starts the run from the analyzer screen's button without the exit question; SET
// AGING OFF ends it whichever screen's button started it.
TEST_F(FormRemoteTest, AgingStartsAndStopsFromEitherScreensButton)
{
    G.Remote_Mode = 1;
    frmMain* analyzer = forms::get<frmMain>();
    frmMainTop* field = forms::get<frmMainTop>();
    box.responder.seen.clear();

    EXPECT_EQ(sendThroughRun("SET AGING ON"), "1\r\n");
    for (int i = 0; i < 5; ++i)
        clk::advance(1000);
    EXPECT_TRUE(analyzer->CWBtAging->Value());
    EXPECT_TRUE(run::owner().agingOn());
    EXPECT_EQ(sendThroughRun("SET AGING OFF"), "1\r\n");
    clk::advance(3000);
    EXPECT_FALSE(analyzer->CWBtAging->Value());
    EXPECT_FALSE(field->CWBtAging->Value());
    EXPECT_FALSE(run::owner().agingOn());

    // A run the main field screen's button started before the client took control.
    G.Remote_Mode = 0;
    field->CWBtAging->setValue(true);
    G.Remote_Mode = 1;
    for (int i = 0; i < 5; ++i)
        clk::advance(1000);
    ASSERT_TRUE(run::owner().agingOn());
    EXPECT_EQ(sendThroughRun("SET AGING OFF"), "1\r\n");
    clk::advance(3000);
    EXPECT_FALSE(field->CWBtAging->Value());
    EXPECT_FALSE(run::owner().agingOn());
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
}

// A run of the analyzer screen in frequency mode (IM 3, 5 and 7 of carriers 2110 / 2170 MHz)
// started by the client, the unit answering at the line's pace; `rows` collects every log row as
// soon as it is written. The run ends when `stop` says so (a SET RF OFF from the client) or by
// itself; at most 20 minutes of program time. It returns once the run is over.
struct LoggedRun {
    QStringList rows;
    bool stopSent = false;
};

void runLogged(remote::Dispatcher& dispatcher, RfUnitSim& unit, QByteArray& out, LoggedRun& run,
               const std::function<bool()>& stop)
{
    unit.setLinePace(true);
    prepareRemoteRun();
    remotetest::hearTheOwner(dispatcher);
    PTimer collect;
    collect.setInterval(1);
    collect.onTimer = [&] {
        if (!G.Log_Rows)
            return;
        for (qsizetype i = run.rows.size(); i < G.Log_Rows->size(); ++i)
            run.rows << G.Log_Rows->row(i);
        if (!run.stopSent && stop()) {
            run.stopSent = true;
            dispatcher.receive("SET RF OFF\r\n");
        }
    };
    PTimer watchdog;
    watchdog.setInterval(20 * 60000);
    watchdog.onTimer = [] { run::owner().stop(run::Why::RunEnd); };
    out.clear();
    dispatcher.receive("SET SCREEN 1\r\nSET RF ON\r\n");
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 600000) {
        QCoreApplication::processEvents();
        clk::advance(50);
        // Over once the run has ended with its off frames (its owner idle again).
        if (G.Rf_On == 0 && G.Log_Rows && !G.Log_Rows->isEmpty() && !forms::get<frmMain>()->CWbtngen->Value() &&
            run::owner().state() == run::State::Idle)
            break;
    }
    collect.onTimer();
    collect.setEnabled(false);
    watchdog.setEnabled(false);
}

// The whole reply to one GET LOG line, however many pieces it takes.
QByteArray getLog(remote::Dispatcher& dispatcher, QByteArray& out, const QByteArray& line)
{
    out.clear();
    dispatcher.receive(line + "\r\n");
    waitFor([&] { return out.endsWith("End of Data\r\n") || out == "Data not found\r\n"; });
    return out;
}

QStringList rowFiles(const QString& folder)
{
    return QDir(folder).entryList({".logrows-*"}, QDir::Files | QDir::Hidden);
}

// A run longer than the log's first block: the rows of the full blocks lie in the run's file in
// the program folder, and GET LOG sends every row of the run as it was when it was written.
TEST_F(FormRemoteTest, GetLogSendsARunPastTheLogsFirstBlockAsItWasWritten)
{
    LoggedRun run;
    runLogged(dispatcher, unit, out, run,
              [] { return G.Log_Rows->size() > engine::LogRows::kBlockRows + 300; });
    EXPECT_TRUE(run.stopSent);
    EXPECT_EQ(G.Rf_On, 0);
    ASSERT_GT(run.rows.size(), engine::LogRows::kBlockRows);
    EXPECT_EQ(run.rows.size(), G.Log_Rows->size());
    EXPECT_TRUE(run.rows.first().contains(",3,2050.0,")) << run.rows.first().toStdString();

    const QStringList files = rowFiles(box.programDir());
    ASSERT_EQ(files.size(), 1) << files.join(" ").toStdString();
    const qint64 blocks = run.rows.size() / engine::LogRows::kBlockRows;
    EXPECT_EQ(QFileInfo(box.file(files[0])).size(), blocks * engine::LogRows::kBlockRows * 28);

    QByteArray expected;
    for (const QString& r : run.rows)
        expected += r.toLatin1() + "\r\n";
    expected += "End of Data\r\n";
    EXPECT_EQ(getLog(dispatcher, out, "GET LOG"), expected);
    EXPECT_EQ(getLog(dispatcher, out, "GET LOG LOW"), expected);

    // The next RF on starts an empty log; the run's file goes with its rows.
    const engine::LogRows* last = G.Log_Rows.get();
    bool lastFileThere = true;
    PTimer next;
    next.setInterval(100);
    next.onTimer = [&] {
        if (G.Log_Rows.get() != last && lastFileThere) {
            lastFileThere = QFileInfo::exists(box.file(files[0]));
            EXPECT_LT(G.Log_Rows->size(), 100);
            dispatcher.receive("SET RF OFF\r\n");
        }
    };
    out.clear();
    dispatcher.receive("SET RF ON\r\n");
    for (int i = 0; i < 600 && out != "1\r\n1\r\n"; ++i) {
        QCoreApplication::processEvents();
        clk::advance(50);
    }
    EXPECT_EQ(out, "1\r\n1\r\n");
    EXPECT_FALSE(lastFileThere);
}

// The disk takes no more of the log (a file size limit stands for it): the run ends with RF off,
// the client's GET MSG tells why, nothing crashes, and GET LOG still sends every row logged.
TEST_F(FormRemoteTest, AFullDiskEndsTheRunWithAMessageAndTheRowsLoggedStayReadable)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(engine::LogRows::kBlockRows * 28 * 3 / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LoggedRun run;
    runLogged(dispatcher, unit, out, run, [] { return false; });
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_FALSE(forms::get<frmMain>()->CWbtngen->Value());
    EXPECT_FALSE(unit.state().hpaOn[1]);
    EXPECT_FALSE(unit.state().hpaOn[2]);
    EXPECT_TRUE(G.Log_Rows->ended());
    // Block one in the file, block two, which the file refused, still in memory.
    EXPECT_EQ(G.Log_Rows->size(), 2 * engine::LogRows::kBlockRows);
    EXPECT_EQ(run.rows.size(), G.Log_Rows->size());
    EXPECT_EQ(send("GET MSG"), "The measurement log could not be written (" +
                                   QByteArray(strerror(EFBIG)) +
                                   ").\r\nRF is switched off. The rows logged up to now stay "
                                   "readable until the next RF on.\r\n");
    QByteArray expected;
    for (const QString& r : run.rows)
        expected += r.toLatin1() + "\r\n";
    expected += "End of Data\r\n";
    EXPECT_EQ(getLog(dispatcher, out, "GET LOG"), expected);
    EXPECT_EQ(send("GET RF"), "0\r\n");
}
