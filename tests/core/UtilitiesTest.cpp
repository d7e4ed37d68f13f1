/*
 * Runs the folder, disk, INI, wait and system-version routines against a sandbox that supplies a
 * drive C, a program folder and a clock. The tests pass paths as callers write them, often with a
 * drive letter and backslashes, then look at the result through native paths. Several routines
 * leave their results in the global G, so the fixture resets it before each of its tests. The wait
 * tests build their own sandboxes instead, because the starting time, or the choice of a real
 * clock, is part of what they check.
 */
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/util/Delay.h"
#include "core/util/DiskSpace.h"
#include "core/util/Folders.h"
#include "core/util/OsVersion.h"
#include "core/util/ReadIni.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct UtilitiesTest : ::testing::Test {
    // G outlives a single test, so without this reset a path, disk count or folder name left by an
    // earlier test could satisfy or spoil the checks of the next. The sandbox is a member and
    // therefore already exists when this runs.
    void SetUp() override { G = {}; }
    testsupport::Sandbox box;

    // Gives the native path of something on the sandbox's drive C. Checks use it so that they do
    // not depend on the drive-letter translation they are testing.
    QString inC(const QString& rel) const { return box.driveC() + "/" + rel; }
    static bool isDir(const QString& p) { return QFileInfo(p).isDir(); }
    static void touch(const QString& p) { testsupport::writeAll(p, "x"); }
};

// ---- paths and folders ----

TEST_F(UtilitiesTest, MakePathCreatesEveryMissingLevel)
{
    QDir(box.driveC()).mkpath("PIM/Report");
    // A plain file where a folder would have to be: it makes the call fail both as the last piece
    // of a path and as a middle one.
    touch(inC("afile"));
    struct Case {
        QString path;           // as a caller writes it
        bool expected;
        QString mustExist;      // below drive C, after the call ("" = nothing to check)
    };
    const QString c = box.driveC();
    // The rows share one drive and run in order, so a folder made by one row is still there for
    // the next. Each row that expects a new folder therefore names a different one.
    const Case cases[] = {
        {"C:\\PIM\\Report", true, "PIM/Report"},                 // existing
        {"C:\\PIM\\Report\\", true, "PIM/Report"},               // existing, trailing backslash
        {"C:\\PIM\\Log\\2026\\March", true, "PIM/Log/2026/March"},  // first exists, three new
        {"C:\\Distance\\", true, "Distance"},                     // trailing backslash
        {c + "/history/CAR1/SITE1/", true, "history/CAR1/SITE1"},   // native, trailing slash
        {c + "\\mixed/sep\\path", true, "mixed/sep/path"},        // both separators
        {c + "//double//sep", true, "double/sep"},                // empty pieces
        {"c:/lower", true, "lower"},                              // drive letter in lower case
        {"C:\\afile\\sub", false, ""},                            // a file in the way
        {"C:\\afile", false, ""},                                 // the path is a file
        {"D:\\PIM", false, ""},                                   // no such drive
        {"", false, ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Make_Path(k.path), k.expected) << k.path.toStdString();
        if (!k.mustExist.isEmpty()) {
            EXPECT_TRUE(isDir(inC(k.mustExist))) << k.path.toStdString();
        }
    }
    // The failed call must also leave nothing behind below the file.
    EXPECT_FALSE(QFileInfo::exists(inC("afile/sub")));
}

TEST_F(UtilitiesTest, MakePathOnAnExistingFolderCreatesNothing)
{
    QDir(box.driveC()).mkpath("keep");
    // Compares the whole listing of the drive, so a stray folder made from a misread path would
    // show up as well. The listing does not look inside "keep", which is why that folder is
    // checked separately.
    const QStringList before = QDir(box.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(Make_Path("C:\\keep"));
    EXPECT_EQ(QDir(box.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(inC("keep")).isEmpty());
}

TEST_F(UtilitiesTest, MakePathReportsAFolderItMayNotCreate)
{
    // Permission bits do not hold back the superuser, so the refusal this test waits for would not
    // happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may create folders anywhere";
    QDir(box.driveC()).mkpath("locked");
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it. The failure thus comes at the first missing level, "sub".
    QFile::setPermissions(inC("locked"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(Make_Path("C:\\locked\\sub\\deeper"));
    QFile::setPermissions(inC("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(UtilitiesTest, PathExistsByKind)
{
    QDir(box.driveC()).mkpath("dir");
    touch(inC("dir/file.txt"));
    struct Case {
        QString path;
        unsigned char kind;
        bool expected;
    };
    // Kind 0 accepts a file, 1 a folder and 2 a drive; the same "C:\\dir" is false, true and, for
    // the unknown kind 3, false again. A drive may be given as a bare letter in either case, with
    // a colon, or with a colon and backslash.
    const Case cases[] = {
        {"C:\\dir\\file.txt", 0, true},  {"C:\\dir", 0, false},   {"C:\\dir\\none.txt", 0, false},
        {"C:\\dir", 1, true},            {"C:\\dir\\", 1, true},  {inC("dir"), 1, true},
        {"C:\\dir\\file.txt", 1, false}, {"C:\\nodir", 1, false}, {"D:\\dir", 1, false},
        {"C:", 2, true},                 {"C:\\", 2, true},       {"c", 2, true},
        {"D:", 2, false},                {"", 2, false},          {"", 1, false},
        {"C:\\dir", 3, false},           {"C:\\dir\\file.txt", 3, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Path_Exists(k.path, k.kind), k.expected)
            << k.path.toStdString() << " kind " << int(k.kind);
}

TEST_F(UtilitiesTest, DeleteFolderRemovesEverythingInsideAndIgnoresFailures)
{
    QDir(box.driveC()).mkpath("history/CAR1/SITE1/deep");
    touch(inC("history/CAR1/file.info"));
    touch(inC("history/CAR1/SITE1/deep/log.log"));
    QFile::setPermissions(inC("history/CAR1/file.info"), QFile::ReadOwner);
    // Removing a file needs write permission on the folder that holds it, not on the file. For an
    // ordinary user log.log can go only once "deep" has been made writable again, so the delete
    // has to change permissions on its way down.
    QFile::setPermissions(inC("history/CAR1/SITE1/deep"), QFile::ReadOwner | QFile::ExeOwner);

    Delete_Folder("C:\\history\\CAR1\\");  // backslashes and a trailing separator
    EXPECT_FALSE(QFileInfo::exists(inC("history/CAR1")));
    // Only the named folder goes; its parent stays even though it is now empty.
    EXPECT_TRUE(isDir(inC("history")));

    // Missing folders, files and other drives: nothing happens, nothing is reported.
    touch(inC("history/plain.txt"));
    Delete_Folder("C:\\history\\CAR1");
    Delete_Folder("C:\\history\\plain.txt");
    Delete_Folder("D:\\history");
    Delete_Folder("");
    EXPECT_TRUE(QFileInfo::exists(inC("history/plain.txt")));
}

TEST_F(UtilitiesTest, DeleteFolderKeepsWhatALinkPointsToAndTheProgramFolder)
{
    QDir(box.driveC()).mkpath("target");
    touch(inC("target/keep.txt"));
    QDir(box.driveC()).mkpath("gone");
    // A symbolic link to a folder looks like a folder when followed. A recursive delete that went
    // through it would empty "target", so the link itself has to be removed instead.
    QFile::link(inC("target"), inC("gone/link"));
    Delete_Folder(inC("gone"));
    EXPECT_FALSE(QFileInfo::exists(inC("gone")));
    EXPECT_TRUE(QFileInfo::exists(inC("target/keep.txt")));

    // A folder that holds the program folder is never deleted.
    const QString parent = QFileInfo(box.programDir()).absolutePath();
    Delete_Folder(parent);
    // The program folder counts as holding itself, so naming it directly is refused just like
    // naming its parent.
    Delete_Folder(box.programDir());
    EXPECT_TRUE(isDir(box.programDir()));
    EXPECT_TRUE(isDir(box.driveC()));
}

// ---- disk space ----

TEST_F(UtilitiesTest, DiskSpaceIsKeptIn64BitKilobytes)
{
    const QStorageInfo volume(box.driveC());
    ASSERT_TRUE(volume.isValid());
    Get_Disk_Space();
    // Each count is the byte count to the nearest KB, not cut at 32 bits.
    EXPECT_LE(std::llabs(G.Disk_Total_KB * 1024 - volume.bytesTotal()), 512);
    // Free space can change between the two readings as other programs write, so 64 MB of drift is
    // allowed. The total does not move and is held to half a KB.
    EXPECT_NEAR(double(G.Disk_Free_KB), volume.bytesAvailable() / 1024.0, 64.0 * 1024);
    EXPECT_LE(G.Disk_Free_KB, G.Disk_Total_KB);
    EXPECT_GT(G.Disk_Total_KB, 0);
    // 4 << 30 bytes and 4 << 20 KB are the same 4 GiB. The check runs only on volumes large enough
    // for a 32-bit byte count to have overflowed.
    if (volume.bytesTotal() > (qint64(4) << 30)) {
        EXPECT_GT(G.Disk_Total_KB, qint64(4) << 20);
    }
    // 2 TiB is 2^31 KB, one more than INT32_MAX, so from here on even a KB count no longer fits a
    // signed 32-bit integer.
    if (volume.bytesTotal() > (qint64(2) << 40)) {
        EXPECT_GT(G.Disk_Total_KB, qint64(INT32_MAX));
    }
}

TEST_F(UtilitiesTest, DiskSpaceOfAMissingVolumeIsZero)
{
    // Starting from 7 proves that the call writes the zeros; after the fixture's reset they would
    // be there anyway.
    G.Disk_Total_KB = 7;
    G.Disk_Free_KB = 7;
    paths::setDriveC(box.driveC() + "/no/such/volume");
    Get_Disk_Space();
    EXPECT_EQ(G.Disk_Total_KB, 0);
    EXPECT_EQ(G.Disk_Free_KB, 0);
}

// ---- INI values ----

TEST_F(UtilitiesTest, ReadIniValuesAndDefaults)
{
    // The lines end in CR LF, and the expected values below carry no trailing carriage return.
    testsupport::writeAll(box.driveC() + "/conf.ini",
                          "[Main]\r\nLast Path=D:\\Export\r\nEmpty=\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n");
    struct Case {
        QString section, key, def, file, expected;
    };
    const Case cases[] = {
        {"Main", "Last Path", "C:\\", "C:\\conf.ini", "D:\\Export"},
        {"main", "LAST PATH", "C:\\", "C:\\conf.ini", "D:\\Export"},   // names ignore case
        {"Main", "Empty", "dflt", "C:\\conf.ini", ""},                 // present but empty
        {"Main", "Missing", "C:\\", "C:\\conf.ini", "C:\\"},           // missing key
        {"Other", "Last Path", "x", "C:\\conf.ini", "x"},               // missing section
        {"Main", "Last Path", "C:\\", "C:\\none.ini", "C:\\"},          // missing file
        {"Main", "Missing", "dflt   ", "C:\\conf.ini", "dflt"},         // default's blanks dropped
        {"Main", "Missing", "", "C:\\conf.ini", ""},
        {"Main", "Last Path", "C:\\", "D:\\conf.ini", "C:\\"},          // no such drive
        {"Ports", "COM1", "", box.driveC() + "/conf.ini", "/dev/ttyUSB0"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Read_Ini(k.section, k.key, k.def, k.file), k.expected)
            << k.section.toStdString() << "/" << k.key.toStdString() << " in " << k.file.toStdString();
}

TEST_F(UtilitiesTest, ReadIniWithoutAFileReadsTheProgramsOwnIniAndKeepsItsPath)
{
    // The INI file takes its name from the running executable without its last suffix, here the
    // test program itself, but its folder from the sandbox.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString own = box.programDir() + "/" + name + ".ini";
    testsupport::writeAll(own, "[Main]\r\nLast Path=C:\\Data\r\n");
    EXPECT_EQ(Read_Ini("Main", "Last Path", "C:\\"), "C:\\Data");
    EXPECT_EQ(Read_Ini("Main", "Missing", "dflt"), "dflt");
    EXPECT_EQ(G.Ini_Path, own);

    // Built once: a later change of the program folder does not move it.
    paths::setProgramDir(box.driveC());
    // An empty file name means the same as leaving the argument out. A path rebuilt under drive C
    // would miss the file written above and return the default "C:\\".
    EXPECT_EQ(Read_Ini("Main", "Last Path", "C:\\", ""), "C:\\Data");
}

TEST_F(UtilitiesTest, ReadIniCutsALongValueAtTheBuffer)
{
    const QByteArray longValue(3000, 'v');
    testsupport::writeAll(box.file("long.ini"), "[Main]\r\nKey=" + longValue + "\r\n");
    // The value of 3000 characters comes back shortened to 2047, without an error and without
    // falling back to the default.
    EXPECT_EQ(Read_Ini("Main", "Key", "", box.file("long.ini")).size(), 2047);
}

// ---- folder dialog ----

// ---- waits ----

TEST(UtilitiesDelay, WaitsAcrossMidnightEndOnTime)
{
    struct Case {
        bool seconds;
        float amount;
        qint64 minMs, maxMs;
    };
    // Delay_Sec has to pass its time and Delay_ms only to reach it, hence 301 against 300 for the
    // same length. The clock counts whole milliseconds, so half a millisecond becomes 1.
    const Case cases[] = {
        {true, 0.3f, 301, 302},    // more than 0.3 s
        {false, 300.f, 300, 300},  // at least 300 ms
        {true, 1.5f, 1501, 1502},
        {false, 0.5f, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.seconds ? "Delay_Sec " : "Delay_ms ") << k.amount);
        // Each case starts 100 ms before midnight. A wait measured by the time of day would see it
        // fall back to zero and miss its end.
        testsupport::Sandbox box(true, QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59, 900)));
        const qint64 t0 = clk::elapsedMs();
        if (k.seconds)
            Delay_Sec(k.amount);
        else
            Delay_ms(k.amount);
        const qint64 took = clk::elapsedMs() - t0;
        EXPECT_GE(took, k.minMs) << k.amount;
        EXPECT_LE(took, k.maxMs) << k.amount;
        if (took > 100) {  // this wait crossed midnight: the clock reads just after it
            EXPECT_EQ(clk::Now().date(), QDate(2026, 3, 15));
            // Traced for 301 ms: 100 ms use up the old day, so the time of day must read about
            // 0.201 s.
            EXPECT_NEAR(clk::Timer(), (took - 100) / 1000.0, 0.0015);
        }
    }
}

TEST(UtilitiesDelay, WaitsRunEventsAndTimersAndMayBeReentered)
{
    testsupport::Sandbox box;
    // A zero wait still runs the events already queued, once.
    int queued = 0;
    // A queued call runs only when events are processed, so the counter shows whether the zero
    // wait made a pass at all.
    QMetaObject::invokeMethod(qApp, [&] { ++queued; }, Qt::QueuedConnection);
    Delay_Sec(0);
    EXPECT_EQ(queued, 1);
    QMetaObject::invokeMethod(qApp, [&] { ++queued; }, Qt::QueuedConnection);
    Delay_ms(0);
    EXPECT_EQ(queued, 2);

    // A timer that waits inside its handler: the outer wait still ends after its own time.
    PTimer timer;
    timer.setInterval(100);
    int ticks = 0;
    timer.onTimer = [&] {
        ++ticks;
        // The count is raised before the wait, so a tick delivered during it could not start
        // another one. The inner wait begins at about 200 ms and ends near 451 ms, still within
        // the outer wait.
        if (ticks == 2)
            Delay_Sec(0.25f);
    };
    timer.setEnabled(true);
    const qint64 t0 = clk::elapsedMs();
    Delay_Sec(0.5f);
    const qint64 took = clk::elapsedMs() - t0;
    timer.setEnabled(false);
    EXPECT_GE(took, 501);
    EXPECT_LE(took, 502);
    // Undisturbed, a 100 ms timer would tick five times in 501 ms. The wait inside the second tick
    // costs one of them.
    EXPECT_EQ(ticks, 4);
}

// The time a wait's events take is part of the wait: a handler that runs long in its first pass
// (the first paint of a screen) does not lengthen it.
TEST(UtilitiesDelay, TimeTakenByItsEventsCountsAsWaited)
{
    testsupport::Sandbox box;
    for (const bool seconds : {true, false}) {
        // This handler runs in the first event pass of the wait below and uses 120 ms of it. If
        // the wait counted only its own pauses, it would end near 420 ms instead of 300.
        QMetaObject::invokeMethod(qApp, [] { Delay_ms(120); }, Qt::QueuedConnection);
        const qint64 t0 = clk::elapsedMs();
        if (seconds)
            Delay_Sec(0.3f);
        else
            Delay_ms(300);
        const qint64 took = clk::elapsedMs() - t0;
        EXPECT_GE(took, 300) << seconds;
        EXPECT_LE(took, 302) << seconds;
    }
}

TEST(UtilitiesDelay, OnTheRealClockAPauseSleepsBetweenItsEvents)
{
    testsupport::Sandbox box(false);
    PTimer timer;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(100);
    // Counts wake-ups over both pauses, about 600 ms in all. Polling every millisecond would give
    // some 600, while the timer accounts for about six, so the limit of 60 tells them apart with
    // room to spare.
    testsupport::WakeCounter counter;
    const qint64 t0 = clk::elapsedMs();
    Delay_Sec(0.3f);
    Delay_ms(300);
    timer.setEnabled(false);
    // No upper limit is set, since on the real clock a busy machine may wake the program late.
    EXPECT_GT(clk::elapsedMs() - t0, 600);
    EXPECT_GE(ticks, 1);  // the timer ran inside the pauses
    // A wake-up per timer tick and per pause end, not one per millisecond.
    EXPECT_LT(counter.wakes, 60);
}

// ---- system version ----

TEST_F(UtilitiesTest, DocumentsFolderNameByWindowsVersion)
{
    // 5.2 lies between the two versions that give "My Documents" yet gives "Documents", so the
    // choice cannot be a simple range. An empty version falls to "Documents" too.
    const std::pair<QString, QString> cases[] = {
        {"5.1", "My Documents"}, {"5.3", "My Documents"}, {"5.2", "Documents"},
        {"6.1", "Documents"},    {"10.0", "Documents"},   {"", "Documents"},
    };
    for (const auto& [version, folder] : cases) {
        Get_OS_Name(version);
        EXPECT_EQ(G.Doc_Folder, folder) << version.toStdString();
    }
    const QString v = Get_OS_Version();
    // Only the shape is checked: three numbers joined by dots, with nothing before or after them.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(G.Doc_Folder, "Documents");
}

} // namespace
