// Measurement log rows: the ten fields as the remote client reads them, what a day-long run of
// rows costs in memory, the blocks in the run's file read back as written, and a file that takes
// no more rows.
#include "engine/LogRows.h"

#include "platform/VbNum.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>

namespace {

const QDateTime kAt(QDate(2026, 3, 14), QTime(14, 3, 9, 45));
const engine::LogRows::Captions kCaptions = {"1930.0", "1990.0", "43.1", "43.3"};

// The folder the rows' file goes to (the program folder in the program).
QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// The log-row files in the folder.
QStringList rowFiles()
{
    return QDir(folder()).entryList({".logrows-*"}, QDir::Files | QDir::Hidden);
}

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
    engine::LogRows rows(folder());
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
    auto rows = std::make_unique<engine::LogRows>(folder());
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
    engine::LogRows rows(folder());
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

// Row k of a run as its ten fields read, built here field by field: the time moves 37 ms a row
// (across midnight), the carrier read-outs change now and then, three orders in turn.
struct Written {
    QDateTime at;
    engine::LogRows::Captions captions;
    short order;
    QString freq, level;
    float mean;
    QString text;
};

Written written(int k)
{
    Written w;
    w.at = QDateTime(QDate(2026, 3, 14), QTime(23, 58, 0)).addMSecs(37LL * k);
    w.captions = {"2110.0", "2170.0", k % 11 == 0 ? "43.1" : "43.0", k % 13 == 0 ? "OFF" : "42.9"};
    w.order = static_cast<short>(3 + 2 * (k % 3));
    w.freq = QStringList{"2050.0", "1990.0", "1930.0"}[k % 3];
    const int hundredths = -15000 - (k * 7) % 4000;
    w.level = QString::asprintf("%d.%02d", hundredths / 100, -hundredths % 100);
    w.mean = 43.0f;
    w.text = w.at.toString("yyyy-MM-dd,hh:mm:ss.zzz") + "," + w.captions[0] + "," + w.captions[1] + "," +
             w.captions[2] + "," + w.captions[3] + "," + QString::number(w.order) + "," + w.freq + "," +
             w.level + "," + engine::logRowDbmText(engine::logRowDbm(w.level, w.mean));
    return w;
}

// Two and a half blocks: two go to the run's file, the rest stays in the block being filled; every
// row reads back as written, in order and out of it, and the file goes with the log.
TEST(LogRows, RowsPastOneBlockReadBackFromTheFileAsWritten)
{
    const qsizetype n = engine::LogRows::kBlockRows * 5 / 2;
    QString path;
    {
        engine::LogRows rows(folder());
        for (int k = 0; k < n; ++k) {
            const Written w = written(k);
            rows.append(w.at, w.captions, w.order, w.freq, w.level, w.mean);
        }
        ASSERT_EQ(rows.size(), n);
        EXPECT_FALSE(rows.ended());
        path = rows.filePath();
        ASSERT_EQ(rowFiles(), QStringList{QFileInfo(path).fileName()});
        EXPECT_EQ(QFileInfo(path).size(), 2 * engine::LogRows::kBlockRows * 28);
        // Memory: the text pools, the block being filled and the block last read.
        EXPECT_LT(rows.memoryBytes(), 512u * 1024);

        QByteArray all, expected;
        for (const QString& r : rows.rows())
            all += r.toLatin1() + "\r\n";
        for (int k = 0; k < n; ++k)
            expected += written(k).text.toLatin1() + "\r\n";
        EXPECT_EQ(all, expected);
        for (qsizetype i : {n - 1, qsizetype(0), 2 * engine::LogRows::kBlockRows, engine::LogRows::kBlockRows - 1,
                            engine::LogRows::kBlockRows, qsizetype(1)}) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows.row(i), written(static_cast<int>(i)).text);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(rowFiles().isEmpty());
}

// The file takes no more (its size limit stands for a full disk): the log ends with the block
// the file refused, every row kept up to then reads back, later rows are not kept.
TEST(LogRows, AFileThatTakesNoMoreEndsTheLogAndKeepsItsRows)
{
    const std::size_t block = static_cast<std::size_t>(engine::LogRows::kBlockRows) * 28;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(block * 3 / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    engine::LogRows rows(folder());
    qsizetype endedAt = -1;
    for (int k = 0; k < 4 * engine::LogRows::kBlockRows; ++k) {
        const Written w = written(k);
        rows.append(w.at, w.captions, w.order, w.freq, w.level, w.mean);
        if (endedAt < 0 && rows.ended())
            endedAt = k;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(endedAt, 2 * engine::LogRows::kBlockRows - 1);
    EXPECT_EQ(rows.size(), 2 * engine::LogRows::kBlockRows);
    EXPECT_EQ(rows.endReason(), QString::fromLocal8Bit(strerror(EFBIG)));
    for (qsizetype i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows.row(i), written(static_cast<int>(i)).text) << i;
    EXPECT_TRUE(rows.row(rows.size()).isEmpty());
}
