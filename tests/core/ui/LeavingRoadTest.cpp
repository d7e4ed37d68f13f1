// Once a band-change restart or a close is decided the program is leaving: whatever a remote
// client sends from then on starts nothing. The real program and the simulated unit as processes:
// a client that goes on after the screen change that finds another band (its commands one by one
// or all at once) gets no run on the old band and the restart comes within seconds; a client that
// switches RF on again after SIGTERM or SIGINT (once or as a stream) cannot hold the close open.
// Run under the sanitizers too.
#include "core/ui/ProgramRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>

namespace {

// HPA-on frames (0x02 with data 1) the unit received from position `from` on.
int hpaOnFrom(ProgramRun& run, std::size_t from)
{
    int n = 0;
    const auto& all = run.frames();
    for (std::size_t i = from; i < all.size(); ++i)
        n += all[i].command == 0x02 && all[i].data == 1;
    return n;
}

// Line 2 of KTRN.CFG, the band the file was saved with.
std::string equipmentLine(const QString& path)
{
    const QList<QByteArray> lines = testsupport::readAll(path).split('\n');
    return lines.size() > 1 ? lines[1].simplified().toStdString() : std::string();
}

void printOnFailure(ProgramRun& run)
{
    if (::testing::Test::HasFailure()) {
        run.pim.waitForFinished(3000);
        std::cout << run.stderrText().toStdString() << std::flush;
    }
}

} // namespace

// The program on WCDMA with a client on the analyzer screen; the unit now reports GSM. The
// client's SET SCR 0 brings the field screen, whose activation finds the other band: from there
// on the program restarts. The client goes on with SET SCR 1, SET MOD 0 and SET RF ON (each after
// the reply to the one before, or all in one write) and never closes its socket: no amplifier
// goes on, and within 15 s the restart has closed the client, saved the new band and listens
// again on GSM.
class RestartWithAClientGoingOn : public ::testing::TestWithParam<bool> {};

TEST_P(RestartWithAClientGoingOn, StartsNoRunOnTheOldBandAndRestartsWithinSeconds)
{
    ASSERT_TRUE(programsBuilt());
    const bool atOnce = GetParam();
    QTemporaryDir dir;
    QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
    ProgramRun run(dir.path());
    run.unitSettings = {"--band", "0"};
    const quint16 port = testsupport::freePort();
    ASSERT_TRUE(run.start(port));
    RemoteClient client;
    ASSERT_TRUE(client.connectTo(port));
    ASSERT_EQ(client.command("SET SCR 1"), "1");
    ASSERT_EQ(client.command("SET MOD 0"), "1");
    ASSERT_TRUE(run.waitQuiet(1000, 60000));
    run.unitSetting("band 3");  // GSM
    const std::size_t from = run.frames().size();

    QElapsedTimer t;
    t.start();
    ASSERT_EQ(client.command("SET SCR 0"), "1");
    if (atOnce) {
        client.send("SET SCR 1\r\nSET MOD 0\r\nSET RF ON\r\n");
    } else {
        // Each reply is waited for; a refusal or a closed connection ends nothing here.
        for (const char* line : {"SET SCR 1", "SET MOD 0", "SET RF ON"}) {
            const QByteArray reply = client.command(line, 2000);
            EXPECT_NE(reply, "1") << line << " was served while the program restarts";
        }
    }
    // The restart's unload closes the connection; the client itself never does.
    EXPECT_TRUE(client.waitClosed(15000 - int(t.elapsed()))) << "no restart while the client stays";
    while (equipmentLine(dir.filePath("KTRN.CFG")) != "Equipment : GSM" && t.elapsed() < 15000)
        QThread::msleep(50);
    EXPECT_EQ(equipmentLine(dir.filePath("KTRN.CFG")), "Equipment : GSM");
    EXPECT_LE(t.elapsed(), 15000);

    // The restarted program runs on GSM and takes a client again.
    RemoteClient again;
    ASSERT_TRUE(again.connectTo(port)) << "the restarted program does not listen";
    EXPECT_EQ(again.command("GET INFO"), "10.2Inch, V2.2.3, GSM");
    ASSERT_TRUE(run.waitQuiet(1000, 60000));
    EXPECT_EQ(hpaOnFrom(run, from), 0) << "an amplifier went on during the restart";
    EXPECT_TRUE(run.pim.state() == QProcess::Running) << "the program died";

    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(30000));
    EXPECT_EQ(run.pim.exitCode(), 0);
    const QString err = run.stderrText();
    EXPECT_FALSE(err.contains("AddressSanitizer")) << err.toStdString();
    EXPECT_FALSE(err.contains("runtime error")) << err.toStdString();
    printOnFailure(run);
}

INSTANTIATE_TEST_SUITE_P(Clients, RestartWithAClientGoingOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "AllAtOnce" : "EachAfterItsReply");
                         });

// The signal and what the client sends once the close has begun.
struct HeldCase {
    const char* what;
    int signal;
    bool stream;  // SET RF ON again and again until the program has ended, else once
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.what; }

class CloseHeldByAClient : public ::testing::TestWithParam<HeldCase> {};

// A client's run on the analyzer screen; the signal; the client switches RF on again once the
// close's first HPA-off frame has gone out (once, or as a stream). The program ends within the
// 15 s the close has, with exit code 0, KTRN.CFG saved, no HPA-on frame after the signal and both
// HPAs off at the end.
TEST_P(CloseHeldByAClient, EndsWithinTheCloseBoundWithBothHpasOff)
{
    ASSERT_TRUE(programsBuilt());
    const HeldCase& c = GetParam();
    RfOnRun r;
    ASSERT_TRUE(r.start(true));
    ProgramRun& run = *r.run;
    QFile::remove(r.dir.filePath("KTRN.CFG"));  // what is there after the close is the save
    const std::size_t before = run.frames().size();

    QElapsedTimer t;
    t.start();
    run.signal(c.signal);
    ASSERT_TRUE(run.waitFrame(0x02, before)) << "the close sent no HPA-off frame";
    r.client.send("SET RF ON\r\n");
    if (c.stream) {
        while (!run.pim.waitForFinished(100) && t.elapsed() < 15000)
            r.client.send("SET RF ON\r\n");
    }
    const bool ended = run.pim.state() == QProcess::NotRunning ||
                       run.pim.waitForFinished(std::max<int>(15000 - int(t.elapsed()), 1));
    EXPECT_TRUE(ended) << "the close was held open";
    EXPECT_LE(t.elapsed(), 15000);
    if (run.pim.state() != QProcess::NotRunning) {
        run.signal(SIGKILL);
        run.pim.waitForFinished(3000);
    }
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(hpaOnFrom(run, before), 0) << "an amplifier went on after the signal";
    EXPECT_EQ(lastHpaOff(run, before), kAllHpaOff);
    EXPECT_EQ(statusLine(r.dir.filePath("KTRN.CFG")), "Status : 3");
    printOnFailure(run);
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseHeldByAClient,
                         ::testing::Values(HeldCase{"TermOnce", SIGTERM, false},
                                           HeldCase{"TermStream", SIGTERM, true},
                                           HeldCase{"IntOnce", SIGINT, false},
                                           HeldCase{"IntStream", SIGINT, true}),
                         [](const ::testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.what); });
