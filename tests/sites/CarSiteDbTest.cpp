// The carrier/site database against CARSEL.INI bytes written out by hand: load, sorts, save,
// ownership, the filter, "del" records and damaged files.
#include "DbFixture.h"

#include "platform/Paths.h"

namespace {

// Takes the array's own size less the closing NUL, so NUL bytes inside the text are kept; a
// QByteArray made from a plain pointer would end at the first one.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// A file as the writer makes it: carriers by name (ordinal: "Beta" before "alpha"), each followed
// by its sites by site name; Windows-1252 bytes above 0x7F in names and info lines.
const QByteArray kSorted =
    "car\tBeta\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tB2\t0\r\n"
    "site\tA-1\tF1\tS1\tbob\tB2_A1\t\t\t\t\r\n"
    "site\tZ\xe9ro\t\x80" "feed\t\xff\tu\tB2_Z2\tline one\t\x81\t\t last\r\n"
    "car\talpha\t 2110.5\t 40.25\t 2160\t0\t 2061\tFalse\ta1\t0\r\n"
    "site\tNorth\tf\ts\tu\ta1_N1\t\t\t\t\r\n";

class CarSiteDbTest : public DbFixture {};

// The reference case: a file already in the writer's form must pass load, sort and save unchanged.
// The lists in memory are ordered differently from the file, because sites are sorted by name
// across carriers and put back under their carriers on saving.
TEST_F(CarSiteDbTest, AFileTheWriterMadeComesBackByteForByte)
{
    writeDb(kSorted);
    loadAndSort();
    EXPECT_EQ(G.Car_Count, 2);
    EXPECT_EQ(G.Site_Count, 3);
    EXPECT_EQ(G.Site_List[2][1], QString::fromUtf8("Z\u00e9ro"));
    EXPECT_EQ(G.Site_List[2][2], QString::fromUtf8("\u20acfeed"));
    // Byte 0x81 has no character in Windows-1252; it is carried as the code point of the same
    // number so that saving can restore the byte.
    EXPECT_EQ(G.Site_List[2][7], QString(QChar(0x81)));
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_EQ(dbBytes(), kSorted);
}

TEST_F(CarSiteDbTest, EveryHighByteSurvivesLoadAndSave)
{
    QByteArray name;
    // 128 values, including the few that Windows-1252 leaves undefined, where an ordinary
    // conversion would put a replacement character and lose the byte.
    for (int b = 0x80; b <= 0xFF; ++b)
        name += char(b);
    const QByteArray file = "car\t" + name + "\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tx1\t0\r\n";
    writeDb(file);
    loadAndSort();
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_EQ(dbBytes(), file);
}

TEST_F(CarSiteDbTest, SitesBeforeOrAwayFromTheirCarrierComeBackUnderIt)
{
    // The same records as kSorted in another order. The literal is split after \x80 because the
    // letters of "feed" are hex digits and would be taken into the escape.
    writeDb("site\tNorth\tf\ts\tu\ta1_N1\t\t\t\t\r\n"
            "site\tZ\xe9ro\t\x80" "feed\t\xff\tu\tB2_Z2\tline one\t\x81\t\t last\r\n"
            "car\talpha\t 2110.5\t 40.25\t 2160\t0\t 2061\tFalse\ta1\t0\r\n"
            "car\tBeta\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tB2\t0\r\n"
            "site\tA-1\tF1\tS1\tbob\tB2_A1\t\t\t\t\r\n");
    loadAndSort();
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_EQ(dbBytes(), kSorted);
}

// Order goes by character code: blank, digits, capitals, small letters. So " 9" stands before "9",
// and "Beta" before "alpha". The two sites called Same show that the sort is stable.
TEST_F(CarSiteDbTest, SortIsOrdinalAndKeepsEqualNamesInFileOrder)
{
    writeDb("car\tb\t\t\t\t\t\t\tb1\t0\r\n"
            "car\tBeta\t\t\t\t\t\t\tB2\t0\r\n"
            "car\t 9\t\t\t\t\t\t\t 3\t0\r\n"
            "car\talpha\t\t\t\t\t\t\ta4\t0\r\n"
            "car\t9\t\t\t\t\t\t\t95\t0\r\n"
            "site\tSame\tfirst\t\t\ta4_S1\t\t\t\t\r\n"
            "site\tSame\tsecond\t\t\ta4_S2\t\t\t\t\r\n"
            "site\tEarlier\t\t\t\ta4_E3\t\t\t\t\r\n");
    loadAndSort();
    QStringList names;
    for (int r = 0; r < G.Car_Count; ++r)
        names << G.Car_List[r][1];
    EXPECT_EQ(names, (QStringList{" 9", "9", "Beta", "alpha", "b"}));
    EXPECT_EQ(G.Site_List[0][1], "Earlier");
    EXPECT_EQ(G.Site_List[1][2], "first");
    EXPECT_EQ(G.Site_List[2][2], "second");
    // The spare rows stay empty and last.
    EXPECT_EQ(G.Car_List[G.Car_Count], cardb::emptyRow());
    // Each list has one empty row beyond its count; a sort that included it would move it to the
    // front, since an empty name is the smallest.
    EXPECT_EQ(G.Site_List[G.Site_Count], cardb::emptyRow());
}

// Carriers S1 and S10: the site code S10_B1 begins with "S1" but not with "S1_".
const QByteArray kS1S10 =
    "car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
    "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
    "site\tBravo\tf\ts\tu\tS10_B1\t\t\t\t\r\n"
    "site\tBravo2\tf\ts\tu\tS10_B2\t\t\t\t\r\n"
    "site\tAlpha\tf\ts\tu\tS1_A1\t\t\t\t\r\n";

// Ownership needs the underscore: with a bare prefix test S10_B1 would be written under S1 and
// once more under S10, and the file would grow with a save.
TEST_F(CarSiteDbTest, EachSiteIsWrittenOnceUnderItsOwner)
{
    writeDb(kS1S10);
    loadAndSort();
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_EQ(dbBytes(), QByteArray("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
                                    "site\tAlpha\tf\ts\tu\tS1_A1\t\t\t\t\r\n"
                                    "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
                                    "site\tBravo\tf\ts\tu\tS10_B1\t\t\t\t\r\n"
                                    "site\tBravo2\tf\ts\tu\tS10_B2\t\t\t\t\r\n"));
}

TEST_F(CarSiteDbTest, FilterKeepsOnlyTheSelectedCarriersSitesDelIncluded)
{
    writeDb(kS1S10);
    loadAndSort();
    // After sorting, row 0 is Alpha, the one site of S1. A deleted site therefore still takes a
    // row in the filtered list.
    G.Site_List[0][0] = "del";  // Alpha, S1_A1: the filter does not look at the tag
    selectCarrier("S1");
    Filter_Site_List();
    ASSERT_EQ(G.Car_Site_Count, 1);
    EXPECT_EQ(G.Car_Site_List[0][5], "S1_A1");
    // The filtered list ends with an empty spare row as well, here right after its single site.
    EXPECT_EQ(G.Car_Site_List[1], cardb::emptyRow());
    selectCarrier("S10");
    Filter_Site_List();
    ASSERT_EQ(G.Car_Site_Count, 2);
    EXPECT_EQ(G.Car_Site_List[0][5], "S10_B1");
    EXPECT_EQ(G.Car_Site_List[1][5], "S10_B2");
}

// Car_Index counts from 1 and 0 means no carrier. With two carriers 3 is the first number beyond
// the list; -1 and 32767 try values far outside. The filtered list then shrinks to its spare row,
// with nothing left from an earlier selection.
TEST_F(CarSiteDbTest, FilterWithNoCarrierOrAnIndexBeyondTheListGivesNoSites)
{
    writeDb(kS1S10);
    loadAndSort();
    for (short index : {short(0), short(3), short(-1), short(32767)}) {
        SCOPED_TRACE(testing::Message() << "Car_Index " << index);
        G.Car_Index = index;
        Filter_Site_List();
        EXPECT_EQ(G.Car_Site_Count, 0) << index;
        ASSERT_EQ(G.Car_Site_List.size(), 1);
        EXPECT_EQ(G.Car_Site_List[0], cardb::emptyRow());
    }
}

// Deleting is a tag in column 0 that takes effect on saving. A tagged carrier takes its sites with
// it although they have no tag; a tagged site leaves alone.
TEST_F(CarSiteDbTest, DelDropsACarrierWithItsSitesOrOneSite)
{
    struct Case {
        const char* what;
        int carRow;   // Car_List row tagged "del" (-1 none)
        int siteRow;  // Site_List row tagged "del" (-1 none)
        QByteArray expected;
    };
    // Rows are counted after sorting: carriers One 0 and Ten 1, sites Alpha 0, Bravo 1 and Bravo2
    // 2.
    const Case cases[] = {
        {"carrier S10", 1, -1,
         "car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
         "site\tAlpha\tf\ts\tu\tS1_A1\t\t\t\t\r\n"},
        {"site S10_B1", -1, 1,
         "car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
         "site\tAlpha\tf\ts\tu\tS1_A1\t\t\t\t\r\n"
         "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
         "site\tBravo2\tf\ts\tu\tS10_B2\t\t\t\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tags of the previous case are still in the lists, so the file is written and loaded
        // afresh.
        writeDb(kS1S10);
        loadAndSort();
        if (c.carRow >= 0)
            G.Car_List[c.carRow][0] = "del";
        if (c.siteRow >= 0)
            G.Site_List[c.siteRow][0] = "del";
        ASSERT_TRUE(Save_Car_Site().ok);
        EXPECT_EQ(dbBytes(), c.expected);
        // The lists in memory keep their "del" rows until the next load.
        EXPECT_EQ(G.Car_Count, 2);
        EXPECT_EQ(G.Site_Count, 3);
    }
}

// Saving goes carrier by carrier and writes the sites each one owns. A site whose code fits no
// carrier, such as Q9_L1 without a Q9, is loaded but has no place in the saved file.
TEST_F(CarSiteDbTest, OrphanSitesLeaveTheFile)
{
    writeDb("site\tLost\tf\ts\tu\tQ9_L1\t\t\t\t\r\n"
            "car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n");
    loadAndSort();
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_EQ(dbBytes(), QByteArray("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"));
}

TEST(SiteOwnership, SiteCodeBeginsWithCarrierCodeAndUnderscore)
{
    struct Case {
        const char* site;
        const char* carrier;
        bool owned;
    };
    // Both codes are trimmed and compared with case. An empty carrier code owns nothing, even
    // "_A1", which does begin with an underscore. Nothing needs to follow the underscore, and a
    // carrier code may contain one itself.
    const Case cases[] = {
        {"S1_B2", "S1", true},     {"S10_B2", "S1", false},  {"S10_B2", "S10", true},
        {" S1_B2 ", "S1 ", true},  {"S1_B2", "s1", false},   {"S1", "S1", false},
        {"S1B2", "S1", false},     {"_A1", "", false},       {"", "", false},
        {"S1_", "S1", true},       {"A1_B2_C3", "A1_B2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Site_Owned_By(c.site, c.carrier), c.owned) << c.site << " / " << c.carrier;
}

// Damaged files load what they hold, change nothing on disk, and a save writes ten fields a line.
TEST_F(CarSiteDbTest, DamagedFilesLoadWhatTheyHold)
{
    // One damaged file with the records expected in memory and the bytes expected after a save;
    // the two differ where a site has no owner.
    struct Case {
        const char* what;
        QByteArray file;
        QList<QStringList> cars;
        QList<QStringList> sites;
        QByteArray saved;
    };
    const QStringList a1 = {"car", "A", " 2110", " 43", " 2170", " 43", " 2050", "True", "A1", "0"};
    const QStringList a1site = {"site", "N", "f", "s", "u", "A1_N1", "i", "", "", ""};
    const QByteArray a1Line = "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n";
    const QByteArray a1SiteLine = "site\tN\tf\ts\tu\tA1_N1\ti\t\t\t\r\n";
    // Tags must match exactly, so "Car" and "Site" are ignored. Short lines are filled up to ten
    // fields and longer ones cut there. In the cases of three fields and of a bare tag the site
    // has no code, hence no owner, and is missing from the saved bytes though it was loaded.
    const Case cases[] = {
        {"zero bytes", "", {}, {}, ""},
        {"junk, Car, Site, del and empty lines",
         "junk\r\n\r\nCar\tX\t1\t2\t3\t4\t5\tTrue\tX1\t0\r\nSite\tY\r\ndel\tA\r\n\tcar\r\n" + a1Line + "\r\n",
         {a1}, {}, a1Line},
        {"LF-only line ends", "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\nsite\tN\tf\ts\tu\tA1_N1\ti\t\t\n",
         {a1}, {a1site}, a1Line + a1SiteLine},
        {"no line end after the last line", "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0", {a1}, {},
         a1Line},
        {"three fields", "car\tShort\t 2110\r\nsite\tN\tf\r\n",
         {{"car", "Short", " 2110", "", "", "", "", "", "", ""}},
         {{"site", "N", "f", "", "", "", "", "", "", ""}},
         "car\tShort\t 2110\t\t\t\t\t\t\t\r\n"},
        {"eleven and more fields", "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\textra\r\n"
                                   "site\tN\tf\ts\tu\tA1_N1\ti\t\t\t\tx\ty\tz\r\n",
         {a1}, {a1site}, a1Line + a1SiteLine},
        {"a bare tag", "car\r\nsite\r\n", {{"car", "", "", "", "", "", "", "", "", ""}},
         {{"site", "", "", "", "", "", "", "", "", ""}}, "car\t\t\t\t\t\t\t\t\t\r\n"},
        {"NUL and control bytes inside fields", bytes("car\tA\x01\0B\t\t\t\t\t\t\tC1\t0\r\n"),
         {{"car", QString::fromLatin1("A\x01\0B", 4), "", "", "", "", "", "", "C1", "0"}}, {},
         bytes("car\tA\x01\0B\t\t\t\t\t\t\tC1\t0\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the lists of the case before, so that the records found come from this file.
        resetProgramState();
        writeDb(c.file);
        loadAndSort();
        EXPECT_EQ(records(G.Car_List, G.Car_Count), c.cars);
        EXPECT_EQ(records(G.Site_List, G.Site_Count), c.sites);
        // The count leaves out the empty spare row, so the list is one longer, even for an empty
        // file.
        EXPECT_EQ(G.Car_List.size(), G.Car_Count + 1);
        EXPECT_EQ(G.Site_List.size(), G.Site_Count + 1);
        for (const QStringList& row : G.Car_List + G.Site_List) {
            SCOPED_TRACE(row.join(",").toStdString());
            EXPECT_EQ(row.size(), cardb::kColumns);
        }
        // Selects the first carrier, which does not exist in the empty file; the filter has to
        // cope with that and leave the disk alone.
        G.Car_Index = 1;
        Filter_Site_List();
        EXPECT_EQ(dbBytes(), c.file) << "a load changes nothing on disk";
        ASSERT_TRUE(Save_Car_Site().ok);
        EXPECT_EQ(dbBytes(), c.saved);
    }
}

// A missing file makes the load return false before the lists are touched: two carriers and three
// sites remain. A caller must look at the result, since the counts do not show the failure.
TEST_F(CarSiteDbTest, MissingFileLoadsNothingAndKeepsTheLists)
{
    writeDb(kS1S10);
    loadAndSort();
    QFile::remove(cardb::filePath());
    EXPECT_FALSE(Load_Car_Site());
    EXPECT_EQ(G.Car_Count, 2);
    EXPECT_EQ(G.Site_Count, 3);
}

TEST_F(CarSiteDbTest, SaveThatCannotWriteSaysWhy)
{
    writeDb(kS1S10);
    loadAndSort();
    // The program folder's path runs through a file: nothing can be written there.
    testsupport::writeAll(box.programDir() + "/blocked", "x");
    // A folder path that leads through a regular file fails for root too, so no permissions need
    // changing here.
    paths::setProgramDir(box.programDir() + "/blocked");
    const cardb::SaveResult r = Save_Car_Site();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(CarSiteDbTest, TabsAndLineBreaksInFieldsAreWrittenAsBlanks)
{
    writeDb(kS1S10);
    loadAndSort();
    // Written as they are, the tab would start a new field and the line breaks a new record. Each
    // is replaced by one blank, so the name becomes "O n e " with a blank at its end.
    G.Car_List[0][1] = "O\tn\re\n";
    ASSERT_TRUE(Save_Car_Site().ok);
    EXPECT_TRUE(dbBytes().startsWith("car\tO n e \t 2110\t"));
}

// The selected records are looked up through indexes that count from 1, and an index of 0 or
// beyond the list gives an empty record, so callers can test isEmpty() instead of checking the
// range.
TEST_F(CarSiteDbTest, SelectedRecordsAreEmptyWithoutOrBeyondASelection)
{
    writeDb(kS1S10);
    loadAndSort();
    EXPECT_TRUE(cardb::selectedCarrier().isEmpty());
    G.Car_Index = 3;
    EXPECT_TRUE(cardb::selectedCarrier().isEmpty());
    selectCarrier("S10");
    Filter_Site_List();
    EXPECT_EQ(cardb::selectedCarrier().value(8), "S10");
    EXPECT_EQ(cardb::selectedCarrier().size(), cardb::kFields);
    // Site_Index counts in the filtered list, not in Site_List: 2 is S10_B2 here, while the second
    // row of the full list is S10_B1. The filter must therefore run after the carrier is chosen
    // and before a site is looked up.
    G.Site_Index = 2;
    EXPECT_EQ(cardb::selectedSite().value(5), "S10_B2");
    G.Site_Index = 3;
    EXPECT_TRUE(cardb::selectedSite().isEmpty());
}

} // namespace
