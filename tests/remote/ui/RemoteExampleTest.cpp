// The README's example remote-control client (docs/remote_example.py, shown in the README
// letter for letter) against the real program on the simulated unit: it reads the greeting,
// sets F1, switches RF on, reads the PIM value and switches RF off, every reply on its line.
#include "ProgramProcess.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kExample = QStringLiteral(PIM_TESTS_DIR "/../docs/remote_example.py");
const QString kReadme = QStringLiteral(PIM_TESTS_DIR "/../README.md");

} // namespace

TEST(RemoteExample, TheReadmeShowsTheExampleAsItIs)
{
    const QString example = QString::fromUtf8(testsupport::readAll(kExample));
    ASSERT_FALSE(example.isEmpty());
    QString shown;
    for (const QString& line : example.split('\n'))
        shown += line.isEmpty() ? QStringLiteral("\n") : QStringLiteral("    ") + line + '\n';
    shown.chop(1);  // the file's last line break
    EXPECT_TRUE(QString::fromUtf8(testsupport::readAll(kReadme)).contains(shown))
        << "the README's copy of docs/remote_example.py differs from the file";
}

TEST(RemoteExample, TheExampleClientDrivesARun)
{
    ASSERT_TRUE(ProgramProcess::built());
    ProgramProcess run;
    ASSERT_TRUE(run.start());
    // The start-up is over once the main field screen polls the unit's RSSI.
    ASSERT_TRUE(waitUntil([&] { return run.unitFrames(0x09) >= 2; }, 60000))
        << "the start-up did not end";

    QProcess client;
    client.start("/usr/bin/python3", {kExample, QString::number(run.port)});
    // (The unit's frame log is read on meanwhile, so that it never waits on a full pipe.)
    EXPECT_TRUE(waitUntil([&] { run.unitFrames(); return client.waitForFinished(50); }, 120000));
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    const QString err = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0) << err.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << out.toStdString() << err.toStdString();
    EXPECT_EQ(lines[0], "Connection Complete.");
    EXPECT_EQ(lines[1], "Welcome DOV Irederev.");
    EXPECT_EQ(lines[2], "SET F1 2110 -> 1");
    EXPECT_EQ(lines[3], "SET RF ON -> 1");
    // The level in dBc, the order of the lowest IM product in the band, its frequency in MHz.
    const QRegularExpression pim("^GET PIM -> -\\d+(\\.\\d+)?,[3579],\\d+(\\.\\d+)?$");
    EXPECT_TRUE(pim.match(lines[4]).hasMatch())
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], "SET RF OFF -> 1");

    // The client has gone; the program listens again, with RF off.
    ASSERT_TRUE(run.connect());
    EXPECT_EQ(run.query("GET RF"), "0");
}
