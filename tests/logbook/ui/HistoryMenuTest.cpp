// The File menu's history file through its menu entries: Start, Cancel, Stop, the header and
// measurement lines the engine adds, and a file that cannot be written.
#include "logbook/ui/LogbookUiFixture.h"
#include "logbook/HistoryFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Triggers the Start and Stop entries as a user would and checks the outcome in G.Hist_State,
// G.Hist_File, panel 4, the enabled state of both entries and the exact bytes on disk. SetUp fixes
// the readings that go into a line, and measured() plays the engine between Start and Stop. A test
// queues the path for the save dialog before it triggers Start; with nothing queued the dialog
// counts as cancelled.
class HistoryMenuTest : public LogbookUiFixture {
protected:
    void SetUp() override
    {
        // The base has to run first: it provides the frame whose Stop entry is switched off below.
        LogbookUiFixture::SetUp();
        G.Eqp_Band = " WCDMA ";
        G.Direction_Text = "Reverse";
        frame->mnuhistorystop->setEnabled(false);
        analyzer.freq1 = "2110.0";
        analyzer.freq2 = "2140.0";
        analyzer.power1 = "43.0";
        analyzer.power2 = "43.0";
    }
    bool startOn() const { return frame->mnuhistorystart->isEnabled(); }
    bool stopOn() const { return frame->mnuhistorystop->isEnabled(); }
    // What the engine does for one measured IM level.
    void measured(short order, const QString& freq, float level)
    {
        // Without this guard the next line would switch a stopped or failed history on again.
        if (G.Hist_State == HistState::Off)
            return;
        // Records goes with measurement lines and Started with the header, so the state must be
        // set before the hook runs.
        G.Hist_State = HistState::Records;
        hook::call(hooks().writeHistory, order, freq, level);
    }
};

// Two CRLF lines, the second with 14 tab-separated columns; each measurement line must fill the
// same 14. The comparison is byte for byte, so blanks and tabs count.
const QByteArray kHeader =
    "Equipment : WCDMA     Serial No. : \r\n"
    "Date\tTime\tCarrier1[MHz]\tCarrier2[MHz]\tOutput Level1[dBm]\tOutput Level2[dBm]\t"
    "OFFSET[dB]\tALC ON/OFF\tScreen Mode\tIM Number[Order]\tIM Frequency[MHz]\t"
    "IM Measure[dBc]\tDirection\tMeasure Mode/Pass IM Level/decision\r\n";

TEST_F(HistoryMenuTest, StartRecordsAndStop)
{
    // No dot in the name, so ".log" is added. This also needs a documents folder without a dot in
    // its path.
    const QString chosen = box.documentsDir() + "/run1";
    box.responder.queue(chosen);
    frame->mnuhistorystart->trigger();

    const auto asked = requests(dialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].startDir, box.documentsDir());
    EXPECT_EQ(asked[0].fileName, "20241231_23_59_59.log");
    EXPECT_EQ(asked[0].filter, "LOG File (*.log*)");
    EXPECT_EQ(G.Hist_File, chosen + ".log");
    EXPECT_EQ(G.Hist_State, HistState::Started);
    EXPECT_FALSE(startOn());
    EXPECT_TRUE(stopOn());
    EXPECT_EQ(panel4(), "While history storing...");
    // The header is on disk as soon as Start returns, before any measurement.
    EXPECT_EQ(testsupport::readAll(chosen + ".log"), kHeader);

    measured(3, "1930.5", -103.25f);  // no mode button pressed
    // The readings are taken anew for each line: the first line keeps offset 0, OFF and an empty
    // screen mode, the second gets 1.5, ON and Sweep.
    analyzer.mode = 2;
    analyzer.alcOn = true;
    analyzer.offset = 1.5;
    measured(5, "1890.0", -120.f);
    EXPECT_EQ(testsupport::readAll(chosen + ".log"),
              kHeader +
                  "2024-12-31\t23:59:59\t2110.0 MHz\t2140.0 MHz\t43.0\t43.0\t0\tOFF\t\t3\t1930.5\t"
                  "-103.25\tReverse\t    -    \r\n"
                  "2024-12-31\t23:59:59\t2110.0 MHz\t2140.0 MHz\t43.0\t43.0\t1.5\tON\tSweep\t5\t"
                  "1890.0\t-120\tReverse\t    -    \r\n");

    frame->mnuhistorystop->trigger();
    EXPECT_EQ(G.Hist_State, HistState::Off);
    EXPECT_TRUE(startOn());
    EXPECT_FALSE(stopOn());
    EXPECT_EQ(panel4(), "HISTORY FILE SAVED!");
    ASSERT_EQ(box.responder.seen.back().text, "HISTORY FILE SAVED! .");
    EXPECT_EQ(box.responder.seen.back().style, 64);
    EXPECT_EQ(box.responder.seen.back().title, "HISTORY FILE SAVED!");
    measured(3, "1930.5", -100.f);  // off: nothing more
    EXPECT_TRUE(testsupport::readAll(chosen + ".log").endsWith("-120\tReverse\t    -    \r\n"));
}

TEST_F(HistoryMenuTest, CancelLeavesTheHistoryOff)
{
    // Nothing is queued, so the dialog is cancelled and no file name may be kept.
    frame->mnuhistorystart->trigger();
    EXPECT_EQ(G.Hist_State, HistState::Off);
    EXPECT_EQ(G.Hist_File, "");
    EXPECT_TRUE(startOn());
    EXPECT_FALSE(stopOn());
    EXPECT_EQ(panel4(), "Stop History");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HistoryMenuTest, StartReplacesAnExistingFile)
{
    // The name already has its extension and is used as it is. Start replaces the contents instead
    // of appending, so only the header remains.
    const QString chosen = box.documentsDir() + "/old.log";
    testsupport::writeAll(chosen, "older lines\r\n");
    box.responder.queue(chosen);
    frame->mnuhistorystart->trigger();
    EXPECT_EQ(testsupport::readAll(chosen), kHeader);
}

TEST_F(HistoryMenuTest, TheLogExtensionRule)
{
    // Only a path without any dot gains the extension. "/d/name." keeps its bare trailing dot,
    // because the dot alone is enough.
    const std::pair<QString, QString> cases[] = {
        {"/d/name", "/d/name.log"},
        {"/d/name.txt", "/d/name.txt"},
        {"/d.x/name", "/d.x/name"},  // a "." anywhere in the path
        {"/d/name.", "/d/name."},
    };
    for (const auto& [chosen, file] : cases)
        EXPECT_EQ(historyfile::withLogExtension(chosen), file) << chosen.toStdString();
}

TEST_F(HistoryMenuTest, AFailedWriteEndsTheHistoryWithOneMessage)
{
    // The header cannot be written: the folder does not exist.
    box.responder.queue(box.documentsDir() + "/no such folder/h.log");
    // The failure comes from the header write inside Start, so Start must undo itself: state Off,
    // file name cleared, and the entry enabled for another try.
    frame->mnuhistorystart->trigger();
    EXPECT_EQ(G.Hist_State, HistState::Off);
    EXPECT_EQ(G.Hist_File, "");
    EXPECT_TRUE(startOn());
    EXPECT_FALSE(stopOn());
    EXPECT_EQ(panel4(), "Stop History");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The history file could not be written.\r\n"));
    EXPECT_EQ(box.responder.seen.back().style, 48);

    // A file that goes away during the run: the next line fails, once.
    box.responder.seen.clear();
    const QString chosen = box.documentsDir() + "/run.log";
    box.responder.queue(chosen);
    frame->mnuhistorystart->trigger();
    QFile::remove(chosen);
    // A folder now takes the file's name, so the next write fails even if the writer would create
    // a missing file.
    QDir().mkpath(chosen);
    // The first call fails and turns the state Off; the other two return at the guard in
    // measured(), which leaves one message.
    for (int i = 0; i < 3; ++i)
        measured(3, "1930.5", -100.f);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(G.Hist_State, HistState::Off);
    EXPECT_EQ(panel4(), "Stop History");
}

TEST_F(HistoryMenuTest, AHeaderWithoutAFileAsksForOne)
{
    // Setting the state by hand skips the dialog, so G.Hist_File is still empty when the header is
    // asked for.
    G.Hist_State = HistState::Started;
    hook::call(hooks().writeHistory, short(0), QString("0"), 0.f);
    ASSERT_EQ(messages(), QStringList{"History file Not saved!(SELECT File Name!)"});
    EXPECT_EQ(box.responder.seen.back().style, 0);
    EXPECT_EQ(box.responder.seen.back().title, "Check history file name");
    // A measurement line without a file stays silent: the count remains at the header's one
    // message.
    G.Hist_State = HistState::Records;
    hook::call(hooks().writeHistory, short(3), QString("1930.5"), -100.f);
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
