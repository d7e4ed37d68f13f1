// The settings screen's folder picker and its hidden import and export of CARSEL.INI: success,
// the operator's cancel, and each failure with its message; a failed import leaves the database
// byte for byte as it was.
#include "ReadOnlyFolder.h"
#include "SitesFixture.h"

#include "sites/ui/frmsysinfo.h"

#include <QDir>
#include <QFile>

namespace {

const QByteArray kOld = "car\tOld\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tO1\t0\r\n";
const QByteArray kNew = "car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                        "site\tNorth\tf\ts\tu\tA1_N1\t\t\t\t\r\n"
                        "site\tSouth\tf\ts\tu\tA1_S2\t\t\t\t\r\n"
                        "car\tBeta\t 2110\t 40\t 2170\t0\t 2050\tFalse\tB2\t0\r\n";

class SettingsTransferTest : public SitesFixture {
protected:
    void SetUp() override
    {
        SitesFixture::SetUp();
        sys = forms::get<frmsysinfo>();
        other = box.driveC() + "/transfer";
        QDir().mkpath(other);
        writeDb(kOld);
        Load_Car_Site();
        G.Car_Index = 1;
        G.Site_Index = 0;
    }

    // A push of the hidden import (or export) button with the folder the operator picks.
    void transfer(CWButton* button, const QString& folder)
    {
        clearMessages();
        box.responder.queue(folder);
        push(*button);
    }
    QString inOther(const QString& name) const { return other + "/" + name; }
    std::vector<Shown> said(const char* text) const { return {{text, 48, ""}}; }

    frmsysinfo* sys = nullptr;
    QString other;
};

} // namespace

TEST_F(SettingsTransferTest, PickFolderStartsAtTheLastPath)
{
    G.Ini_Path = box.file("PIM.ini");
    EXPECT_EQ(sys->Pick_Folder(1), "C:\\");
    testsupport::writeAll(G.Ini_Path, "[Main]\r\nLast Path=C:\\transfer\r\n");
    EXPECT_EQ(sys->Pick_Folder(1), "C:\\transfer");
    box.responder.queue(other);
    EXPECT_EQ(sys->Pick_Folder(0), other);
    const dialogs::Request& r = box.responder.seen.back();
    EXPECT_EQ(r.kind, dialogs::Kind::Folder);
    EXPECT_EQ(r.text, "Select a Folder.");
    EXPECT_EQ(r.startDir, other);
    box.responder.queue("");
    EXPECT_EQ(sys->Pick_Folder(0), "");
}

TEST_F(SettingsTransferTest, ImportReplacesTheDatabaseAndMakesTheHistoryFolders)
{
    testsupport::writeAll(inOther("CARSEL.INI"), kNew);
    const QString known = inProgram("history/A1/A1_N1");
    QDir().mkpath(known);
    testsupport::writeAll(known + "/file.info", "20260101.log\r\n");

    transfer(sys->CWButton3, other);
    EXPECT_EQ(messages(), said("Import Complete."));
    EXPECT_EQ(dbBytes(), kNew);
    EXPECT_EQ(testsupport::readAll(known + "/file.info"), QByteArray("20260101.log\r\n"));
    EXPECT_TRUE(QFileInfo(inProgram("history/A1/A1_S2/file.info")).isFile());
    EXPECT_TRUE(QFileInfo(inProgram("history/B2")).isDir());
    EXPECT_EQ(G.Car_Count, 2);
    EXPECT_EQ(G.Car_Index, 0);
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(QDir(box.programDir()).entryList({"*.tmp*", "CARSEL.INI.*"}, QDir::Files), QStringList());
}

TEST_F(SettingsTransferTest, CancelledPickDoesNothing)
{
    testsupport::writeAll(inOther("CARSEL.INI"), kNew);
    for (CWButton* b : {sys->CWButton3, sys->CWButton4}) {
        SCOPED_TRACE(b->objectName().toStdString());
        transfer(b, "");
        EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(dbBytes(), kOld);
    EXPECT_FALSE(QFile::exists(inOther("CARSEL.INI.bak")));
    EXPECT_EQ(testsupport::readAll(inOther("CARSEL.INI")), kNew);
}

// A source that is missing or cannot be read, a code that cannot name a history folder (also of a
// site no carrier owns), a drive
// this system does not have: "Import Fail.", the database and the selection as they were.
TEST_F(SettingsTransferTest, FailedImportKeepsTheDatabase)
{
    const struct {
        const char* what;
        QByteArray file;  // the chosen folder's CARSEL.INI; empty: none
        bool folderNamedLikeTheFile;
        const char* folder;  // empty: the prepared folder
    } cases[] = {
        {"no CARSEL.INI", {}, false, ""},
        {"a folder named CARSEL.INI", {}, true, ""},
        {"a carrier code with a slash", "car\tBad\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tB/1\t0\r\n", false, ""},
        {"an empty carrier code", "car\tBad\t 2110\t 43\t 2170\t 43\t 2050\tTrue\t\t0\r\n", false, ""},
        {"an owned site code with a colon",
         "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\nsite\tS\tf\ts\tu\tA1_S:1\t\t\t\t\r\n", false, ""},
        {"a carrier code of dots", "car\tB\t 2110\t 43\t 2170\t 43\t 2050\tTrue\t..\t0\r\n", false, ""},
        {"a site code no carrier owns", kNew + "site\tStray\tf\ts\tu\tX9_?\t\t\t\t\r\n", false, ""},
        {"another drive", kNew, false, "D:\\transfer"},
    };
    for (const auto& c : cases) {
        QDir(inOther("CARSEL.INI")).removeRecursively();
        QFile::remove(inOther("CARSEL.INI"));
        if (c.folderNamedLikeTheFile)
            QDir().mkpath(inOther("CARSEL.INI"));
        else if (!c.file.isEmpty())
            testsupport::writeAll(inOther("CARSEL.INI"), c.file);
        transfer(sys->CWButton3, *c.folder ? QString(c.folder) : other);
        EXPECT_EQ(messages(), said("Import Fail.")) << c.what;
        EXPECT_EQ(dbBytes(), kOld) << c.what;
        EXPECT_EQ(G.Car_Index, 1) << c.what;
        EXPECT_EQ(G.Car_List.value(0).value(1), "Old") << c.what;
    }
    EXPECT_FALSE(QFileInfo(inProgram("history/B")).exists());
}

// The database cannot be replaced (the program folder is read-only): the old file stays.
TEST_F(SettingsTransferTest, RefusedImportWriteKeepsTheDatabase)
{
    ReadOnlyFolder folder(box.programDir());
    if (!folder.usable())
        GTEST_SKIP() << "no read-only folder can be made here";
    writeDb(kOld);
    ASSERT_TRUE(folder.makeReadOnly());
    testsupport::writeAll(inOther("CARSEL.INI"), kNew);
    transfer(sys->CWButton3, other);
    EXPECT_EQ(messages(), said("Import Fail."));
    EXPECT_EQ(dbBytes(), kOld);
}

TEST_F(SettingsTransferTest, ExportCopiesTheDatabase)
{
    testsupport::writeAll(inOther("CARSEL.INI"), kNew);
    transfer(sys->CWButton4, other);
    EXPECT_EQ(messages(), said("Export Complete."));
    EXPECT_EQ(testsupport::readAll(inOther("CARSEL.INI")), kOld);
    EXPECT_EQ(dbBytes(), kOld);
}

// No database to copy, a folder that is not there, a CARSEL.INI there that is a folder, another
// drive: "Export Fail.", never "Complete".
TEST_F(SettingsTransferTest, FailedExport)
{
    const struct {
        const char* what;
        bool database;
        QString folder;
    } cases[] = {
        {"no database", false, other},
        {"a missing folder", true, other + "/missing"},
        {"a folder named CARSEL.INI there", true, other + "/taken"},
        {"another drive", true, "D:\\transfer"},
    };
    QDir().mkpath(other + "/taken/CARSEL.INI");
    for (const auto& c : cases) {
        if (c.database)
            writeDb(kOld);
        else
            QFile::remove(cardb::filePath());
        transfer(sys->CWButton4, c.folder);
        EXPECT_EQ(messages(), said("Export Fail.")) << c.what;
    }
    EXPECT_FALSE(QFile::exists(inOther("CARSEL.INI")));
    EXPECT_FALSE(QFile::exists(other + "/missing"));
    EXPECT_TRUE(QFileInfo(other + "/taken/CARSEL.INI").isDir());
}
