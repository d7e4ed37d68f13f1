// The carrier and site deletions on the database and the history store, and the administrator
// code of Pwd.ini.
#include "StoreFixture.h"
#include "core/state/ProgramState.h"
#include "logbook/CarSiteDelete.h"

#include <QDateTime>

namespace {

// Runs the deletions against a real CARSEL.INI and history folder in a sandbox. A test selects a
// carrier and site, calls one deletion, then compares three things that must agree: the codes left
// in the file, the folders left on disk and the selection in G.
class CarSiteDeleteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global state outlives a test, so it is cleared before the database is set up and
        // again in TearDown().
        resetProgramState();
        store.database();
        // The first entry names std::pair so that the list's type can be deduced. S10 is there
        // because its code begins with S1: a deletion that matched by prefix would take it too.
        for (const auto& [car, site] : {std::pair{"K1", "K1_M1"}, {"K1", "K1_R2"}, {"S1", "S1_A1"},
                                        {"S1", "S1_B2"}, {"S10", "S10_T1"}})
            store.record(car, site, QString(site) + "_x_20250307_080000.log");
    }
    void TearDown() override { resetProgramState(); }

    // The codes CARSEL.INI holds, in its order.
    QStringList fileCodes() const
    {
        // Carriers and their sites share one list, a carrier ahead of its own sites. value()
        // returns an empty string for a missing field, so a short line shows up as an empty code
        // instead of an assertion.
        QStringList codes;
        const QString text = QString::fromLatin1(testsupport::readAll(cardb::filePath()));
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            codes << f.value(f.value(0) == "car" ? cardb::kCarCode : cardb::kSiteCode);
        }
        return codes;
    }
    bool folder(const QString& relative) const { return QFileInfo(box.file("history/" + relative)).isDir(); }

    // Has to be declared before store, which is constructed from it; members are built in the
    // order of declaration.
    testsupport::Sandbox box{true, QDateTime(QDate(2025, 3, 7), QTime(12, 0))};
    StoreSetup store{box};
};

TEST_F(CarSiteDeleteTest, DeleteAllEmptiesTheListsSoNothingIsWrittenBack)
{
    testsupport::writeAll(box.file("Pwd.ini"), "1234\r\n");
    StoreSetup::select("S1", "S1_A1");
    logbook::deleteAll();
    EXPECT_FALSE(QFileInfo::exists(cardb::filePath()));
    EXPECT_FALSE(QFileInfo::exists(box.file("history")));
    EXPECT_TRUE(QFileInfo::exists(box.file("Pwd.ini")));  // nothing above history/ goes
    EXPECT_EQ(G.Car_Index, 0);
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(G.Car_Count, 0);
    EXPECT_EQ(G.Site_Count, 0);
    EXPECT_EQ(G.Car_Site_Count, 0);
    // A later save writes an empty database, not the old records.
    EXPECT_TRUE(logbook::deleteSite().ok);
    EXPECT_EQ(testsupport::readAll(cardb::filePath()), "");
    // No carrier is selected after deleteAll(), so there is nothing to act on and the result is
    // empty rather than a failed save.
    EXPECT_EQ(logbook::deleteCarrierSites(1), std::nullopt);
}

TEST_F(CarSiteDeleteTest, DeleteSiteMovesTheSelectionBack)
{
    struct Case {
        const char* site;
        int selectedAfter;
        QStringList codes;
    };
    const Case cases[] = {
        {"K1_R2", 1, {"K1", "K1_M1", "S10", "S10_T1", "S1", "S1_A1", "S1_B2"}},
        {"K1_M1", 0, {"K1", "S10", "S10_T1", "S1", "S1_A1", "S1_B2"}},
    };
    // The cases build on each other: K1_R2 is the second site, so the selection drops to 1; then
    // K1_M1 is the first, and it drops to 0, no site.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        StoreSetup::select("K1", c.site);
        EXPECT_TRUE(logbook::deleteSite().ok);
        EXPECT_EQ(G.Site_Index, c.selectedAfter);
        EXPECT_EQ(fileCodes(), c.codes);
        EXPECT_FALSE(folder(QString("K1/") + c.site));
    }
    // The carrier's folder stays even when its last site is gone.
    EXPECT_TRUE(folder("K1"));
}

TEST_F(CarSiteDeleteTest, SitesOnlyTakesTheCarriersOwnSites)
{
    StoreSetup::select("S1", "S1_B2");
    // Option 1 removes the sites and keeps the carrier, which also stays selected; option 2
    // removes the carrier as well.
    const auto r = logbook::deleteCarrierSites(1);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(fileCodes(), (QStringList{"K1", "K1_M1", "K1_R2", "S10", "S10_T1", "S1"}));
    EXPECT_TRUE(folder("S1"));
    EXPECT_FALSE(folder("S1/S1_A1"));
    EXPECT_FALSE(folder("S1/S1_B2"));
    EXPECT_TRUE(folder("S10/S10_T1"));
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(cardb::selectedCarrier().value(cardb::kCarCode), "S1");
}

TEST_F(CarSiteDeleteTest, SitesAndCarriersSelectsTheCarrierBefore)
{
    StoreSetup::select("S1", "S1_A1");  // SK Tel, third by name
    const auto r = logbook::deleteCarrierSites(2);
    ASSERT_TRUE(r);
    EXPECT_EQ(fileCodes(), (QStringList{"K1", "K1_M1", "K1_R2", "S10", "S10_T1"}));
    EXPECT_FALSE(folder("S1"));
    EXPECT_TRUE(folder("S10/S10_T1"));
    // The file order is K1, S10, S1, so deleting number 3 leaves number 2 selected, which is S10.
    EXPECT_EQ(G.Car_Index, 2);
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(cardb::selectedCarrier().value(cardb::kCarCode), "S10");

    StoreSetup::select("K1", "K1_M1");  // the first carrier: none selected afterwards
    ASSERT_TRUE(logbook::deleteCarrierSites(2));
    EXPECT_EQ(G.Car_Index, 0);
    EXPECT_EQ(fileCodes(), (QStringList{"S10", "S10_T1"}));
}

TEST_F(CarSiteDeleteTest, NothingWithoutACarrierOrForAnotherEraseOption)
{
    // Kept as raw bytes, so even a save that changed nothing but the layout of the file would be
    // noticed.
    const QByteArray before = testsupport::readAll(cardb::filePath());
    StoreSetup::select("none");
    EXPECT_EQ(logbook::deleteCarrierSites(1), std::nullopt);
    StoreSetup::select("K1", "K1_M1");
    EXPECT_EQ(logbook::deleteCarrierSites(3), std::nullopt);
    EXPECT_EQ(testsupport::readAll(cardb::filePath()), before);
    EXPECT_TRUE(folder("K1/K1_M1"));
}

TEST_F(CarSiteDeleteTest, AnUnwritableDatabaseIsReported)
{
    StoreSetup::select("K1", "K1_M1");
    // The file has to go first, since a folder cannot be created under a name that a file holds.
    QFile::remove(cardb::filePath());
    QDir().mkpath(cardb::filePath());  // a folder where the file goes
    const cardb::SaveResult r = logbook::deleteSite();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(CarSiteDeleteTest, TheAdministratorCode)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // nothing: no Pwd.ini
        QString entry;
        bool accepted;
    };
    // Only the first line counts, compared exactly and untrimmed. An empty code is refused even
    // for an empty entry; otherwise a blank or absent Pwd.ini would let anyone in.
    const Case cases[] = {
        {"the right code", QByteArray("1234\r\n5678\r\n"), "1234", true},
        {"the second line is not the code", QByteArray("1234\r\n5678\r\n"), "5678", false},
        {"a wrong code", QByteArray("1234\r\n"), "4321", false},
        {"a longer entry", QByteArray("1234\r\n"), "12345", false},
        {"blanks count", QByteArray(" 1234\r\n"), "1234", false},
        {"the code with its blanks", QByteArray(" 1234\r\n"), " 1234", true},
        {"no line end", QByteArray("1234"), "1234", true},
        {"an empty entry", QByteArray("1234\r\n"), "", false},
        {"an empty first line", QByteArray("\r\n1234\r\n"), "", false},
        {"an empty first line and a code", QByteArray("\r\n1234\r\n"), "1234", false},
        {"an empty file", QByteArray(""), "", false},
        {"no Pwd.ini", std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case wrote, so the case without a file really has none. That
        // case comes last, which leaves the name free for the folder made after the loop.
        QFile::remove(box.file("Pwd.ini"));
        if (c.file)
            testsupport::writeAll(box.file("Pwd.ini"), *c.file);
        EXPECT_EQ(logbook::adminCodeAccepted(logbook::adminCode(), c.entry), c.accepted);
    }
    QDir().mkpath(box.file("Pwd.ini"));  // unreadable: a folder
    EXPECT_FALSE(logbook::adminCodeAccepted(logbook::adminCode(), ""));
}

} // namespace
