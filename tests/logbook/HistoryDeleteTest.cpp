// The history deletion: what a range deletes and what file.info keeps, names that must not be
// touched, files that cannot be deleted, the walk over carriers and sites and its failures.
#include "StoreFixture.h"
#include "core/state/ProgramState.h"
#include "logbook/HistoryDelete.h"

#include <QDateTime>

namespace {

// Runs the history deletion on a store in a sandbox and checks that three things agree: the count
// in the outcome, the names left in file.info and the files left on disk. SetUp selects Mast of
// carrier K1; a test writes records and lists, then calls del(), which packs the options into a
// job for History_Delete. The selection in the global G is shared with the code under test, which
// may walk over other carriers and sites but must leave the selection as it was. A failure does
// not undo what was deleted before it, so the order of sites and cases matters.
class HistoryDeleteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        store.database();
        StoreSetup::select("K1", "K1_M1");
    }
    void TearDown() override { resetProgramState(); }

    // Option 2 means the selected carrier or site and 3 means all of them. The history options are
    // 1 Today, 2 All, 3 Date and 4 Period; Today and All work with the placeholder date texts.
    logbook::DeleteOutcome del(short car, short site, short hist, const QString& from = "YY/MM/DD",
                               const QString& to = "YY/MM/DD")
    {
        logbook::DeleteJob job;
        job.carOption = car;
        job.siteOption = site;
        job.histOption = hist;
        job.today = QDate(2025, 3, 7);
        job.fromText = from;
        job.toText = to;
        return logbook::History_Delete(job);
    }

    // Declared before the store, which is built on it and has to be destroyed first.
    testsupport::Sandbox box{true, QDateTime(QDate(2025, 3, 7), QTime(12, 0))};
    StoreSetup store{box};
};

TEST_F(HistoryDeleteTest, APeriodRemovesExactlyTheMiddleMonth)
{
    // The names sit on both sides of each edge of the period: the last second of January and the
    // first of February, the last minute of February and the first of March.
    const QStringList jan = {"Mast_A_20250110_080000.log", "Mast_A_20250131_235959.log"};
    const QStringList feb = {"Mast_A_20250201_000000.log", "Mast_A_20250214_120000.log",
                             "Mast_A_20250228_235900.log"};
    const QStringList mar = {"Mast_A_20250301_000000.log", "Mast_A_20250307_101010.log"};
    for (const QStringList* month : {&jan, &feb, &mar})
        for (const QString& name : *month)
            store.record("K1", "K1_M1", name);
    // Interleaved, to show file.info keeps the rest in its own order.
    store.info("K1", "K1_M1", {jan[0], feb[0], mar[0], jan[1], feb[1], mar[1], feb[2]});

    // The period runs from 2502010000 to 2502282400. Its end is written as hour 24, so the record
    // of 28 February 23:59 is inside and the one of 1 March 00:00 is not.
    const logbook::DeleteOutcome out = del(2, 2, 4, "25/02/01", "25/02/28");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.text, "3 Data Delete Complete.");
    EXPECT_EQ(out.title, "");
    EXPECT_EQ(store.info("K1", "K1_M1"), (QStringList{jan[0], mar[0], jan[1], mar[1]}));
    for (const QString& name : jan + mar)
        EXPECT_TRUE(store.exists("K1", "K1_M1", name)) << name.toStdString();
    for (const QString& name : feb)
        EXPECT_FALSE(store.exists("K1", "K1_M1", name)) << name.toStdString();
}

TEST_F(HistoryDeleteTest, WhatEachKindOfLineBecomes)
{
    const QString dir = store.siteDir("K1", "K1_M1");
    store.record("K1", "K1_M1", "Mast_A_20250307_080000.log");
    // A file beside the site folder that a planted name points at.
    testsupport::writeAll(dir + "/../Mast_A_20250307_090000.log", "outside\r\n");
    // A record "file" that cannot be deleted: a folder with something in it.
    QDir().mkpath(dir + "/Mast_A_20250307_100000.log/inner");
    struct Case {
        const char* what;
        short hist;
        QString line;
        // True when the line must still be in file.info after the deletion. Such a line is not
        // counted, so the cases pair true with 0 and false with 1.
        bool keptListed;
        int counted;
    };
    const Case cases[] = {
        {"a record", 1, "Mast_A_20250307_080000.log", false, 1},
        {"a missing record", 1, "Mast_A_20250307_110000.log", false, 1},
        {"a name through ..", 1, "../Mast_A_20250307_090000.log", true, 0},
        {"a name through \\", 1, "..\\Mast_A_20250307_090000.log", true, 0},
        {"..", 2, "..", true, 0},
        {".", 2, ".", true, 0},
        {"an undeletable record", 1, "Mast_A_20250307_100000.log", true, 0},
        {"an empty line under All", 2, "", false, 1},
        {"an empty line under Today", 1, "", true, 0},
        {"a record of another day", 1, "Mast_A_20250306_080000.log", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tested line stands between two lines of 2020, so a change in the order or a lost
        // neighbour would show. No files are written for those two names.
        store.info("K1", "K1_M1", {"first_20200101_000000.log", c.line, "last_20200101_000000.log"});
        const logbook::DeleteOutcome out = del(2, 2, c.hist);
        // All takes the two 2020 lines as well, and a missing file counts as deleted. The empty
        // line under All therefore gives 1 + 2 = 3, and ".." under All gives 0 + 2 = 2.
        EXPECT_EQ(out.total, c.counted + (c.hist == 2 ? 2 : 0));
        // Under All just the tested line can remain; under Today both neighbours stay around it.
        const QStringList expected = c.hist == 2 ? QStringList{} : QStringList{"first_20200101_000000.log"};
        QStringList listed = expected;
        if (c.keptListed)
            listed << c.line;
        if (c.hist != 2)
            listed << "last_20200101_000000.log";
        EXPECT_EQ(store.info("K1", "K1_M1"), listed);
    }
    // The files behind the kept lines are checked once, after all cases: the one outside the
    // folder, the folder that is not empty, and the site folder itself, which "." names.
    EXPECT_EQ(testsupport::readAll(dir + "/../Mast_A_20250307_090000.log"), "outside\r\n");
    EXPECT_TRUE(QFileInfo(dir + "/Mast_A_20250307_100000.log/inner").isDir());
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(HistoryDeleteTest, ANameListedTwiceCountsTwice)
{
    store.record("K1", "K1_M1", "Mast_A_20250307_080000.log");
    store.info("K1", "K1_M1", {"Mast_A_20250307_080000.log", "Mast_A_20250307_080000.log"});
    // The first line deletes the file and the second finds it missing, which counts as deleted
    // too, so one file gives a count of 2.
    EXPECT_EQ(del(2, 2, 1).text, "2 Data Delete Complete.");
    EXPECT_EQ(store.info("K1", "K1_M1"), QStringList{});
}

TEST_F(HistoryDeleteTest, AllCarriersAllSitesSkippingRowsMarkedDel)
{
    for (const auto& [car, site] : {std::pair{"K1", "K1_M1"}, {"K1", "K1_R2"}, {"S1", "S1_A1"},
                                    {"S1", "S1_B2"}, {"S10", "S10_T1"}})
        store.record(car, site, QString(site) + "_x_20250307_080000.log");
    // Bravo deleted on the carrier page: marked "del" and its folder gone.
    for (QStringList& row : G.Site_List)
        if (row.value(cardb::kSiteCode) == "S1_B2")
            row[0] = "del";
    QDir(store.siteDir("S1", "S1_B2")).removeRecursively();
    StoreSetup::select("S1", "S1_A1");
    // The walk passes through other carriers, so the site list of the selected carrier is saved
    // here to check that it is back in place afterwards.
    const QList<QStringList> siteList = G.Car_Site_List;

    const logbook::DeleteOutcome out = del(3, 3, 1);
    // Five records were written, and the one of S1_B2 went with its folder. Its missing file.info
    // would have ended the walk with an error if the row had not been skipped.
    EXPECT_EQ(out.text, "4 Data Delete Complete.");
    EXPECT_EQ(G.Car_Index, 3);  // SK Tel, third by name
    EXPECT_EQ(G.Site_Index, 1);
    EXPECT_EQ(G.Car_Site_List, siteList);
    for (const auto& [car, site] : {std::pair{"K1", "K1_M1"}, {"K1", "K1_R2"}, {"S1", "S1_A1"}, {"S10", "S10_T1"}})
        EXPECT_EQ(store.info(car, site), QStringList{}) << site;
}

TEST_F(HistoryDeleteTest, SitesOfACarrierAreItsOwnOnly)
{
    store.record("S1", "S1_A1", "Alpha_F1_20250307_080000.log");
    // An empty list, because a site without file.info would make the deletion fail.
    store.info("S1", "S1_B2", {});
    store.record("S10", "S10_T1", "Tower_T_20250307_080000.log");
    // "S1" is also the start of "S10", so matching site codes by that prefix alone would reach the
    // Tower record. No site is selected, which option 3 does not need.
    StoreSetup::select("S1");
    EXPECT_EQ(del(2, 3, 1).text, "1 Data Delete Complete.");
    EXPECT_EQ(store.info("S10", "S10_T1"), QStringList{"Tower_T_20250307_080000.log"});
}

TEST_F(HistoryDeleteTest, FailuresEndTheDeletionWithTheSelectionKept)
{
    store.record("K1", "K1_M1", "Mast_A_20250307_080000.log");
    store.record("K1", "K1_M1", "Mast_A_20250307_090000.log");
    struct Case {
        const char* what;
        short car, site, hist;
        QString from;
        const char* select;  // carrier code; "" none
        const char* site_;   // site code; "" none
        // Counted from the lines of file.info. The last case expects 0: Mast is handled before
        // Roof fails, and its records are not brought back. That case has to stay last, since the
        // others expect both records.
        int mastLeft;        // Mast's records left after the deletion
    };
    const Case cases[] = {
        {"a Date text with \"-\"", 2, 2, 3, "25-03-07", "K1", "K1_M1", 2},
        {"no carrier selected", 2, 3, 1, "", "", "", 2},
        {"no site under Specific", 2, 2, 1, "", "K1", "", 2},
        {"Roof without file.info, after Mast", 2, 3, 1, "", "K1", "K1_R2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSetup::select(c.select, c.site_);
        // Taken after the selection of this case is made, so the checks below compare with what
        // the deletion started from.
        const short car = G.Car_Index;
        const short site = G.Site_Index;
        const logbook::DeleteOutcome out = del(c.car, c.site, c.hist, c.from);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.text, "Please Change Option Value.");
        EXPECT_EQ(out.title, "Option Error!");
        EXPECT_EQ(store.info("K1", "K1_M1").size(), c.mastLeft);
        EXPECT_EQ(G.Car_Index, car);
        EXPECT_EQ(G.Site_Index, site);
    }
}

TEST_F(HistoryDeleteTest, TamperedCodesTouchNothingOutsideTheStore)
{
    // Codes that would name a folder outside the history store.
    store.database("car\tBad\t 2110\t 43\t 2140\t 43\t 2080\tTrue\t..\t0\r\n"
                   "site\tUp\tA\t1\tX\t.._U1\t\t\t\t\r\n"
                   "car\tSlash\t 2110\t 43\t 2140\t 43\t 2080\tTrue\ta/b\t0\r\n"
                   "site\tDown\tA\t1\tX\ta/b_D1\t\t\t\t\r\n");
    // A record and a file.info that lists it stand outside the history store. A deletion led there
    // would find the name and change both files.
    const QString outside = box.file("Mast_A_20250307_080000.log");
    testsupport::writeAll(outside, "keep\r\n");
    testsupport::writeAll(box.file("file.info"), "Mast_A_20250307_080000.log\r\n");
    for (const char* code : {"..", "a/b"}) {
        SCOPED_TRACE(code);
        StoreSetup::select(code);
        // Set by hand so that a site counts as selected; otherwise the option error could come
        // from the missing selection and not from the code.
        G.Site_Index = 1;
        // All is used, so the date of the record cannot be what protects it.
        const logbook::DeleteOutcome out = del(2, 2, 2);
        EXPECT_EQ(out.title, "Option Error!");
    }
    // The walk over all carriers has to refuse these codes as well, without any help from the
    // selection.
    EXPECT_EQ(del(3, 3, 2).title, "Option Error!");
    EXPECT_EQ(testsupport::readAll(outside), "keep\r\n");
    EXPECT_EQ(testsupport::readAll(box.file("file.info")), "Mast_A_20250307_080000.log\r\n");
}

TEST_F(HistoryDeleteTest, ADamagedFileInfoDeletesOnlyInsideTheSiteFolder)
{
    const QString dir = store.siteDir("K1", "K1_M1");
    store.record("K1", "K1_M1", "Mast_A_20250307_080000.log");
    testsupport::writeAll(dir + "/../keep.log", "keep\r\n");
    // Every byte, short lines, a lone CR, a name with a NUL, no final line end.
    QByteArray bytes = "Mast_A_20250307_080000.log\r\nx\r\n\r\n..\r\n../keep.log\rab\0cd\n";
    // Separators are left out, so this long line cannot name a path into another folder.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n' && b != '/' && b != '\\')
            bytes += char(b);
    bytes += "\r\n_20250307_1200";
    testsupport::writeAll(dir + "/file.info", bytes);
    // Both runs use the same file: Today deletes the Mast record, then All works on the list that
    // the first run left.
    for (const short hist : {short(1), short(2)}) {
        const logbook::DeleteOutcome out = del(2, 2, hist);
        EXPECT_TRUE(out.ok) << hist;
    }
    EXPECT_FALSE(store.exists("K1", "K1_M1", "Mast_A_20250307_080000.log"));
    EXPECT_EQ(testsupport::readAll(dir + "/../keep.log"), "keep\r\n");
    // What could not be a file of the folder stays listed.
    const QStringList left = store.info("K1", "K1_M1");
    EXPECT_TRUE(left.contains("..")) << left.join("|").toStdString();
    EXPECT_TRUE(left.contains("../keep.log"));
    // "x" could be a file of the folder, so All drops it like any missing record, while ".." and
    // "../keep.log" stay.
    EXPECT_FALSE(left.contains("x"));
}

} // namespace
