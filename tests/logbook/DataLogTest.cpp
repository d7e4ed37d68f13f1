// The data log: the record line, the record file's name and place, file.info, and what a
// failure leaves behind.
#include "logbook/LogbookFixture.h"
#include "logbook/DataLog.h"
#include "logbook/RecordName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using logbook::LogResult;

namespace {

// Writes records through Write_Data_Log() and reads the files back. The fixture's carrier, site,
// settings and field are the input, and its clock stands at 2024-12-31 23:59:59 until a test
// advances it, so file names are known beforehand.
class DataLogTest : public LogbookFixture {
protected:
    // Built from the codes, carrier[8] and site[5], not from the names, so a test may change the
    // site's name without moving the folder.
    QString siteDir() const { return box.file("history/KT/KT_M1"); }
    QByteArray info() const { return testsupport::readAll(siteDir() + "/file.info"); }
    QStringList filesOfSite() const
    {
        // Folders are listed too, so a stray subfolder would show. Sorting by name is
        // case-sensitive and puts capitals first: "Mast_..." comes before "file.info".
        return QDir(siteDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(DataLogTest, AGoldenRecordByteForByte)
{
    // A letter outside ASCII shows the encoding: it is the single Latin-1 byte E5 in the record
    // and in file.info, while the file's name on disk keeps the real character.
    site[1] = QString::fromUtf8("Måst");
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);

    const QByteArray expected =
        "2024 12 31,23:59:59,-103.6,-60.6,-75.2,2110.0,2140.0,1930.5,43.0,OFF,1.2k,,PIM-,"
        "S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile,M\xe5st,A,Kim,Corvalen,"
        "DOV Irederev Data Log,20240101,CHKSUM,3,-153,10m,OFF,True\r\n";
    const QString name = QString::fromUtf8("Måst_A_20241231_235959.log");
    EXPECT_EQ(testsupport::readAll(siteDir() + "/" + name), expected);
    // Without the final CR LF the line has 30 fields. The empty model code still takes its place,
    // which is why two commas follow "1.2k".
    EXPECT_EQ(QByteArray(expected).chopped(2).split(',').size(), 30);
    EXPECT_EQ(info(), "M\xe5st_A_20241231_235959.log\r\n");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DataLogTest, TheImFrequencyInItsShortestForm)
{
    // 869.1 has no exact float. Widened to double it reads 869.09998, so the text has to come from
    // the float's own shortest form; whole numbers get no decimals.
    const std::pair<float, const char*> cases[] = {
        {1930.5f, "1930.5"}, {2080.f, "2080"}, {1932.25f, "1932.25"}, {0.f, "0"}, {869.1f, "869.1"}};
    for (const auto& [value, text] : cases) {
        G.Im_Freq[3] = value;
        EXPECT_EQ(logbook::dataLogFields(logbook::takeSnapshot()).at(7), text) << value;
    }
}

TEST_F(DataLogTest, ModelCodeFieldsAndLiterals)
{
    // The fields are built from a snapshot, so a change to the state shows only after a new one is
    // taken, as is done twice below.
    const QStringList empty = logbook::dataLogFields(logbook::takeSnapshot());
    EXPECT_EQ(empty.at(11), "");
    EXPECT_EQ(empty.at(12), "PIM-");
    G.Model_Code = "Z7Q";
    const QStringList f = logbook::dataLogFields(logbook::takeSnapshot());
    EXPECT_EQ(f.at(11), "Z7Q");
    EXPECT_EQ(f.at(12), "PIM-Z7Q");
    EXPECT_EQ(f.at(15), "V2.2.3");
    EXPECT_EQ(f.at(24), "CHKSUM");
    settings.alcOn = false;
    field.dbc = "_ _ _._";
    const QStringList g = logbook::dataLogFields(logbook::takeSnapshot());
    EXPECT_EQ(g.at(29), "False");
    // The reading is passed through as text, so a display without a number is logged just as it
    // stands.
    EXPECT_EQ(g.at(2), "_ _ _._");
}

TEST_F(DataLogTest, RecordNamesFromSiteFeedAndClock)
{
    struct Case {
        QString site, feed, name;
    };
    // Separators and the tab turn into underscores, and underscores already in a name stay. An
    // empty feed leaves two in a row.
    const Case cases[] = {
        {"Mast", "", "Mast__20241231_235959.log"},
        {"Mast", "A/B", "Mast_A_B_20241231_235959.log"},
        {"a\\b", QString("x\ty"), "a_b_x_y_20241231_235959.log"},
        {"Site_1", "F_2", "Site_1_F_2_20241231_235959.log"},
        {"..", "", "..__20241231_235959.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString name = logbook::recordFileName(c.site, c.feed, clk::Now());
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(logbook::isPlainFileName(name)) << name.toStdString();
        // Reading the name back has to work although site and feed may hold underscores
        // themselves, so the stamp cannot be found by counting parts from the left.
        const auto stamp = logbook::recordStamp(name);
        ASSERT_TRUE(stamp) << name.toStdString();
        EXPECT_EQ(stamp->date, QDate(2024, 12, 31));
        EXPECT_EQ(stamp->time, QTime(23, 59, 59));
        // The key is the stamp without century and seconds: 2024-12-31 23:59:59 becomes
        // 2412312359.
        EXPECT_EQ(logbook::recordTimeKey(name).value_or(""), "2412312359");
    }
}

TEST_F(DataLogTest, AFeedWithASlashStaysInTheSiteFolder)
{
    site[2] = "A/B";
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    // Exactly two entries: an unreplaced slash would have made a folder "Mast_A" instead.
    EXPECT_EQ(filesOfSite(), QStringList({"Mast_A_B_20241231_235959.log", "file.info"}));
    EXPECT_EQ(info(), "Mast_A_B_20241231_235959.log\r\n");
}

TEST_F(DataLogTest, CommasInNameTextsKeepThirtyFields)
{
    carrier[1] = "KT, Inc";
    site = QStringList{"", "North, Hill", "A,B", "3,4", "Kim,Lee", "KT_M1"};
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    // The record's name starts with a capital N and so sorts ahead of file.info.
    const QString name = filesOfSite().first();
    const QStringList fields =
        QString::fromLatin1(testsupport::readAll(siteDir() + "/" + name)).trimmed().split(',');
    // Commas in the texts become semicolons. One left in place would shift the later fields; the
    // -153 at index 26 confirms that nothing moved.
    ASSERT_EQ(fields.size(), 30);
    EXPECT_EQ(fields[17], "KT; Inc");
    EXPECT_EQ(fields[18], "North; Hill");
    EXPECT_EQ(fields[19], "A;B");
    EXPECT_EQ(fields[20], "Kim;Lee");
    EXPECT_EQ(fields[25], "3;4");
    EXPECT_EQ(fields[26], "-153");
}

TEST_F(DataLogTest, TwoRecordsOfOneSecondShareTheirFile)
{
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    field.dbc = "-110.2";
    // The clock has not moved, so the name is the same and the line is appended. file.info still
    // gets a line per record, here the same name twice.
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    const QList<QByteArray> lines =
        testsupport::readAll(siteDir() + "/Mast_A_20241231_235959.log").split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last CR LF
    EXPECT_TRUE(lines[1].startsWith("2024 12 31,23:59:59,-110.2,"));
    EXPECT_EQ(info(), "Mast_A_20241231_235959.log\r\nMast_A_20241231_235959.log\r\n");
}

TEST_F(DataLogTest, AFolderDeletedByHandComesBackWithANewFileInfo)
{
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    QDir(siteDir()).removeRecursively();
    // One second on is midnight of the new year, which gives the second record a different name.
    // file.info then lists that one alone, as the old list went with the folder.
    clk::advance(1000);
    ASSERT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    EXPECT_EQ(info(), "Mast_A_20250101_000000.log\r\n");
}

TEST_F(DataLogTest, AnUnwritableRecordLeavesNoFileInfoLineAndOneMessagePerRunOfFailures)
{
    // A folder where the record file belongs: the record cannot be written.
    QDir().mkpath(siteDir() + "/Mast_A_20241231_235959.log");
    // Created empty so that the check after the loop reads an existing file and sees that no name
    // was added.
    testsupport::writeAll(siteDir() + "/file.info", "");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "attempt " << i + 1);
        EXPECT_EQ(logbook::Write_Data_Log(), LogResult::RecordFailed);
    }
    EXPECT_EQ(info(), "");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The data log record could not be saved.\r\n"));
    EXPECT_EQ(box.responder.seen.back().style, 48);

    // A record written ends the run; the next failure is reported again.
    QDir(siteDir() + "/Mast_A_20241231_235959.log").removeRecursively();
    EXPECT_EQ(logbook::Write_Data_Log(), LogResult::Written);
    // The clock still stands, so an empty feed is used to get a new name, which a folder then
    // blocks.
    site[2] = "";
    QDir().mkpath(siteDir() + "/Mast__20241231_235959.log");
    EXPECT_EQ(logbook::Write_Data_Log(), LogResult::RecordFailed);
    EXPECT_EQ(messages().size(), 2);
    // Only the successful record is listed; neither the failures before it nor the one after it
    // left a line.
    EXPECT_EQ(info(), "Mast_A_20241231_235959.log\r\n");
}

TEST_F(DataLogTest, NoSelectionOrARefusedCodeWritesNothingAnywhere)
{
    struct Case {
        const char* what;
        std::function<void(DataLogTest&)> change;
        LogResult result;
    };
    // An empty record means nothing is selected. A code that is empty, missing, made of dots or
    // holds a separator is refused, since it would lead out of the record's own folder.
    const Case cases[] = {
        {"no carrier", [](DataLogTest& t) { t.carrier.clear(); }, LogResult::NoSelection},
        {"no site", [](DataLogTest& t) { t.site.clear(); }, LogResult::NoSelection},
        {"empty carrier code", [](DataLogTest& t) { t.carrier[8] = ""; }, LogResult::BadFolder},
        {"carrier code ..", [](DataLogTest& t) { t.carrier[8] = ".."; }, LogResult::BadFolder},
        {"site code .", [](DataLogTest& t) { t.site[5] = "."; }, LogResult::BadFolder},
        {"site code with a separator", [](DataLogTest& t) { t.site[5] = "../../x"; },
         LogResult::BadFolder},
        {"short site record", [](DataLogTest& t) { t.site = QStringList{"", "Mast"}; },
         LogResult::BadFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change the fixture's own lists, so these copies put them back for the next
        // one.
        const QStringList keepCarrier = carrier, keepSite = site;
        c.change(*this);
        // Ends the run of failures by hand; otherwise the message of the first case would silence
        // the later ones and the count of 1 would fail.
        G.Log_Fail_Shown = 0;
        box.responder.seen.clear();
        EXPECT_EQ(logbook::Write_Data_Log(), c.result);
        EXPECT_EQ(messages().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(box.file("history")));
        EXPECT_FALSE(QFileInfo::exists(box.programDir() + "/../x"));
        carrier = keepCarrier;
        site = keepSite;
    }
}

TEST_F(DataLogTest, RecordStampsAreTakenFromTheEnd)
{
    // The stamp is the last 19 characters, 15 for date and time plus ".log", so it may stand alone
    // or follow other text. nullptr means no key: the name is too short, has another separator or
    // ending, or gives an impossible date or time.
    const std::pair<QString, const char*> cases[] = {
        {"A_B_C_20240102_030405.log", "2401020304"},
        {"_20240102_030405.log", "2401020304"},
        {"20240102_030405.log", "2401020304"},
        {"0240102_030405.log", nullptr},      // 18 characters
        {"x_20241302_030405.log", nullptr},   // month 13
        {"x_20240102_250405.log", nullptr},   // hour 25
        {"x_20240102-030405.log", nullptr},
        {"x_20240102_030405.txt", nullptr},
        {"x_2024o102_030405.log", nullptr},
        {"", nullptr},
    };
    for (const auto& [name, key] : cases) {
        const auto k = logbook::recordTimeKey(name);
        if (key)
            EXPECT_EQ(k.value_or("none"), key) << name.toStdString();
        else
            EXPECT_FALSE(k) << name.toStdString();
    }
}

} // namespace
