// The date range of the copy and delete pages: the bounds of each history option on a virtual
// date and which file.info lines they take.
#include "logbook/HistoryRange.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks how a history option and two date texts become a pair of numeric bounds, and which
// file.info lines fall between them. historyRange builds the bounds from the option, the texts and
// this fixed day, or returns nothing when they make no range. timeKey turns a line into a number,
// and contains() compares it with the bounds. The first test goes through a table of exact cases,
// the second through damaged texts where only broad rules are checked.
const QDate kToday(2025, 3, 7);

struct Case {
    const char* what;
    short option;
    QString from;
    QString to;
    std::optional<double> lower;  // nothing: the range fails (option stage)
    // Compared only when lower has a value, so the failing rows can leave 0 here. Bounds of ten or
    // twelve digits are exact in a double, which allows an equality check.
    double upper;
    QStringList in;
    QStringList out;
};

TEST(HistoryRange, BoundsAndLinesOfEachOption)
{
    // A bound is written as year, month, day, hour and minute in two digits each, so 25/3/7 starts
    // at 2503070000. The end uses hour 24: 2503072400 is above 23:59 of that day and below
    // 2503080000, the next midnight. A four-digit year gives twelve digits, which puts the range
    // above the keys of all the lines listed here.
    const Case cases[] = {
        {"Today takes 23:59 and not the next day's 00:00", 1, "YY/MM/DD", "YY/MM/DD", 2503070000,
         2503072400,
         {"Mast_A_20250307_000000.log", "Mast_A_20250307_235959.log"},
         {"Mast_A_20250308_000000.log", "Mast_A_20250306_235959.log", ""}},
        {"All takes every line, an empty one too", 2, "", "", 0, 9999999999,
         {"Mast_A_19990101_000000.log", "Mast_A_20991231_235959.log", "", "junk", "../x.log"},
         {}},
        {"Date 25/3/7 is every minute of that day", 3, "25/3/7", "ignored", 2503070000, 2503072400,
         {"Mast_A_20250307_000000.log", "x_y_z_20250307_235959.log"},
         {"Mast_A_20250308_000000.log", ""}},
        {"Date with a four-digit year selects nothing", 3, "2025/03/07", "", 202503070000,
         202503072400,
         {},
         {"Mast_A_20250307_120000.log", "Mast_A_20991231_235959.log"}},
        {"Period takes both end days", 4, "25/03/01", "25/03/31", 2503010000, 2503312400,
         {"Mast_A_20250301_000000.log", "Mast_A_20250331_235959.log"},
         {"Mast_A_20250228_235959.log", "Mast_A_20250401_000000.log", ""}},
        {"Period with extra parts uses the first three", 4, "25/02/01/9", "25/02/28/x", 2502010000,
         2502282400,
         {"Mast_A_20250215_101010.log"},
         {"Mast_A_20250301_000000.log"}},
        {"\"-\" separators fail", 3, "25-03-07", "", std::nullopt, 0, {}, {}},
        {"a To text with two parts fails", 4, "25/03/01", "25/03", std::nullopt, 0, {}, {}},
        {"an option outside 1 to 4 fails", 5, "", "", std::nullopt, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto range = logbook::historyRange(c.option, kToday, c.from, c.to);
        // Ends the whole test on a mismatch, because the checks below read both values; the
        // remaining rows are then not run.
        ASSERT_EQ(range.has_value(), c.lower.has_value());
        if (!range)
            continue;
        EXPECT_EQ(range->from, *c.lower);
        EXPECT_EQ(range->to, c.upper);
        for (const QString& line : c.in)
            EXPECT_TRUE(range->contains(logbook::timeKey(line))) << line.toStdString();
        for (const QString& line : c.out)
            EXPECT_FALSE(range->contains(logbook::timeKey(line))) << line.toStdString();
    }
}

TEST(HistoryRange, AnyDateTextGivesARangeOrNothing)
{
    // Damaged date texts: each gives a failure or a range; none takes a line of another day.
    for (const QString& text : QStringList{"", "/", "//", "a/b/c", "25/13/99", "-1/-1/-1", " 25 / 3 / 7 ",
                               "99999999999999999999/1/1", QString(400, '9') + "/1/1", "\t/\r/\n"}) {
        SCOPED_TRACE(text.toStdString());
        const auto range = logbook::historyRange(3, kToday, text, text);
        if (range) {
            // The two lines lie on either side of 2025. A range that took both would span more
            // than a year, which a single Date must not do.
            EXPECT_FALSE(range->contains(logbook::timeKey("Mast_A_20240101_000000.log")) &&
                         range->contains(logbook::timeKey("Mast_A_20260101_000000.log")));
        }
    }
    // A bound of more digits than a number holds is above every key, not 0.
    const auto huge = logbook::historyRange(3, kToday, QString(400, '9') + "/1/1", "");
    // The range is read in the next check, so the test has to stop here if there is none.
    ASSERT_TRUE(huge);
    EXPECT_FALSE(huge->contains(0));
}

} // namespace
