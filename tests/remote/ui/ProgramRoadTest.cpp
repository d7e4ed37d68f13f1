// The real program against the simulated unit, driven as a remote client over a real socket:
// a port name that is no device, the program's own stale temporary files, the log file of a run
// at the program's end, captures asked by a client that leaves, GET PNG with a link planted at
// temp.png, a connection that presses nothing on the screens, and the remote port, which stays
// the program's while a client is connected.
#include "ProgramProcess.h"
#include "core/util/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// The pid written in the program folder's lock once a copy holds it.
qint64 lockHolder(const QString& programDir)
{
    QFile f(SingleInstance::lockPathFor(programDir));
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
}

} // namespace

// A NUL after the device name: the port is refused as one that does not open (the start-up's
// failed-port message, which waits for its answer), the program lives on and a signal closes it.
TEST(ProgramRoad, NulAfterThePortNameIsAPortThatDoesNotOpen)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    const QString pty = run.startUnit();
    ASSERT_FALSE(pty.isEmpty());
    run.writeIni(pty.toLatin1() + QByteArray(1, '\0'));
    const QByteArray config = testsupport::readAll(run.file("KTRN.CFG"));
    ASSERT_TRUE(run.startProgram(run.pim));
    ASSERT_TRUE(waitUntil([&] { return lockHolder(run.dir.path()) == run.pim.processId(); }));
    // The signal is taken from the event loop: from the message's own loop once the port failed.
    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(15000)) << "the program did not take the signal";
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(run.unitFrames(), 0) << "nothing reached the unit through the refused name";
    EXPECT_EQ(testsupport::readAll(run.file("KTRN.CFG")), config);
}

// What a kill during a save leaves: the next start removes the program's own temporary files,
// in its own folders only; a second start, refused while the first runs, removes nothing.
TEST(ProgramRoad, StaleTemporariesOfAKilledSaveGoAtTheNextStart)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    const QString captures = run.documents("PIM/Screen Capture");
    QDir().mkpath(captures);
    QDir().mkpath(run.file("keep"));
    const QString outside = run.file("keep/precious.txt");
    testsupport::writeAll(outside, "keep me");
    const QStringList stale = {run.file("KTRN.CFG.aB3xY9"), run.file(".capture-Qw12Er"),
                               captures + "/.capture-Zx98Cv", run.file(".logrows-Lg34Rw")};
    for (const QString& f : stale)
        testsupport::writeAll(f, "half a save");
    const QString link = run.file(".capture-Lk45Mn");
    ASSERT_TRUE(QFile::link(outside, link));
    const QStringList others = {run.file("KTRN.CFG.old"),           run.file("KTRN.CFG.aB3xY9z"),
                                run.file("notes.capture-Qw12Er"),   run.file("keep/.capture-Qw12Er"),
                                run.documents(".capture-Qw12Er"),   captures + "/SITE.bmp",
                                run.file(".logrows-Lg34Rwx"),       run.file("keep/.logrows-Lg34Rw")};
    for (const QString& f : others)
        testsupport::writeAll(f, "not the program's");

    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect()) << "the start-up did not end";
    for (const QString& f : stale)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testsupport::readAll(outside), "keep me");
    for (const QString& f : others)
        EXPECT_EQ(testsupport::readAll(f), "not the program's") << f.toStdString();

    // A second copy ends at once and leaves the running copy's files alone.
    const QString fresh = run.file("KTRN.CFG.Fr35hh");
    testsupport::writeAll(fresh, "being written");
    QProcess second;
    ASSERT_TRUE(run.startProgram(second));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(testsupport::readAll(fresh), "being written");
}

// A run's log rows lie in a file in the program folder once the first block is full; the file
// goes with the run's rows at the program's end (here its close on SIGTERM).
TEST(ProgramRoad, TheLogFileOfARunGoesAtTheProgramsEnd)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    for (const char* line : {"SET F1 2110", "SET SCREEN 1"})
        ASSERT_EQ(run.query(line), "1") << line;
    ASSERT_EQ(run.query("SET RF ON"), "1");
    const QDir folder(run.dir.path());
    auto rowFiles = [&] { return folder.entryList({".logrows-*"}, QDir::Files | QDir::Hidden); };
    // (The unit's frame log is read on meanwhile, so that it never waits on a full pipe.)
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return run.unitFrames() > 0 && !rowFiles().isEmpty();
    }, 120000)) << "no block of rows was written";
    EXPECT_EQ(run.query("SET RF OFF"), "1");
    EXPECT_EQ(rowFiles().size(), 1);
    run.client.reset();
    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(30000));
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_TRUE(rowFiles().isEmpty()) << rowFiles().join(" ").toStdString();
}

// A client asks for a capture and leaves before it is taken: the capture is dropped (no local
// save dialog), and the next client's captures are written and sent.
TEST(ProgramRoad, ACaptureWhoseClientLeftIsDroppedAndTheNextClientsWork)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    EXPECT_EQ(run.query("SET CAPTURE LOST"), "1");
    run.client->abort();

    ASSERT_TRUE(run.connect()) << "the program listens again";
    EXPECT_EQ(run.query("SET CAPTURE NEXT"), "1");
    const QString next = run.documents("PIM/Screen Capture/NEXT.bmp");
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(next); }, 10000));
    EXPECT_FALSE(QImage(next, "BMP").isNull());
    run.client->write("GET PNG\r\n");
    const QByteArray png = run.transfer();
    EXPECT_TRUE(png.startsWith("\x89PNG")) << "no picture came";
    EXPECT_EQ(run.query("GET RF"), "0");
}

// GET PNG with a link planted at temp.png: the link is replaced, its target is never written.
TEST(ProgramRoad, GetPngReplacesALinkAtTempPngNeverItsTarget)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    QDir().mkpath(run.file("keep"));
    const QString outside = run.file("keep/precious.txt");
    testsupport::writeAll(outside, "keep me");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    ASSERT_TRUE(QFile::link(outside, run.file("temp.png")));
    run.client->write("GET PNG\r\n");
    const QByteArray png = run.transfer();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(testsupport::readAll(outside), "keep me");
    // Both scratch files go once the picture is sent.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo(run.file("temp.png")).isSymLink() &&
                                       !QFileInfo::exists(run.file("temp.png")) &&
                                       !QFileInfo::exists(run.file("temp.bmp")); }, 10000));
}

// A connection presses no control: no local question opens, so the message of a refused SET RF
// ON waits for the client's GET MSG, once.
TEST(ProgramRoad, AConnectionPressesNothingAndTheRefusalWaitsForGetMsg)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    // An offset that takes the carriers over the 50 dBm the unit gives: RF on is refused.
    QByteArray config = testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg");
    ASSERT_TRUE(config.contains("Current Carrier Offset :  .5 "));
    config.replace("Current Carrier Offset :  .5 ", "Current Carrier Offset :  20 ");
    run.config(config);
    run.unitSettings = {"--band", "0"};  // the file's band: the start keeps its carriers and offset
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    EXPECT_EQ(run.query("GET MSG"), "0");
    EXPECT_EQ(run.query("SET RF ON"), "0");
    EXPECT_EQ(run.query("GET RF"), "0");
    QByteArray msg = run.query("GET MSG");
    // The message holds a line break of its own.
    if (msg.startsWith("INPUT OFFSET"))
        msg += "\r\n" + run.replyLine();
    EXPECT_EQ(msg, "INPUT OFFSET Value exceeds Output Power Range (50dBm) \r\n"
                   "(Keep : Output Power Level + OFFSET < 50dB)");
    EXPECT_EQ(run.query("GET MSG"), "0");
}

// A remote-control port that another program holds (here the test): standard error says once
// that remote control is off, with the port, the INI key that chooses it and the system's
// reason; the rest of the program runs on (the main field screen polls the unit) and closes on a
// signal as always.
TEST(ProgramRoad, ARemotePortHeldElsewhereIsNamedOnStandardErrorAndTheProgramRunsOn)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, run.port));
    ASSERT_TRUE(run.start());
    const QByteArray line = "PIM: Remote control is off: port " + QByteArray::number(run.port) +
                            " ([Remote] Port in " + run.file("PIM.ini").toLocal8Bit() +
                            ") could not be opened: The bound address is already in use\n";
    QByteArray err;
    auto readErr = [&] {
        run.pim.waitForReadyRead(50);
        err += run.pim.readAllStandardError();
    };
    EXPECT_TRUE(waitUntil([&] { readErr(); return err.contains(line); }, 60000)) << err.toStdString();
    const int frames = run.unitFrames();
    EXPECT_TRUE(waitUntil([&] { readErr(); return run.unitFrames() >= frames + 3; }, 60000))
        << "the program stopped talking to the unit";
    EXPECT_EQ(run.pim.state(), QProcess::Running);
    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(30000));
    EXPECT_EQ(run.pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.pim.exitCode(), 0);
    err += run.pim.readAllStandardError();
    EXPECT_EQ(err.count(line), 1) << err.toStdString();
}

// While a client is connected the port stays the program's: a second client is closed at once
// without a greeting, and no other program can bind the port. The client leaves with RF on and
// the next one, connecting right after, is greeted and finds RF off.
TEST(ProgramRoad, TheRemotePortStaysTheProgramsWhileAClientIsConnected)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connect());
    ASSERT_EQ(run.query("SET RF ON"), "1");

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, run.port);
    ASSERT_TRUE(second.waitForConnected(10000)) << second.errorString().toStdString();
    // Closed by the program, not left to wait.
    EXPECT_TRUE(second.waitForDisconnected(30000)) << second.errorString().toStdString();
    EXPECT_EQ(second.readAll(), "") << "no greeting";
    EXPECT_EQ(run.query("GET RF"), "1") << "the first client is still served";

    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::Any, run.port)) << "another program took the port";

    run.client->abort();
    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, run.port);
    ASSERT_TRUE(next.waitForConnected(10000)) << next.errorString().toStdString();
    QByteArray greeting;
    while (greeting.count('\n') < 2 && next.waitForReadyRead(30000))
        greeting += next.readAll();
    EXPECT_EQ(greeting, "Connection Complete.\r\nWelcome DOV Irederev.\r\n");
    next.write("GET RF\r\n");
    QByteArray rf;
    while (!rf.endsWith("\r\n") && next.waitForReadyRead(10000))
        rf += next.readAll();
    EXPECT_EQ(rf, "0\r\n") << "the left client's run ended";
}
