// The history viewer's page model: page counts, the lines of each page and their slots,
// paging at the edges, and records read from damaged or odd files.
#include "logbook/LogbookFixture.h"
#include "logbook/HistoryPages.h"

#include <QDir>
#include <QRandomGenerator>
#include "platform/TextFile.h"

using logbook::HistoryPage;

namespace {

// Checks how a list of record names is split into pages of ten and how the records of a page are
// read into its grid. openHistory comes first and sets the counts; pageRange and pageNames then
// fill the slots for the current Page_No, while buildPage goes on to read the files from a site
// folder. The paging tests need names only, made by names(), and the grid tests write real files
// in a sandbox. The newest record, the last line of the list, is in slot 9 of page 1.
QStringList names(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("r%1.log").arg(i, 2, 10, QChar('0'));
    return out;
}

// The slots of a page as line numbers (0 for an empty slot).
std::vector<int> slotLines(const HistoryPage& p)
{
    std::vector<int> out;
    // Takes the two digits after the "r", so "r07.log" gives 7. This holds for lists of up to 99
    // names.
    for (const QString& n : p.Page_Files)
        out.push_back(n.isEmpty() ? 0 : n.mid(1, 2).toInt());
    return out;
}

HistoryPage pageOf(int records, int pageNo)
{
    HistoryPage p = logbook::openHistory(names(records));
    // The page has to be set before pageRange, and pageNames comes last because it fills the slots
    // of that range.
    p.Page_No = pageNo;
    logbook::pageRange(p);
    logbook::pageNames(p, names(records));
    return p;
}

TEST(HistoryPages, PageCounts)
{
    // The count is rounded up, 11 records giving 2 pages, and an empty list still has one page.
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},  {9, 1},    {10, 1},
                                         {11, 2}, {25, 3}, {30, 3},   {31, 4},
                                         {10000, 1000}};
    for (const auto& [records, pages] : cases)
        EXPECT_EQ(logbook::openHistory(names(records)).Page_Count, pages) << records;
}

TEST(HistoryPages, LinesOfEachPageAtTheEdgeCounts)
{
    struct Case {
        int records, page;
        std::vector<int> lines;  // line per slot 0..9, newest in slot 9
    };
    // Slot s of page k holds line n - 10(k - 1) - (9 - s), and is empty when that is below 1. With
    // 25 records on page 3, slot 9 holds 25 - 20 = 5, slot 5 holds 1 and slot 4 would be 0, so it
    // is empty.
    const Case cases[] = {
        {25, 1, {16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {25, 2, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {25, 3, {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
        {10, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {9, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {20, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slotLines(pageOf(c.records, c.page)), c.lines)
            << c.records << " records, page " << c.page;
}

TEST(HistoryPages, PagingStaysWithinThePages)
{
    struct Case {
        int from, action, to;
    };
    // With 25 records there are three pages. Action 1 stays on page 1 and action 3 on page 3,
    // action 4 goes from 1 straight to 3, and an unknown action such as 9 changes nothing.
    const Case cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 3, 3}, {2, 3, 3},
                          {2, 2, 1}, {1, 4, 3}, {3, 9, 3}};
    for (const Case& c : cases) {
        HistoryPage p = logbook::openHistory(names(25));
        p.Page_No = c.from;
        logbook::pageGo(p, c.action);
        EXPECT_EQ(p.Page_No, c.to) << c.from << " action " << c.action;
    }
}

class HistoryGridTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        // Called by hand because this override replaces the base version, and box.file() is used
        // right after it.
        LogbookFixture::SetUp();
        dir = box.file("history/KT/KT_M1");
        QDir().mkpath(dir);
    }
    void record(const QString& name, const QByteArray& bytes)
    {
        testsupport::writeAll(dir + "/" + name, bytes);
    }
    HistoryPage build(const QStringList& info)
    {
        HistoryPage p = logbook::openHistory(info);
        logbook::buildPage(p, info, dir);
        return p;
    }
    QString dir;
};

TEST_F(HistoryGridTest, ALaterLineOfAFileOverwritesTheEarlierFields)
{
    record("a.log", "2024 12 31,23:59:59,-100.0,x,y,z\r\n2024 12 31,23:59:59,-120.5\r\n");
    const HistoryPage p = build({"a.log"});
    // A single record goes to the last slot, so its row is 9 and not 0.
    const logbook::RecordRow& r = p.Page_Grid[9];
    EXPECT_EQ(r[2], "-120.5");
    EXPECT_EQ(r[3], "x");  // the second line is shorter: the first one's field stays
}

TEST_F(HistoryGridTest, FieldsPastThirtyAreIgnored)
{
    QStringList fields;
    for (int i = 1; i <= 33; ++i)
        fields << QString::number(i);
    record("a.log", fields.join(',').toLatin1() + "\r\n");
    const HistoryPage p = build({"a.log"});
    // Fields 1 to 30 sit at indexes 0 to 29. The last one must still be "30", so fields 31 to 33
    // have not overwritten it.
    EXPECT_EQ(p.Page_Grid[9][29], "30");
}

TEST_F(HistoryGridTest, NamesThatAreNotPlainFilesAndMissingFilesGiveEmptyRows)
{
    record("ok.log", "2024 12 31,00:00:01,-1\r\n");
    QDir().mkpath(box.file("history/KT/other"));
    // The file exists and holds a valid line, so if one of the "other" names were followed, its
    // row would show a record.
    testsupport::writeAll(box.file("history/KT/other/x.log"), "2024 12 31,00:00:02,-2\r\n");
    testsupport::writeAll(box.file("outside.log"), "2024 12 31,00:00:03,-3\r\n");
    // Exactly ten names, which fill the page, so row r belongs to info[r].
    const QStringList info = {"../other/x.log", "..\\other\\x.log", "", "..", ".",
                              "missing.log",   "ok.log",          "/etc/passwd",
                              QString("a\tb.log"), "ok.log"};
    const HistoryPage p = build(info);
    for (int r = 0; r < 10; ++r) {
        const bool ok = info[r] == "ok.log";
        EXPECT_EQ(logbook::holdsRecord(p.Page_Grid[r]), ok) << r;
    }
}

TEST_F(HistoryGridTest, DamagedFilesShowWhatTheyHoldAndNeverCrash)
{
    QByteArray junk;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (int i = 0; i < 4000; ++i)
        junk += char(rng.bounded(256));
    record("junk.log", junk);
    record("empty.log", "");
    record("short.log", "2024 12 31");
    // The length is given because the text holds a zero byte, where a plain string would end: 10 +
    // 11 + 4 + 2 + 9 = 36.
    const QByteArray damagedInfo("junk.log\r\nempty.log\r\n\xff\xfe\x00\x80\r\nshort.log", 36);
    testsupport::writeAll(dir + "/file.info", damagedInfo);
    const auto info = textfile::readLines(dir + "/file.info");
    ASSERT_TRUE(info);
    const HistoryPage p = build(*info);
    // The line of odd bytes counts as a record too. The four lines fill slots 6 to 9 in order, so
    // empty.log is in slot 7 and short.log in slot 9.
    EXPECT_EQ(p.Record_Count, 4);
    EXPECT_EQ(p.Page_Grid[9][0], "2024 12 31");
    EXPECT_FALSE(logbook::holdsRecord(p.Page_Grid[7]));
    // Nothing was rewritten.
    EXPECT_EQ(testsupport::readAll(dir + "/file.info"), damagedInfo);
    EXPECT_EQ(testsupport::readAll(dir + "/junk.log"), junk);
}

TEST(HistoryPages, NumericValuesOfRecordTexts)
{
    // The number at the start of the text counts and what follows is ignored, as in "43.5 dBm"; a
    // text that starts with no number gives 0.
    const std::pair<QString, double> cases[] = {
        {"-103.6", -103.6}, {"2110.0", 2110.0}, {"OFF", 0}, {"_ _ _._", 0}, {"", 0},
        {"43.5 dBm", 43.5}, {"over", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(logbook::recordValue(text), value) << text.toStdString();
}

} // namespace
