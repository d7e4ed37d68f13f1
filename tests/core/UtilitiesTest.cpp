#include "common/TestSupport.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QStorageInfo>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct UtilitiesTest : ::testing::Test {
    void SetUp() override { G = {}; }
    testsupport::Sandbox box;

    QString inC(const QString& rel) const { return box.driveC() + "/" + rel; }
    static bool isDir(const QString& p) { return QFileInfo(p).isDir(); }
    static void touch(const QString& p) { testsupport::writeAll(p, "x"); }
};

// ---- paths and folders ----

TEST_F(UtilitiesTest, MakePathCreatesEveryMissingLevel)
{
    QDir(box.driveC()).mkpath("PIM/Report");
    touch(inC("afile"));
    struct Case {
        QString path;           // as a caller writes it
        bool expected;
        QString mustExist;      // below drive C, after the call ("" = nothing to check)
    };
    const QString c = box.driveC();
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
    EXPECT_FALSE(QFileInfo::exists(inC("afile/sub")));
}

TEST_F(UtilitiesTest, MakePathOnAnExistingFolderCreatesNothing)
{
    QDir(box.driveC()).mkpath("keep");
    const QStringList before = QDir(box.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(Make_Path("C:\\keep"));
    EXPECT_EQ(QDir(box.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QDir(inC("keep")).isEmpty());
}

TEST_F(UtilitiesTest, MakePathReportsAFolderItMayNotCreate)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may create folders anywhere";
    QDir(box.driveC()).mkpath("locked");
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
    QFile::setPermissions(inC("history/CAR1/SITE1/deep"), QFile::ReadOwner | QFile::ExeOwner);

    Delete_Folder("C:\\history\\CAR1\\");  // backslashes and a trailing separator
    EXPECT_FALSE(QFileInfo::exists(inC("history/CAR1")));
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
    QFile::link(inC("target"), inC("gone/link"));
    Delete_Folder(inC("gone"));
    EXPECT_FALSE(QFileInfo::exists(inC("gone")));
    EXPECT_TRUE(QFileInfo::exists(inC("target/keep.txt")));

    // A folder that holds the program folder is never deleted.
    const QString parent = QFileInfo(box.programDir()).absolutePath();
    Delete_Folder(parent);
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
    EXPECT_NEAR(double(G.Disk_Free_KB), volume.bytesAvailable() / 1024.0, 64.0 * 1024);
    EXPECT_LE(G.Disk_Free_KB, G.Disk_Total_KB);
    EXPECT_GT(G.Disk_Total_KB, 0);
    if (volume.bytesTotal() > (qint64(4) << 30)) {
        EXPECT_GT(G.Disk_Total_KB, qint64(4) << 20);
    }
    if (volume.bytesTotal() > (qint64(2) << 40)) {
        EXPECT_GT(G.Disk_Total_KB, qint64(INT32_MAX));
    }
}

TEST_F(UtilitiesTest, DiskSpaceOfAMissingVolumeIsZero)
{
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
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString own = box.programDir() + "/" + name + ".ini";
    testsupport::writeAll(own, "[Main]\r\nLast Path=C:\\Data\r\n");
    EXPECT_EQ(Read_Ini("Main", "Last Path", "C:\\"), "C:\\Data");
    EXPECT_EQ(Read_Ini("Main", "Missing", "dflt"), "dflt");
    EXPECT_EQ(G.Ini_Path, own);

    // Built once: a later change of the program folder does not move it.
    paths::setProgramDir(box.driveC());
    EXPECT_EQ(Read_Ini("Main", "Last Path", "C:\\", ""), "C:\\Data");
}

TEST_F(UtilitiesTest, ReadIniCutsALongValueAtTheBuffer)
{
    const QByteArray longValue(3000, 'v');
    testsupport::writeAll(box.file("long.ini"), "[Main]\r\nKey=" + longValue + "\r\n");
    EXPECT_EQ(Read_Ini("Main", "Key", "", box.file("long.ini")).size(), 2047);
}

// ---- folder dialog ----

TEST_F(UtilitiesTest, BrowseFolderAsksThroughTheDialogGate)
{
    struct Case {
        QVariant start, root;
        QString answer, expectedStart, expected;
    };
    const QString c = box.driveC();
    const Case cases[] = {
        {QString("C:\\Data"), {}, c + "/Data", c + "/Data", c + "/Data"},
        {QString(c + "/x"), {}, "", c + "/x", ""},                           // Cancel
        {{}, 5, c + "/picked", box.documentsDir(), c + "/picked"},           // start = root
        {QString("C:\\"), 5, c, c, c},                                        // start wins
        {{}, QString("C:\\Root"), c, c + "/Root", c},
        {{}, {}, QString(c + "/cut") + QChar(0) + "junk", "", c + "/cut"},    // cut at NUL
    };
    for (const Case& k : cases) {
        box.responder.seen.clear();
        box.responder.queue(k.answer);
        EXPECT_EQ(Browse_Folder(nullptr, "Select a Folder.", k.start, k.root), k.expected);
        ASSERT_EQ(box.responder.seen.size(), 1);
        const dialogs::Request& r = box.responder.seen.front();
        EXPECT_EQ(r.kind, dialogs::Kind::Folder);
        EXPECT_EQ(r.text, "Select a Folder.");
        if (!k.expectedStart.isEmpty()) {
            EXPECT_EQ(r.startDir, k.expectedStart);
        } else {
            EXPECT_FALSE(r.startDir.isEmpty());
        }
    }
}

// ---- waits ----

TEST(UtilitiesDelay, WaitsAcrossMidnightEndOnTime)
{
    struct Case {
        bool seconds;
        float amount;
        qint64 minMs, maxMs;
    };
    const Case cases[] = {
        {true, 0.3f, 301, 302},    // more than 0.3 s
        {false, 300.f, 300, 300},  // at least 300 ms
        {true, 1.5f, 1501, 1502},
        {false, 0.5f, 1, 1},
    };
    for (const Case& k : cases) {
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
            EXPECT_NEAR(clk::Timer(), (took - 100) / 1000.0, 0.0015);
        }
    }
}

TEST(UtilitiesDelay, WaitsRunEventsAndTimersAndMayBeReentered)
{
    testsupport::Sandbox box;
    // A zero wait still runs the events already queued, once.
    int queued = 0;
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
    EXPECT_GE(ticks, 3);
}

// ---- system version ----

TEST_F(UtilitiesTest, DocumentsFolderNameByWindowsVersion)
{
    const std::pair<QString, QString> cases[] = {
        {"5.1", "My Documents"}, {"5.3", "My Documents"}, {"5.2", "Documents"},
        {"6.1", "Documents"},    {"10.0", "Documents"},   {"", "Documents"},
    };
    for (const auto& [version, folder] : cases) {
        Get_OS_Name(version);
        EXPECT_EQ(G.Doc_Folder, folder) << version.toStdString();
    }
    const QString v = Get_OS_Version();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(v).hasMatch()) << v.toStdString();
    EXPECT_EQ(G.Doc_Folder, "Documents");
}

// ---- window style ----

struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

TEST_F(UtilitiesTest, WindowSetRemovesMaximizeBoxAndSystemMenuOnce)
{
    QMainWindow frame;
    frame.show();
    winstyle::window_set(&frame);
    const Qt::WindowFlags f = frame.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(frame.isVisible());

    // Already without them: the style stays and the frame is not re-created.
    HideCounter counter;
    frame.installEventFilter(&counter);
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), f);
    EXPECT_EQ(counter.hides, 0);

    // Any non-zero value switches a box on again.
    winstyle::fActivateControlBox(&frame, -1);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    winstyle::fActivateMaximizeBox(&frame, 1);
    EXPECT_TRUE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), f);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(UtilitiesTest, WindowSetOnAPlainFrameLeavesItsStyle)
{
    QWidget frame(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const Qt::WindowFlags before = frame.windowFlags();
    winstyle::window_set(&frame);
    EXPECT_EQ(frame.windowFlags(), before);
}

// ---- synthetic keys ----

struct KeyWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    KeyWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        clk::Do_Events();
    }
};

void stroke(uint8_t vk, bool shift = false)
{
    if (shift)
        Key_Down(16);
    Key_Down(vk);
    Key_Up(vk);
    if (shift)
        Key_Up(16);
}

TEST_F(UtilitiesTest, SyntheticKeysTypeIntoTheFocusedField)
{
    KeyWindow w;
    ASSERT_EQ(QApplication::focusWidget(), w.first);
    struct Case {
        uint8_t vk;
        bool shift;
        QString typed;
    };
    const Case cases[] = {
        {65, false, "a"}, {65, true, "A"},  {90, false, "z"},  {48, false, "0"},  {57, false, "9"},
        {189, false, "-"}, {189, true, "_"}, {190, false, "."}, {32, false, " "}, {106, false, "*"},
    };
    for (const Case& k : cases) {
        w.first->clear();
        stroke(k.vk, k.shift);
        EXPECT_TRUE(w.first->text().isEmpty()) << "typed before the events ran";
        clk::Do_Events();
        EXPECT_EQ(w.first->text(), k.typed) << int(k.vk) << (k.shift ? " with Shift" : "");
    }

    // Backspace removes a character; Tab moves the focus, and later keys follow it.
    w.first->setText("ab");
    stroke(8);
    stroke(9);
    stroke(67);
    clk::Do_Events();
    EXPECT_EQ(w.first->text(), "a");
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    EXPECT_EQ(w.second->text(), "c");
}

TEST(UtilitiesKeys, ScanCodesOfTheKeypadKeys)
{
    const std::pair<uint8_t, unsigned> cases[] = {
        {16, 0x2A}, {65, 0x1E}, {81, 0x10}, {48, 0x0B}, {49, 0x02}, {189, 0x0C},
        {190, 0x34}, {32, 0x39}, {8, 0x0E},  {9, 0x0F},  {106, 0x37}, {255, 0},
    };
    for (const auto& [vk, scan] : cases)
        EXPECT_EQ(keys::scanCode(vk), scan) << int(vk);
}

// ---- parameter editor keypad ----

TEST_F(UtilitiesTest, KeypadLayoutsAndFieldColours)
{
    QWidget editor;
    auto add = [&](const QString& name) {
        auto* w = new QLineEdit(&editor);
        w->setObjectName(name);
        return w;
    };
    QList<QWidget*> digits, letters;
    for (int d = 0; d <= 9; ++d)
        digits << add(QString("Img_%1").arg(d));
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        letters << add(QString("Img_") + QChar(ch));
    QWidget* eng = add("Img_eng");
    QWidget* num = add("Img_num");
    QWidget* dot = add("Img_dot");
    keypad::setEditor(&editor);

    auto shown = [](QWidget* w) { return !w->isHidden() && w->isEnabled(); };
    auto hidden = [](QWidget* w) { return w->isHidden() && !w->isEnabled(); };
    Keypad_Digits();
    for (QWidget* w : digits)
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    for (QWidget* w : letters)
        EXPECT_TRUE(hidden(w)) << w->objectName().toStdString();
    EXPECT_TRUE(shown(eng));
    EXPECT_TRUE(hidden(num));
    EXPECT_TRUE(shown(dot));
    Keypad_Letters();
    for (QWidget* w : digits)
        EXPECT_TRUE(hidden(w)) << w->objectName().toStdString();
    for (QWidget* w : letters)
        EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(hidden(eng));
    EXPECT_TRUE(shown(num));
    EXPECT_TRUE(shown(dot));

    // Every listed field turns white; other fields keep their colour.
    const QColor amber(255, 192, 0);
    const QStringList listed = {"txtname", "txt_site_name", "txt_site", "txt_sector(0)", "txt_feed",
                                "txt_user(1)", "txt_info", "CWeditfreq(1)", "CWeditfreq(2)",
                                "CWeditpower(1)", "CWeditpower(2)", "CWeditimfreq",
                                "txt_Cable_data(0)", "txt_Cable_data(1)", "txt_Cable_data(2)",
                                "TxtOff(1)", "TxtOff(2)"};
    QList<QWidget*> fields;
    for (const QString& n : listed)
        fields << add(n);
    QWidget* other = add(keypad::controlName("txt_user", 0));
    for (QWidget* w : fields)
        keypad::setBackColor(w, amber);
    keypad::setBackColor(other, amber);
    Param_Color_Reset();
    for (QWidget* w : fields)
        EXPECT_EQ(keypad::backColor(w), QColor(Qt::white)) << w->objectName().toStdString();
    EXPECT_EQ(keypad::backColor(other), amber);
    keypad::setEditor(nullptr);
}

} // namespace
