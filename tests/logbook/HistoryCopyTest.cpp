// The history copy over a small store: site order, repeated names, the count, appending, the
// stage of each failure with the selection kept, the export path and the medium's removal.
#include "StoreFixture.h"
#include "core/state/ProgramState.h"
#include "logbook/ExportPath.h"
#include "logbook/HistoryCopy.h"
#include "platform/Paths.h"

#include <QDateTime>

namespace {

// Runs the history copy against a store in a sandbox and compares the export file, the outcome
// texts and the selection with fixed values. SetUp selects Roof, a test writes records and
// file.info lists, and copy() packs the options into a job for History_Copy. The selection lives
// in the global G, which the store setup, the copy and the checks share, so it is reset before and
// after each test. The export file is appended to, so a test that copies more than once must
// remove it or expect the earlier lines too. The ExportPath tests at the end check how a typed
// path is completed and mapped to this system.
class HistoryCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the database and the selection, so nothing left in G by another
        // test reaches this one.
        resetProgramState();
        store.database();
        StoreSetup::select("K1", "K1_R2");
    }
    void TearDown() override { resetProgramState(); }

    // The job's day is fixed to 7 March 2025, the same day as the sandbox clock, so the Today
    // option does not depend on when the tests run. Site option 2 is Specific and 3 is all sites
    // of the selected carrier; history option 1 is Today, 2 All and 3 Date.
    logbook::CopyOutcome copy(short siteOption, short histOption = 2,
                              const QString& exportText = logbook::kExportDefault)
    {
        logbook::CopyJob job;
        job.exportText = exportText;
        job.siteOption = siteOption;
        job.histOption = histOption;
        job.today = QDate(2025, 3, 7);
        job.fromText = fromText;
        job.toText = "YY/MM/DD";
        job.removeAfter = removeAfter;
        return logbook::History_Copy(job);
    }

    // Mast: a two-line record listed twice in a row, then a one-line record of another day.
    // Roof: one one-line record.
    void twoSites()
    {
        store.record("K1", "K1_M1", "Mast_A_20250307_101010.log", "m1 line 1\r\nm1 line 2\r\n");
        // record() also lists the name in file.info, while info() replaces the whole list. The
        // repeat therefore has to be written before the next record is added, or that record's
        // line would be lost.
        store.info("K1", "K1_M1", {"Mast_A_20250307_101010.log", "Mast_A_20250307_101010.log"});
        store.record("K1", "K1_M1", "Mast_A_20250306_090000.log", "m2\r\n");
        store.record("K1", "K1_R2", "Roof_B_20250307_111111.log", "r1\r\n");
    }

    // Both indexes count from 1: K1 is the first carrier and Roof its second site. The site code
    // is checked as well, so a right index into a wrong site list would still fail.
    void expectSelectionKept()
    {
        EXPECT_EQ(G.Car_Index, 1);
        EXPECT_EQ(G.Site_Index, 2);
        EXPECT_EQ(cardb::selectedSite().value(cardb::kSiteCode), "K1_R2");
    }

    bool removeAfter = false;
    // copy() reads this when it is called, so a test sets it beforehand. The placeholder text does
    // no harm under Today and All.
    QString fromText = "YY/MM/DD";
    // The box must be declared before the store: members are built in this order and destroyed in
    // reverse, and the store is built on the box.
    testsupport::Sandbox box{true, QDateTime(QDate(2025, 3, 7), QTime(12, 0))};
    StoreSetup store{box};
};

TEST_F(HistoryCopyTest, AllSitesInListOrderWithARepeatedNameCopiedOnce)
{
    twoSites();
    logbook::CopyOutcome out = copy(3);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(store.exported(), "m1 line 1\r\nm1 line 2\r\nm2\r\nr1\r\n");
    // Two lines of the repeated record, one of the other Mast record and one of Roof: 2 + 1 + 1 =
    // 4. Copying the repeat again would give 6.
    EXPECT_EQ(out.lines, 4);
    EXPECT_EQ(out.text, "4 Data Copy Complete.");
    EXPECT_EQ(out.title, "");
    expectSelectionKept();

    // A second copy appends the same records again.
    out = copy(3);
    EXPECT_EQ(store.exported(), "m1 line 1\r\nm1 line 2\r\nm2\r\nr1\r\n"
                                "m1 line 1\r\nm1 line 2\r\nm2\r\nr1\r\n");

    // Only consecutive repeats are skipped.
    store.info("K1", "K1_M1", {"Mast_A_20250307_101010.log", "Mast_A_20250306_090000.log",
                               "Mast_A_20250307_101010.log"});
    // Without this the expected text would follow the eight lines of the first two copies.
    QFile::remove(store.exportFile());
    out = copy(3);
    EXPECT_EQ(store.exported(), "m1 line 1\r\nm1 line 2\r\nm2\r\nm1 line 1\r\nm1 line 2\r\nr1\r\n");
}

TEST_F(HistoryCopyTest, SpecificTakesTheSelectedSiteAndTodayOnlyToday)
{
    twoSites();
    StoreSetup::select("K1", "K1_M1");
    // Mast lists the record of 7 March twice and the one of 6 March once. Today drops the latter
    // and the repeat is copied once, which leaves two lines.
    const logbook::CopyOutcome out = copy(2, 1);
    EXPECT_EQ(store.exported(), "m1 line 1\r\nm1 line 2\r\n");
    EXPECT_EQ(out.text, "2 Data Copy Complete.");
}

TEST_F(HistoryCopyTest, AMissingSecondFileInfoKeepsTheFirstSitesLines)
{
    store.record("K1", "K1_M1", "Mast_A_20250307_101010.log", "m1\r\n");
    QDir().mkpath(store.siteDir("K1", "K1_R2"));  // Roof's folder holds no file.info
    const logbook::CopyOutcome out = copy(3);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, "Please Change Option Value.");
    EXPECT_EQ(out.title, "Option Error!");
    // Mast comes first in the list, so its line is already exported when Roof fails, and the
    // failure does not take it back.
    EXPECT_EQ(store.exported(), "m1\r\n");
    expectSelectionKept();
}

TEST_F(HistoryCopyTest, FailuresByStage)
{
    twoSites();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        short siteOption;
        short histOption;
        QString exportText;
        QString title;
        // Tells how far the copy got: false when it fails before the default export file is
        // created, true when it fails later, even if no line was written.
        bool exportCreated;
    };
    const QString optionError = "Option Error!";
    const QString driveError = "Disk Driver Error!";
    const Case cases[] = {
        {"no carrier selected", [] { StoreSetup::select("none"); }, 3, 2, logbook::kExportDefault,
         optionError, false},
        {"no site under Specific", [] { StoreSetup::select("K1"); }, 2, 2, logbook::kExportDefault,
         optionError, true},
        {"a Date text with \"-\"", [this] { fromText = "25-03-07"; }, 3, 3, logbook::kExportDefault, optionError, true},
        {"a drive with no medium", [] {}, 3, 2, "F:\\Site Info\\PIM_Site_all.log", driveError, false},
        {"a record listed but missing",
         [this] { QFile::remove(store.siteDir("K1", "K1_R2") + "/Roof_B_20250307_111111.log"); }, 3,
         2, logbook::kExportDefault, optionError, true},
    };
    // twoSites() ran once, before the loop, so the record that the last case deletes is not
    // written again; a case added after it would find that record gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProgramState();
        store.database();
        StoreSetup::select("K1", "K1_R2");
        // Put back before arrange() runs, or the "-" text of one case would make the later ones
        // fail for the wrong reason.
        fromText = "YY/MM/DD";
        QFile::remove(store.exportFile());
        c.arrange();
        // Read after arrange(), because some cases change the selection; the copy has to keep what
        // it found, not what SetUp chose.
        const short carSelected = G.Car_Index;
        const short siteSelected = G.Site_Index;
        const logbook::CopyOutcome out = copy(c.siteOption, c.histOption, c.exportText);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.title, c.title);
        EXPECT_EQ(out.text, c.title == driveError ? "Can not Open The Disk Drive."
                                                  : "Please Change Option Value.");
        EXPECT_EQ(QFileInfo::exists(store.exportFile()), c.exportCreated);
        EXPECT_EQ(G.Car_Index, carSelected);
        EXPECT_EQ(G.Site_Index, siteSelected);
    }
}

TEST_F(HistoryCopyTest, RowsMarkedDelAreSkipped)
{
    twoSites();
    // The mark replaces the first column of the row in memory, where a database row carries its
    // kind.
    for (QStringList& row : G.Site_List)
        if (row.value(cardb::kSiteCode) == "K1_M1")
            row[0] = "del";
    QDir(store.siteDir("K1", "K1_M1")).removeRecursively();  // gone with its record
    const logbook::CopyOutcome out = copy(3);
    // Mast's folder is gone, so a copy that still visited it would end in an option error, as a
    // missing file.info does. Success shows that the row was passed over.
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(store.exported(), "r1\r\n");
}

TEST_F(HistoryCopyTest, NamesThatLeaveTheSiteFolderAreNeverOpened)
{
    // A record file beside the site folder, named from file.info through "..".
    testsupport::writeAll(store.siteDir("K1", "K1_R2") + "/../secret_20250307_101010.log", "secret\r\n");
    // Both separators are tried, and the two folder names alone. The copy runs under All, which
    // takes every line whatever its date, so it is not the date range that keeps the file closed.
    for (const QString& planted : {QString("../secret_20250307_101010.log"), QString("..\\secret_20250307_101010.log"),
                                   QString(".."), QString(".")}) {
        SCOPED_TRACE(planted.toStdString());
        QFile::remove(store.exportFile());
        store.info("K1", "K1_R2", {planted});
        const logbook::CopyOutcome out = copy(2);
        EXPECT_EQ(out.title, "Option Error!");
        EXPECT_FALSE(store.exported().contains("secret"));
    }
}

TEST_F(HistoryCopyTest, ADamagedFileInfoIsAnOptionErrorOrASkip)
{
    twoSites();
    // Bytes of every kind and no final line end, no line in Today's range but one.
    QByteArray bytes = "x\r\n\r\n..\r\nab\0cd\n";
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += char(b);
    // The good line comes last and has no line end, so the Today copy also shows that an
    // unfinished last line is read.
    bytes += "\r\nRoof_B_20250307_111111.log";
    testsupport::writeAll(store.siteDir("K1", "K1_R2") + "/file.info", bytes);
    // Today takes only the good line.
    logbook::CopyOutcome out = copy(2, 1);
    EXPECT_EQ(out.text, "1 Data Copy Complete.");
    EXPECT_EQ(store.exported(), "r1\r\n");
    // All takes the others too, which name no record: the option stage, the lines before stay.
    out = copy(2, 2);
    EXPECT_EQ(out.title, "Option Error!");
    // This r1 line was left by the Today copy. The second copy stops at "x", before it reaches the
    // good line, and does not clear the file.
    EXPECT_EQ(store.exported(), "r1\r\n");
}

TEST_F(HistoryCopyTest, ACarrierWithoutSitesCopiesNothing)
{
    store.database("car\tEmpty\t 2110\t 43\t 2140\t 43\t 2080\tTrue\tE1\t0\r\n");
    StoreSetup::select("E1");
    // An empty site list is a success with a count of 0, unlike option 2 with no site selected,
    // which is an option error.
    const logbook::CopyOutcome out = copy(3);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.text, "0 Data Copy Complete.");
    EXPECT_TRUE(QFileInfo::exists(store.exportFile()));
}

TEST_F(HistoryCopyTest, RemovalAfterTheCopy)
{
    twoSites();
    removeAfter = true;
    logbook::CopyOutcome out = copy(3);
    // The removal sentence depends on the site option: this wording belongs to all sites, the one
    // below to Specific.
    EXPECT_EQ(out.text, "4 Data Copy Complete.\r\nThe USB device can be safely removed from the system.");
    // An assertion that ends the test, because the next check reads element 0.
    ASSERT_EQ(store.ejector.asked.size(), 1);
    // The ejector is given the path of the export file, not of the drive. Canonical paths are
    // compared so that two spellings of the same file count as equal.
    EXPECT_EQ(QFileInfo(store.ejector.asked[0]).canonicalFilePath(),
              QFileInfo(store.exportFile()).canonicalFilePath());

    out = copy(2);
    EXPECT_EQ(out.text, "1 Data Copy Complete.\r\nThe USB Device can now be safely removed from the system.");

    // A removal that fails: the option-stage message, the lines stay.
    store.ejector.succeed = false;
    QFile::remove(store.exportFile());
    out = copy(2);
    // The lines were copied, yet the outcome is a failure, and the fake's own error text does not
    // show in it.
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, "Please Change Option Value.");
    EXPECT_EQ(out.title, "Option Error!");
    EXPECT_EQ(store.exported(), "r1\r\n");
}

// Spaces around the text are dropped, a text that is empty or ends in a separator gets the default
// name, and a text without a dot gets ".log".
TEST(ExportPath, CompletedText)
{
    const struct {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"E:\\Site Info\\", "E:\\Site Info\\PIM_Site_all.log"},
        {"  E:\\Site Info\\  ", "E:\\Site Info\\PIM_Site_all.log"},
        {"E:\\Site Info\\mylog", "E:\\Site Info\\mylog.log"},
        {"E:\\Site.Info\\mylog", "E:\\Site.Info\\mylog"},  // the dot test looks at the whole path
        {"E:\\Site Info\\my.txt", "E:\\Site Info\\my.txt"},
        {"/media/pim/STICK/out", "/media/pim/STICK/out.log"},
        {"E:/Site Info/", "E:/Site Info/PIM_Site_all.log"},
        {"mylog", "mylog.log"},
        {"", "PIM_Site_all.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logbook::completedExportText(c.typed), c.completed) << c.typed;
}

TEST(ExportPath, DriveLettersOnThisSystem)
{
    testsupport::Sandbox box;
    StoreSetup store(box);
    const QString stick = QFileInfo(box.programDir()).path() + "/media/STICK";
    // A [Drives] key is looked up first, whatever the case of the letter, so "e:" finds the key of
    // "E:". Without a key the first mounted medium is taken, and with neither there is no path.
    // Drive C has its own folder, and a path that starts with "/" stays as typed.
    const struct {
        const char* what;
        QString text;
        bool medium;
        std::optional<QString> path;
    } cases[] = {
        {"a [Drives] key", "E:\\Site Info\\PIM_Site_all.log", false, store.usb() + "/Site Info/PIM_Site_all.log"},
        {"a key wins over a medium", "e:/x.log", true, store.usb() + "/x.log"},
        {"no key: the first medium", "D:\\Site Info\\a.log", true, stick + "/Site Info/a.log"},
        {"no key and no medium", "D:\\Site Info\\a.log", false, std::nullopt},
        {"drive C", "C:\\Distance\\a.log", false, box.driveC() + "/Distance/a.log"},
        {"a path of this system", "/tmp/x/a.log", false, QString("/tmp/x/a.log")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the media of one case would still be mounted in the next, and the case without
        // a medium would find one.
        store.mounted.clear();
        // Two media are mounted, so the expected path also shows that the first one is chosen.
        if (c.medium)
            store.mounted = {{stick, "/dev/sdz1"}, {stick + "2", "/dev/sdy1"}};
        EXPECT_EQ(logbook::exportNativePath(c.text), c.path);
    }
}

} // namespace
