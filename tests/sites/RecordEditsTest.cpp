// Codes of new records and what the record editor stores in the lists.
#include "DbFixture.h"

#include "sites/RecordEdits.h"

#include <cctype>

namespace {

// Tests write CARSEL.INI as bytes, load it into the shared lists and then call the cardb
// functions, which work on those lists. The base fixture supplies the private folder and the state
// reset.
class RecordEditsTest : public DbFixture {
protected:
    // A database whose carriers have these codes (names "N<k>").
    void carriersWithCodes(const QStringList& codes)
    {
        // Each record is one line of ten tab-separated fields: "car", the name, six values, the
        // code and "0". An empty code list writes an empty file, which must still load.
        QByteArray file;
        for (int k = 0; k < codes.size(); ++k)
            file += "car\tN" + QByteArray::number(k) + "\t 2110\t 43\t 2170\t 43\t 2050\tTrue\t" + codes[k].toLatin1() +
                    "\t0\r\n";
        writeDb(file);
        loadAndSort();
    }
    // The values stand in the order of record fields 2 to 7, between the name and the code.
    static cardb::CarrierValues values() { return {" 2110", " 43", " 2170", "0", " 2050", "True"}; }
};

TEST_F(RecordEditsTest, CarrierNumbersCountOverAllCarriers)
{
    struct Case {
        QStringList codes;
        const char* name;
        const char* code;
    };
    // A code is the first character of the trimmed name, its case kept, followed by the highest
    // number in use plus one. With A1, x2 and Q7 the highest is 7, so "zed" gives z8, whatever
    // letters the other codes start with.
    const Case cases[] = {
        {{}, "Alpha", "A1"},
        {{"A1", "x2", "Q7"}, "zed", "z8"},
        {{"A1", "x2", "Q7"}, "   Bob  ", "B8"},
        {{"A1"}, "9lives", "92"},
        {{"A1", "92"}, "Next", "N3"},    // the number of "92" is read from its second character
        {{"A1", "Q"}, "Q", "Q2"},        // a code without digits counts 0
        {{"A32767"}, "Big", "B32768"},   // numbering goes on past 32767
        {{"A99999"}, "Big", "B100000"},
    };
    for (const Case& c : cases) {
        carriersWithCodes(c.codes);
        EXPECT_EQ(cardb::nextCarrierCode(c.name), c.code) << c.codes.join(",").toStdString() << " " << c.name;
    }
}

TEST_F(RecordEditsTest, TheHighestDeletedNumberIsUsedAgain)
{
    carriersWithCodes({"A1", "B2", "C3"});
    // "del" in field 0 marks the record as deleted but leaves it in the list, so its 3 is still
    // the highest number.
    G.Car_List[2][0] = "del";
    EXPECT_EQ(cardb::nextCarrierCode("D"), "D4") << "a \"del\" record still in the list counts";
    // Only saving and loading again removes the marked record. The highest number is then 2, and 3
    // is free.
    ASSERT_TRUE(Save_Car_Site().ok);
    loadAndSort();
    EXPECT_EQ(cardb::nextCarrierCode("D"), "D3");
}

TEST_F(RecordEditsTest, SiteNumbersCountWithinTheirCarrier)
{
    // The carrier code S1 is also the beginning of S10, so matching sites by a bare prefix would
    // count S10_B7 for S1 and give 8 instead of 1.
    writeDb("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
            "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
            "site\tB\tf\ts\tu\tS10_B1\t\t\t\t\r\n"
            "site\tB\tf\ts\tu\tS10_B7\t\t\t\t\r\n");
    loadAndSort();
    EXPECT_EQ(cardb::nextSiteCode("S1", "Bravo"), "S1_B1") << "S10's sites play no part";
    EXPECT_EQ(cardb::nextSiteCode(" S10 ", " bravo"), "S10_b8");
    // The number starts at the second character after the underscore: "71" skips the 7 and reads
    // 1.
    EXPECT_EQ(cardb::siteNumber("S1_71", "S1"), 1) << "the site's first character is skipped, digit or not";
    EXPECT_EQ(cardb::siteNumber("S1_A40000", "S1"), 40000);
    EXPECT_EQ(cardb::siteNumber("S1_A", "S1"), 0);
}

TEST_F(RecordEditsTest, NewCarrierTakesItsSortedPlaceAndIsSelected)
{
    carriersWithCodes({"a1", "b2"});  // names N0, N1
    // The outer blanks are trimmed and the inner tab becomes a blank, since a tab would split the
    // record into an extra field. The numbers 1 and 2 are taken, so the code is M3.
    const QString code = cardb::addCarrier("  M\tid  ", values());
    EXPECT_EQ(code, "M3");
    ASSERT_EQ(G.Car_Count, 3);
    // Car_Index counts from 1: "M id" sorts before N0 and N1, so it is row 0 and index 1.
    EXPECT_EQ(G.Car_Index, 1);
    EXPECT_EQ(G.Car_List[0].mid(0, 10),
              (QStringList{"car", "M id", " 2110", " 43", " 2170", "0", " 2050", "True", "M3", "0"}));
    // The row behind the last record must stay blank.
    EXPECT_EQ(G.Car_List[3], cardb::emptyRow());
}

TEST_F(RecordEditsTest, NewSiteIsFilteredAndSelectedEditFindsItByCode)
{
    writeDb("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n"
            "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
            "site\tZulu\tf\ts\tu\tS1_Z1\t\t\t\t\r\n"
            "site\tB\tf\ts\tu\tS10_B4\t\t\t\t\r\n");
    loadAndSort();
    // Choosing the carrier comes after loading, because the search runs over the loaded list, and
    // before addSite(), which takes the carrier from the selection.
    selectCarrier("S1");
    // The tab becomes one blank and the line break two, one for each character. Only four of the
    // six info lines have a field. The highest number within S1 is 1, from S1_Z1, so the new code
    // is S1_A2.
    const auto code = cardb::addSite({"  Alpha ", "fe\ted", "sec", "us\r\ner", "1\r\n2\r\n3\r\n4\r\n5\r\n6"});
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, "S1_A2");
    // The filtered list holds Alpha and Zulu; site B belongs to S10 and is left out.
    ASSERT_EQ(G.Car_Site_Count, 2);
    EXPECT_EQ(G.Site_Index, 1);
    EXPECT_EQ(G.Car_Site_List[0].mid(0, 10),
              (QStringList{"site", "Alpha", "fe ed", "sec", "us  er", "S1_A2", "1", "2", "3", "4"}));

    // Site_Index counts from 1 within the filtered list, where Zulu is row 1. In the full list B
    // stands between the two, so Zulu is row 2 there, and using the filtered position would
    // overwrite B.
    G.Site_Index = 2;  // Zulu
    ASSERT_TRUE(cardb::editSite({"Zulu", "F", "S", "U", "only line"}));
    EXPECT_EQ(G.Site_List[2].mid(0, 10),
              (QStringList{"site", "Zulu", "F", "S", "U", "S1_Z1", "only line", "", "", ""}));
}

TEST_F(RecordEditsTest, NothingIsStoredWithoutASelection)
{
    writeDb("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS1\t0\r\n");
    loadAndSort();
    const auto before = G.Car_List;
    // With one carrier in the list, 0 means no selection and 2 lies beyond the end; both must be
    // refused.
    for (short index : {short(0), short(2)}) {
        SCOPED_TRACE(testing::Message() << "Car_Index " << index);
        G.Car_Index = index;
        EXPECT_FALSE(cardb::editCarrier(values()));
        EXPECT_FALSE(cardb::addSite({"A", "f", "s", "u", ""}));
        // A site index is set although there are no sites, so editSite() cannot rely on the index
        // alone.
        G.Site_Index = 1;
        EXPECT_FALSE(cardb::editSite({"A", "f", "s", "u", ""}));
    }
    EXPECT_EQ(G.Car_List, before);
    EXPECT_EQ(G.Site_Count, 0);
}

TEST(InfoFields, FirstFourLinesMissingOnesEmpty)
{
    struct Case {
        const char* info;
        QStringList fields;
    };
    // A blank line keeps its place, so "c" lands in the third field and not the second. A tab
    // inside a line becomes a blank.
    const Case cases[] = {
        {"", {"", "", "", ""}},
        {"one", {"one", "", "", ""}},
        {"a\r\n\r\nc", {"a", "", "c", ""}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6", {"1", "2", "3", "4"}},
        {"t\tab\r\n", {"t ab", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardb::infoFields(c.info), c.fields) << c.info;
}

TEST(CarrierName, FirstCharacterMustStartAFolderName)
{
    // Leading blanks are skipped before the check, so " /x" is judged by its slash. The first
    // character matters because the carrier code begins with it.
    for (const char* bad : {"/x", "\\x", ":x", "*x", "?x", "\"x", "<x", ">x", "|x", "\x01x", "\x7fx", " /x"})
        EXPECT_FALSE(cardb::carrierNameUsable(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(cardb::carrierNameUsable(QString::fromUtf8("\u4e2dx"))) << "no Windows-1252 byte";
    // Characters after the first are not checked here, and an empty or blank name passes.
    for (const char* good : {"x/", "9", "-a", "_a", ".a", "a:b", "", "   "})
        EXPECT_TRUE(cardb::carrierNameUsable(QString::fromLatin1(good))) << good;
    EXPECT_TRUE(cardb::carrierNameUsable(QString::fromUtf8("\u20acuro")));
    EXPECT_TRUE(cardb::carrierNameUsable(QString::fromUtf8("\u00c4rger")));
}

// The site name refuses exactly the printable ASCII characters that are not a letter, a digit,
// the blank, "-", "." or "_".
TEST(SiteNameKeys, RefusedSetForCodes0To255)
{
    for (int code = 0; code <= 255; ++code) {
        const bool printableAscii = code >= 32 && code <= 126;
        const bool allowed = std::isalnum(code) || code == ' ' || code == '-' || code == '.' || code == '_';
        EXPECT_EQ(cardb::siteKeyRefused(code), printableAscii && !allowed) << code;
    }
    // 65536 + 65 wraps to 65, the letter A, which is allowed. Negative codes are outside the
    // printable range and pass.
    for (int code : {-1, -33, -32768, 65536 + 65})
        EXPECT_FALSE(cardb::siteKeyRefused(code)) << code;
    EXPECT_TRUE(cardb::siteKeyRefused(65536 + 47)) << "taken as a signed 16-bit number";
}

} // namespace
