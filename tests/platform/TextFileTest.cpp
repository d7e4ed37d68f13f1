/*
 * Checks reading, writing and appending of text files whose lines are Windows-1252 bytes on disk
 * and QString in memory. Many expected results are compared through raw reads and writes from the
 * test support, so an error in one direction cannot hide behind the same error in the other. Two
 * guard classes bring about failures by changing the state of the whole process, a size limit and
 * the effective user, and undo it when they go out of scope, so they enclose little more than the
 * write under test.
 */
#include "common/TestSupport.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

// Lowers the file-size limit for its lifetime, so a write past it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
        // the write to fail with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // A hard limit below `bytes` caps the value, so it no longer equals the request; `m_ok`
        // then stays false and nothing is lowered.
        lowered.rlim_cur = std::min<rlim_t>(bytes, m_old.rlim_max);
        // Only the soft limit moves, which needs no privilege.
        m_ok = lowered.rlim_cur == bytes && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit goes back before the signal handler, so at no moment does the lowered limit meet
    // the default handling of the signal.
    ~FileSizeLimit()
    {
        if (m_ok)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
    void (*m_oldHandler)(int) = nullptr;
};

// Acts as an unprivileged user for its lifetime when the tests run as root, so that folder
// permissions apply.
class Unprivileged {
public:
    // Only the effective user changes; the real user stays root, which lets the destructor switch
    // back. For a user other than root both ends do nothing.
    Unprivileged()
        : m_root(geteuid() == 0)
    {
        if (m_root) {
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    ~Unprivileged()
    {
        if (m_root) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool m_root;
};

// Gives 254 bytes: CR and LF are left out because readLines would split the line at them.
QByteArray everyByteButLineEnds()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes.push_back(char(b));
    return bytes;
}

} // namespace

TEST(TextFile, EveryByteSurvivesAWriteAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bytes.txt");
    const QByteArray bytes = everyByteButLineEnds();
    const QString line = textfile::fromCp1252(bytes);
    ASSERT_EQ(line.size(), bytes.size());
    ASSERT_TRUE(textfile::writeLines(path, {line}));
    EXPECT_EQ(readAll(path), bytes + "\r\n");
    const auto lines = textfile::readLines(path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->front(), line);
    EXPECT_EQ(textfile::toCp1252(lines->front()), bytes);
}

TEST(TextFile, KnownWindows1252Mappings)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    // Bytes 0x80 to 0x9F are where Windows-1252 parts from Latin-1: 0x80 is U+20AC. The five it
    // leaves undefined, such as 0x81, map to the code point of the same number so that they
    // survive both ways.
    const Case cases[] = {
        {0x41, u'A'},    {0x80, 0x20AC}, {0x82, 0x201A}, {0x8A, 0x0160}, {0x93, 0x201C},
        {0x94, 0x201D},  {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x0081},
        {0x8D, 0x008D},  {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0xA0, 0x00A0},
        {0xB0, 0x00B0},  {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(textfile::fromCp1252(byte), QString(QChar(c.ch))) << int(c.byte);
        EXPECT_EQ(textfile::toCp1252(QString(QChar(c.ch))), byte) << int(c.byte);
    }
    struct Unmappable {
        QString text;
        QByteArray bytes;
    };
    // These go one way, as a question mark does not lead back. The third text is two UTF-16 units
    // but gives one `?`, so a surrogate pair counts as one character.
    const Unmappable others[] = {
        {QString(QChar(0x0100)), "?"},          // A with macron
        {QString(QChar(0x0080)), "?"},          // byte 0x80 is the euro sign
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "?"},  // one character outside the BMP
        {QString::fromUtf8("x\xE6\x97\xA5\xE6\x9C\xAC y"), "x?? y"},
    };
    for (const auto& u : others)
        EXPECT_EQ(textfile::toCp1252(u.text), u.bytes) << u.text.toStdString();
}

TEST(TextFile, LinesEndInCrLfAndAnyLineEndIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    ASSERT_TRUE(textfile::writeLines(path, {"a", "", QString::fromUtf8("b\xE2\x82\xAC")}));
    EXPECT_EQ(readAll(path), QByteArray("a\r\n\r\nb\x80\r\n"));
    ASSERT_TRUE(textfile::writeLines(path, {}));
    EXPECT_EQ(readAll(path), QByteArray());

    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // A line end closes a line and opens none, so `a\r\nb\r\n` has two lines and `\r\n` one empty
    // line. CR followed by LF counts once: `a\n\r\nb` gives a, an empty line and b.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"last", {"last"}},
        {"", {}},
        {"\x93q\x94\r\n", {QString::fromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D")}},
    };
    for (const auto& c : cases) {
        writeAll(path, c.bytes);
        const auto lines = textfile::readLines(path);
        ASSERT_TRUE(lines) << c.bytes.toStdString();
        EXPECT_EQ(*lines, c.lines) << c.bytes.toStdString();
    }
    // A missing file gives no value at all, which keeps it apart from an empty file with its empty
    // list.
    EXPECT_FALSE(textfile::readLines(dir.filePath("missing.txt")));
}

TEST(TextFile, AppendAddsLinesAndKeepsTheContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ASSERT_TRUE(textfile::appendLines(path, {"one"}));
    ASSERT_TRUE(textfile::appendLines(path, {"two", "three"}));
    EXPECT_EQ(readAll(path), QByteArray("one\r\ntwo\r\nthree\r\n"));
    QString error;
    EXPECT_FALSE(textfile::appendLines(dir.filePath("no/such/folder/log.txt"), {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, FailedWriteKeepsTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.txt");
    const QByteArray old("old line\r\n");
    writeAll(path, old);
    // 2000 lines of 100 characters plus CRLF make 204000 bytes, far past the 4096 allowed below.
    const QStringList big(2000, QString(100, 'x'));

    {  // the write stops part way, as on a full disk
        QString error;
        bool ok;
        {
            FileSizeLimit limit(4096);
            if (!limit.ok())
                GTEST_SKIP() << "the file-size limit cannot be lowered here, so no full disk";
            ok = textfile::writeLines(path, big, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(path), old);
        // Nothing but the old file may be in the folder, so a partly written helper file left
        // behind would fail here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"data.txt"}));
    }
    {  // the folder takes no new file
        // Root passes over permission bits, hence the change of user inside. At 0555 the folder
        // can still be entered and read, but no file can be created or replaced in it.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
        QString error;
        bool ok;
        {
            Unprivileged user;
            ok = textfile::writeBytes(path, "new\r\n", &error);
        }
        // The folder needs its write bit back before the test ends, or QTemporaryDir could not
        // remove what is in it.
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(path), old);
    }
    {  // the folder does not exist
        QString error;
        EXPECT_FALSE(textfile::writeLines(dir.filePath("gone/data.txt"), {"x"}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    ASSERT_TRUE(textfile::writeLines(path, {"new"}));
    EXPECT_EQ(readAll(path), QByteArray("new\r\n"));
}

TEST(TextFile, AFileThatHoldsTheLinesAlreadyIsNotRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("table.dat");
    ASSERT_TRUE(textfile::writeLines(path, {"a\t1", "b\t2"}));
    // A time far in the past makes a rewrite visible, since that would set the present time.
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(textfile::writeLinesIfChanged(path, {"a\t1", "b\t2"}));
    EXPECT_EQ(QFileInfo(path).lastModified(), old) << "the same bytes: left as it was";
    EXPECT_TRUE(textfile::writeLinesIfChanged(path, {"a\t1", "b\t3"}));
    EXPECT_EQ(testsupport::readAll(path), "a\t1\r\nb\t3\r\n");
    EXPECT_TRUE(textfile::writeLinesIfChanged(dir.filePath("new.dat"), {"x"}));
    EXPECT_EQ(testsupport::readAll(dir.filePath("new.dat")), "x\r\n");
}
