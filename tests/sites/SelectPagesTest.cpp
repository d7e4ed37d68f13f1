// The carrier/site list's page arithmetic and row texts.
#include "sites/SelectPages.h"

#include <gtest/gtest.h>

namespace {

using namespace selectpages;

TEST(SelectPages, PagesOfACount)
{
    struct Case {
        int count, pages, lastRows;
    };
    // A page has six rows: 12 records fill two pages exactly, and the 13th opens a third with one
    // row.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {12, 2, 6}, {13, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(pageCount(c.count), c.pages) << c.count;
        // A count of 0 has no pages, so page 1 is asked for instead and must have no rows.
        EXPECT_EQ(rowsFilled(std::max(c.pages, 1), c.count), c.lastRows) << c.count;
        if (c.pages > 1) {
            EXPECT_EQ(rowsFilled(1, c.count), 6) << c.count;
        }
    }
    EXPECT_EQ(pageText(1, 2), "Page 1 / 2");
    EXPECT_EQ(pageText(12, 345), "Page 12 / 345");
}

TEST(SelectPages, PageAndRowOfASelection)
{
    struct Case {
        int index, page, row;
    };
    // The index counts from 1 and the row from 0: index 7 is the first row of page 2. Index 0, no
    // selection, gives the same place as index 1.
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {6, 1, 5}, {7, 2, 0}, {12, 2, 5}, {13, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(pageOf(c.index), c.page) << c.index;
        EXPECT_EQ(rowOf(c.index), c.row) << c.index;
    }
}

TEST(SelectPages, APageBeyondTheRecordsFillsNothing)
{
    // Seven records end on page 2; page 3 must give 0 and not a negative count.
    EXPECT_EQ(rowsFilled(3, 7), 0);
    EXPECT_EQ(rowsFilled(1, 0), 0);
    // The result is a list position counted from 0, so page 2 starts behind records 0 to 5.
    EXPECT_EQ(firstRecord(2), 6);
}

TEST(SelectPages, Paging)
{
    struct Case {
        int page, pages, code, result;
    };
    // Code 1 goes back one page, 2 to the first, 3 forward one and 4 to the last. Steps hold at
    // the ends, and an unknown code such as 9 leaves the page alone.
    const Case cases[] = {
        {1, 3, 1, 1}, {2, 3, 1, 1}, {3, 3, 2, 1}, {1, 3, 3, 2}, {3, 3, 3, 3}, {1, 3, 4, 3}, {2, 3, 9, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paged(c.page, c.pages, c.code), c.result) << c.page << " " << c.code;
}

TEST(SelectPages, CarrierRowTexts)
{
    // Frequencies get one decimal and levels two, so 2170.25 shows as 2170.3. A "0" reads OFF only
    // in the second level; the first shows 0.00.
    const CarrierRow row =
        carrierRow({"car", "Name", " 2110", "0", " 2170.25", "0", " 2050.04", "True", "N1", "0", ""});
    EXPECT_EQ(row.cells, (std::array<QString, 7>{"Name", "2110.0", "0.00", "2170.3", "OFF", "2050.0", "True"}));
    EXPECT_EQ(row.key, "N1");
    // Text that is no number, empty included, is shown unchanged.
    const CarrierRow levels = carrierRow({"car", "x", "-1", " 43.125", "", " 9.5", "junk", "False", "x2", "0", ""});
    EXPECT_EQ(levels.cells, (std::array<QString, 7>{"x", "-1.0", "43.13", "", "9.50", "junk", "False"}));
    const CarrierRow plain = carrierRow({"car", "p", "2110", "0", "2170", "43", "2050", "True", "p3", "0", ""});
    EXPECT_EQ(plain.cells, (std::array<QString, 7>{"p", "2110.0", "0.00", "2170.0", "43.00", "2050.0", "True"}));
}

TEST(SelectPages, SiteRowTexts)
{
    // The key is the site code from field 5, which is not among the visible cells.
    const SiteRow row = siteRow({"site", "North", "feed", "sector", "user", "A1_N1", "i", "", "", "", ""});
    EXPECT_EQ(row.cells, (std::array<QString, 3>{"North", "feed", "sector"}));
    EXPECT_EQ(row.key, "A1_N1");
}

} // namespace
