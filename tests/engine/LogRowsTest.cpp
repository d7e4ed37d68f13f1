// Measurement log rows: the ten fields as the remote client reads them, and what a day-long run
// of rows costs in memory.
#include "engine/LogRows.h"

#include "platform/VbNum.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

const QDateTime kAt(QDate(2026, 3, 14), QTime(14, 3, 9, 45));
const engine::LogRows::Captions kCaptions = {"1930.0", "1990.0", "43.1", "43.3"};

} // namespace

TEST(LogRows, RowTable)
{
    struct Case {
        const char* name;
        QDateTime at;
        engine::LogRows::Captions captions;
        short order;
        QString freq, level;
        float mean;
        QString row;
    };
    const Case cases[] = {
        {"the sweep example", kAt, kCaptions, 3, "1870.0", "-112.34", 43.2f,
         "2026-03-14,14:03:09.045,1930.0,1990.0,43.1,43.3,3,1870.0,-112.34,-69.1"},
        {"7 ms", QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0, 7)), kCaptions, 5, "1990.0", "-154.00",
         44.0f, "2026-01-02,00:00:00.007,1930.0,1990.0,43.1,43.3,5,1990.0,-154.00,-110.0"},
        {"0 ms", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 0)), kCaptions, 3, "2050.25",
         "-198.00", 43.0f, "2026-12-31,23:59:59.000,1930.0,1990.0,43.1,43.3,3,2050.25,-198.00,-155.0"},
        {"a dBm value between -10 and 0", kAt, kCaptions, 3, "1870.0", "-5.04", 0.0f,
         "2026-03-14,14:03:09.045,1930.0,1990.0,43.1,43.3,3,1870.0,-5.04,-05.0"},
        {"OFF and over copied", kAt, {"1930.0", "1990.0", "OFF", "over"}, 7, "1930.0", "-120.00",
         43.0f, "2026-03-14,14:03:09.045,1930.0,1990.0,OFF,over,7,1930.0,-120.00,-77.0"},
        {"a level text that is no number", kAt, kCaptions, 3, "1870.0", "abc", 43.2f,
         "2026-03-14,14:03:09.045,1930.0,1990.0,43.1,43.3,3,1870.0,abc,43.2"},
        {"a fraction below one", kAt, kCaptions, 3, "1870.0", "-.50", 0.0f,
         "2026-03-14,14:03:09.045,1930.0,1990.0,43.1,43.3,3,1870.0,-.50,-00.5"},
        {"the sweep's level format", kAt, kCaptions, 3, "1870.0", "-0.50", 0.0f,
         "2026-03-14,14:03:09.045,1930.0,1990.0,43.1,43.3,3,1870.0,-0.50,-00.5"},
    };
    engine::LogRows rows;
    for (const Case& c : cases)
        rows.append(c.at, c.captions, c.order, c.freq, c.level, c.mean);
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows.row(static_cast<qsizetype>(i)), cases[i].row) << cases[i].name;
    EXPECT_EQ(rows.rows().size(), rows.size());
    EXPECT_TRUE(rows.row(rows.size()).isEmpty());
}

TEST(LogRows, DbmField)
{
    EXPECT_EQ(engine::logRowDbmText(engine::logRowDbm("-112.34", 43.2f)), "-69.1");
    EXPECT_EQ(engine::logRowDbmText(engine::logRowDbm("-5.04", 0.0f)), "-05.0");
    EXPECT_EQ(engine::logRowDbmText(engine::logRowDbm("", 43.0f)), "43.0");
    EXPECT_EQ(engine::logRowDbmText(engine::logRowDbm("-154.00", 44.0f)), "-110.0");
}

// A day-long run at about one step a second in each of four orders: a million rows, with the
// carrier read-outs moving by a tenth now and then and the level changing at every row.
// Heap in use: the arena's blocks and the large blocks malloc maps on their own (a growing
// vector's storage soon lives there).
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

TEST(LogRows, AMillionRowsStayUnder64MB)
{
    const std::size_t before = heapInUse();
    auto rows = std::make_unique<engine::LogRows>();
    QDateTime at(QDate(2026, 3, 14), QTime(0, 0));
    const QString freqs[] = {"2050.0", "1990.0", "1930.0", "1870.25"};
    for (int i = 0; i < 1000000; ++i) {
        if (i % 4 == 0)
            at = at.addMSecs(337);
        const engine::LogRows::Captions c = {"2110.0", "2170.0", i % 7 == 0 ? "43.1" : "43.0",
                                             i % 5 == 0 ? "42.9" : "43.0"};
        const float level = -150.0f - static_cast<float>(i % 3000) / 100.0f;
        rows->append(at, c, static_cast<short>(3 + 2 * (i % 4)), freqs[i % 4],
                     QString::number(level, 'f', 2), 43.0f);
    }
    const std::size_t used = heapInUse() - before;
    const std::size_t limit = 64u * 1024 * 1024;
    EXPECT_LT(used, limit) << used;
    EXPECT_LT(rows->memoryBytes(), limit);
    EXPECT_LE(rows->memoryBytes(), used + used / 4);
    std::cout << "[ rows    ] 1000000 rows: " << used / (1024.0 * 1024.0) << " MB allocated\n";
    EXPECT_EQ(rows->row(999999).left(10), at.date().toString("yyyy-MM-dd"));
    EXPECT_TRUE(rows->row(1).endsWith(",5,1990.0,-150.01,-107.0")) << rows->row(1).toStdString();
}

// A row's level and dBm fields read as the level patterns and the dBm field's "00.0" format
// them, for levels over the whole range in both patterns and a spread of mean carrier levels
// (each dBm value read twice, in two orders, so values that share a place in the row builder's
// memory of recent dBm texts still get their own).
TEST(LogRows, LevelAndDbmFieldsReadAsFormatted)
{
    engine::LogRows rows;
    QStringList levels, dbms;
    const float means[] = {0.0f, 43.0f, 43.2f, 41.7f, -3.3f};
    for (int h = -20050; h <= 20050; h += 7) {
        for (const char* pattern : {"####.00", "###0.00"}) {
            const QString level = vb::Format(h / 100.0, pattern);
            const float mean = means[static_cast<std::size_t>(h + 20050) % std::size(means)];
            rows.append(kAt, kCaptions, 3, "1870.0", level, mean);
            levels << level;
            dbms << engine::logRowDbmText(engine::logRowDbm(level, mean));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(testing::Message() << (pass == 0 ? "forward" : "backward") << ", row " << k);
            const qsizetype i = pass == 0 ? k : rows.size() - 1 - k;
            const QStringList fields = rows.row(i).split(',');
            ASSERT_EQ(fields.size(), 10) << rows.row(i).toStdString();
            EXPECT_EQ(fields[8], levels[i]);
            EXPECT_EQ(fields[9], dbms[i]) << levels[i].toStdString();
        }
    }
}
