// Cable.dat through its one class: the velocity text of a typed percentage, the name test, the
// sorted add, the reader that keeps every cable past a blank line, and writes that fail without
// touching the old file.
#include "common/TestSupport.h"
#include "sites/CableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Row = CableFile::Row;
using testsupport::readAll;
using testsupport::writeAll;

// Gives a test its own temporary folder, which is removed with the fixture. The file is not
// created in advance, so a test starts with Cable.dat missing unless it writes one.
class CableFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("Cable.dat"); }
    // A new object per call: whatever a later call sees must have come from the disk, not from
    // memory kept by an earlier one.
    CableFile file() const { return CableFile(path()); }
    std::vector<Row> read() const
    {
        std::vector<Row> rows;
        EXPECT_TRUE(file().read(rows));
        return rows;
    }
};

} // namespace

// The percentage is divided by 100, rounded to three decimals and stripped of trailing zeros, but
// the point stays: 85.57 gives 0.856 and 100 gives "1.". Reading stops at the first character that
// is not part of a number, so "66%" counts as 66 and a text with no number as 0.
TEST(CableFileRules, VelocityTextOfTheTypedPercentage)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"66", "0.66"}, {"85.57", "0.856"}, {"100", "1."},   {"abc", "0."},
        {"-50", "-0.5"}, {" 66", "0.66"},   {"66%", "0.66"}, {"", "0."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CableFile::velocityText(c.typed), c.stored) << c.typed;
}

TEST(CableFileRules, NamesAreComparedTrimmedAndCaseSensitive)
{
    // The stored name has a blank at its end too, so both sides have to be trimmed for "RG 58" to
    // be found taken. Blanks inside a name count: "LMR 400" is free beside "LMR400".
    const std::vector<Row> rows = {{"RG 58 ", "0.66", "0.5"}, {"LMR400", "0.85", "0.1"}};
    const struct {
        const char* typed;
        bool free;
    } cases[] = {
        {"RG 58", false}, {"  RG 58", false}, {"rg 58", true}, {"LMR400 ", false}, {"LMR 400", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CableFile::nameFree(rows, c.typed), c.free) << c.typed;
}

TEST(CableFileRules, TypedTabsBecomeBlanks)
{
    // A tab separates the fields in the file; one left inside a name would push the following
    // fields a column further when the file is read back.
    const Row r = CableFile::fromTyped("RG\t58", "6\t6", "0.5\t1");
    EXPECT_EQ(r.name, "RG 58");
    EXPECT_EQ(r.velocity, "0.66");  // the number reader skips blanks: "6 6" is 66
    EXPECT_EQ(r.attenuation, "0.5 1");
}

// Adding rewrites the whole file in sorted order. Names compare by character code, so a blank
// comes before capitals and capitals before small letters; the two RG lines keep their order. "
// RG" is accepted beside "RG", so the name test is not part of add() and has to be made by the
// caller.
TEST_F(CableFileTest, AddSortsStableAndOrdinalWithExactBytes)
{
    writeAll(path(), "rg\t0.7\t1\r\nRG\t0.66\t0.5\r\nB\t0.8\t0.2\r\nRG\t0.67\t0.4\r\n");
    ASSERT_TRUE(file().add(CableFile::fromTyped(" RG", "88", "0.07")));
    EXPECT_EQ(readAll(path()), QByteArray(" RG\t0.88\t0.07\r\n"
                                          "B\t0.8\t0.2\r\n"
                                          "RG\t0.66\t0.5\r\n"
                                          "RG\t0.67\t0.4\r\n"
                                          "rg\t0.7\t1\r\n"));
}

TEST_F(CableFileTest, FirstAddIntoAnEmptyOrMissingFileWritesOneLine)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "file exists" : "no file");
        // The first pass leaves a file behind, which must go before the pass that needs none.
        QFile::remove(path());
        if (exists)
            writeAll(path(), "");
        ASSERT_TRUE(file().add(CableFile::fromTyped("Flex141", "85", "0.0721")));
        EXPECT_EQ(readAll(path()), QByteArray("Flex141\t0.85\t0.0721\r\n")) << exists;
    }
}

TEST_F(CableFileTest, ReaderKeepsEveryCableAndTheNextWriteLosesNone)
{
    // Blank lines, a line of blanks, a line with no name, one and four fields, bytes 0x80-0xFF.
    writeAll(path(), QByteArray("A\t0.66\t0.5\r\n\r\n   \r\nB\t0.7\r\n\t0.9\t0.1\r\nC\r\n"
                                "D\t0.8\t0.2\textra\r\n\xC4rger \x80\t0.85\t0.3\r\n"));
    // Five rows remain: the blank lines and the line without a name are skipped, missing fields
    // become empty, and a fourth field is cut. Bytes 0xC4 and 0x80 are read as Windows-1252.
    const std::vector<Row> rows = read();
    const std::vector<Row> expected = {{"A", "0.66", "0.5"}, {"B", "0.7", ""},
                                       {"C", "", ""},          {"D", "0.8", "0.2"},
                                       {QString::fromUtf8("\u00C4rger \u20AC"), "0.85", "0.3"}};
    EXPECT_EQ(rows, expected);

    // The add writes back what was read, so the file comes out normalised: B and C get their
    // missing tabs, and "extra" and the blank lines are gone.
    ASSERT_TRUE(file().add(CableFile::fromTyped("AA", "50", "1")));
    EXPECT_EQ(readAll(path()), QByteArray("A\t0.66\t0.5\r\nAA\t0.5\t1\r\nB\t0.7\t\r\nC\t\t\r\n"
                                          "D\t0.8\t0.2\r\n\xC4rger \x80\t0.85\t0.3\r\n"));
}

// Writing stops at a row whose name is empty or blank, so B after it is not saved, unlike reading,
// which passes over such a line and goes on. A caller must not leave a gap in the rows. An empty
// list gives an empty file.
TEST_F(CableFileTest, WriteEndsAtTheFirstRowWithoutAName)
{
    ASSERT_TRUE(file().write({{"A", "0.66", "0.5"}, {"  ", "0.7", "1"}, {"B", "0.8", "0.2"}}));
    EXPECT_EQ(readAll(path()), QByteArray("A\t0.66\t0.5\r\n"));
    ASSERT_TRUE(file().write({}));
    EXPECT_EQ(readAll(path()), QByteArray());
    EXPECT_TRUE(read().empty());
}

TEST_F(CableFileTest, MissingFileIsAnEmptyTable)
{
    // Filled beforehand to show that read() clears the rows it is given. A missing file counts as
    // success and is not created.
    std::vector<Row> rows = {{"x", "y", "z"}};
    QString error;
    EXPECT_TRUE(file().read(rows, &error));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(CableFileTest, FailedWriteAndUnreadableFileKeepTheOldFile)
{
    const QByteArray old("A\t0.66\t0.5\r\nB\t0.7\t1\r\n");
    writeAll(path(), old);
    // The folder takes no new file: the write is refused as an unprivileged user.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    // Permission bits do not hold back root, so the test gives up its rights while the file calls
    // run.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    QString error;
    // Results are stored and judged after the rights are back: an ASSERT that failed in between
    // would return and leave the process unprivileged for the tests after it.
    const bool wrote = file().write({{"C", "0.8", "0.2"}}, &error);
    QString addError;
    const bool added = file().add(CableFile::fromTyped("C", "80", "0.2"), &addError);
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    // Owner rights again, so that the rest of the test and the removal of the folder can work.
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(added);
    EXPECT_EQ(readAll(path()), old);
    // No half-written helper file may stay next to the table.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Cable.dat"}));
    EXPECT_TRUE(CableFile::saveFailedText(path(), error)
                    .startsWith("The cable table could not be saved.\r\n" + path() + "\r\n"));

    // A file that exists and cannot be read, in a folder open to writing: the add writes
    // nothing (it would replace the cables by the new one).
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0000), 0);
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    std::vector<Row> rows;
    const bool readOk = file().read(rows, &error);
    const bool addedUnreadable = file().add(CableFile::fromTyped("C", "80", "0.2"));
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    chmod(QFile::encodeName(path()).constData(), 0644);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_FALSE(readOk);
    EXPECT_FALSE(addedUnreadable);
    EXPECT_EQ(readAll(path()), old);
}
