// The history store's folders: the codes a folder may have, the creating form and the lookup
// form, file.info created empty and never rewritten.
#include "common/TestSupport.h"
#include "core/state/ProgramState.h"
#include "sites/HistoryDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The test framework builds a new fixture object for each test, so each one gets its own Sandbox.
// The program state is reset on both sides, so nothing carries over from or into another test.
class HistoryDirTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    // Every path below the sandbox's root, relative to it.
    QStringList everything() const
    {
        QStringList out;
        // absolutePath() drops the last path component, so the walk starts one level above the
        // program folder. A folder made beside it, as a code like "../x" could do, shows up too.
        const QString root = QFileInfo(box.programDir()).absolutePath();
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(root).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting makes two listings comparable.
        out.sort();
        return out;
    }

    testsupport::Sandbox box;
};

TEST_F(HistoryDirTest, CodesThatNameNoFolderAreRefusedAndCreateNothing)
{
    const QStringList before = everything();
    const QString refused[] = {"",    ".",    "..",   "a/b",  "a\\b", "../x", "C:",  "a*",
                               "a?",  "a\"b", "a<b",  "a>b",  "a|b",  "a\tb", "a\nb",
                               QString("a") + QChar(0x7F), QString("a") + QChar(0x01)};
    // Each bad code is tried as the carrier and as the site, since either one becomes a folder
    // name.
    for (const QString& code : refused) {
        EXPECT_FALSE(historydir::validCode(code)) << code.toStdString();
        EXPECT_FALSE(History_Dir(code)) << code.toStdString();
        EXPECT_FALSE(History_Dir("KT", code)) << code.toStdString();
        EXPECT_FALSE(History_Dir(code, "KT_M1")) << code.toStdString();
        EXPECT_FALSE(History_Dir_Lookup(code, "KT_M1")) << code.toStdString();
    }
    // This also catches a half-done call: if History_Dir("KT", "..") made history/KT before
    // refusing the site code, the listing would differ.
    EXPECT_EQ(everything(), before);

    // "..." is accepted although "." and ".." are refused; blanks, inner dots and non-ASCII
    // letters are accepted as well.
    for (const QString& code : {QString("KT"), QString("KT_M1"), QString("S 1.2"),
                                QString::fromUtf8("Måst"), QString("_"), QString("...")})
        EXPECT_TRUE(historydir::validCode(code)) << code.toStdString();
}

TEST_F(HistoryDirTest, TheCreatingFormMakesTheFoldersAndAnEmptyFileInfoOnce)
{
    const auto carrier = History_Dir("KT");
    ASSERT_TRUE(carrier);
    EXPECT_EQ(*carrier, box.file("history/KT"));
    // With a carrier code alone no file.info is made; it belongs to the site folder.
    EXPECT_FALSE(QFileInfo::exists(box.file("history/KT/file.info")));

    const auto site = History_Dir("KT", "KT_M1");
    ASSERT_TRUE(site);
    EXPECT_EQ(*site, box.file("history/KT/KT_M1"));
    EXPECT_TRUE(QFileInfo(*site).isDir());
    EXPECT_EQ(QFileInfo(box.file("history/KT/KT_M1/file.info")).size(), 0);

    // An existing file.info keeps its lines.
    testsupport::writeAll(box.file("history/KT/KT_M1/file.info"), "a.log\r\n");
    EXPECT_TRUE(History_Dir("KT", "KT_M1"));
    EXPECT_EQ(testsupport::readAll(box.file("history/KT/KT_M1/file.info")), "a.log\r\n");
}

TEST_F(HistoryDirTest, TheLookupFormCreatesNothingAndSeesAMissingFolder)
{
    EXPECT_FALSE(History_Dir_Lookup("KT"));
    EXPECT_FALSE(History_Dir_Lookup("KT", "KT_M1"));
    EXPECT_FALSE(QFileInfo::exists(box.file("history")));

    ASSERT_TRUE(History_Dir("KT", "KT_M1"));
    // value_or("") turns a failed lookup into a plain mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(History_Dir_Lookup("KT").value_or(""), box.file("history/KT"));
    EXPECT_EQ(History_Dir_Lookup("KT", "KT_M1").value_or(""), box.file("history/KT/KT_M1"));
    // An existing carrier folder is not enough; the site folder itself must be there.
    EXPECT_FALSE(History_Dir_Lookup("KT", "KT_M2"));
}

TEST_F(HistoryDirTest, AFileInTheWayIsAFailureNotACrash)
{
    testsupport::writeAll(box.file("history"), "not a folder");
    EXPECT_FALSE(History_Dir("KT", "KT_M1"));
    EXPECT_FALSE(History_Dir_Lookup("KT", "KT_M1"));
    // The blocking file has to go first, because mkpath() cannot create folders below a file.
    QFile::remove(box.file("history"));
    // A folder where file.info belongs.
    QDir().mkpath(box.file("history/KT/KT_M1/file.info"));
    // The site folder exists here, yet the call fails because file.info cannot be created as a
    // file.
    EXPECT_FALSE(History_Dir("KT", "KT_M1"));
}

} // namespace
