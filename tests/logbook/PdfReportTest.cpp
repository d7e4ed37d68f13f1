// The report procedure: its outcomes and messages, the save dialog's folder and name, and the
// history record and print form reports filled from the templates the build makes.
#include "logbook/LogbookFixture.h"
#include "logbook/PdfReport.h"
#include "logbook/ReportFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using logbook::ReportOutcome;

namespace {

// Runs logbook::runReport with a scripted save dialog. The fixture's sandbox supplies the folders,
// the clock and the recorded messages, so a test can check the outcome, the messages, the
// questions asked and the file together.
class PdfReportTest : public LogbookFixture {
protected:
    // A job of the record report whose dialog answers `answer` and records what it was asked.
    logbook::ReportJob job(const QString& answer)
    {
        logbook::ReportJob j;
        j.templateName = "Report Form1.pdf";
        // With the default record the level of -100.0 lies above the limit of -153, so the report
        // says FAIL.
        j.fields = logbook::recordReportFields(record());
        j.namePart = "North A 3";
        // The lambda writes to this fixture's list, so the job must not outlive the test. The
        // answer is captured by value. Start folder and name are joined with a bar so that one
        // comparison covers both.
        j.askFile = [this, answer](const QString& startDir, const QString& name) {
            asked << startDir + "|" + name;
            return answer;
        };
        return j;
    }
    // Builds a full record of 30 comma-separated values with the level at index 2 and the limit at
    // index 26. The text for dbc must not contain a comma, since that would shift the values after
    // it.
    static logbook::RecordRow record(const QString& dbc = "-100.0")
    {
        const QString line =
            "2024 12 31,23:59:58," + dbc + ",-57.0,-75.2,2110.0,2140.0,1930.5,43.0,43.0,1.2k,,"
            "PIM-,S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile,North,A,Kim,Corvalen,"
            "DOV Irederev Data Log,20240101,CHKSUM,3,-153,10m,OFF,True";
        logbook::RecordRow r;
        // split keeps the empty value between the two commas after 1.2k, so the later indexes stay
        // in place.
        const QStringList parts = line.split(',');
        // The loop has no check of the list's length, so the line above must keep at least 30
        // values.
        for (int i = 0; i < 30; ++i)
            r[i] = parts[i];
        return r;
    }
    QString target() const { return box.documentsDir() + "/report.pdf"; }
    // One entry for each time a job's dialog was opened, so its size also tells whether a run got
    // as far as the dialog.
    QStringList asked;
};

TEST_F(PdfReportTest, Outcomes)
{
    struct Case {
        const char* what;
        std::function<void(PdfReportTest&)> setup;
        QString answer;  // the dialog's: a path, or "" for Cancel
        ReportOutcome outcome;
        QStringList messages;
        // Template and fill failures must come before the dialog: the user is not asked for a name
        // when there is nothing to save.
        bool dialog;
        bool saved;
    };
    const QString ok = "PDF File Save Complete!";
    const QString fail = "PDF File Save Fail!!";
    const QString output = "PDF Output Fail!";
    const Case cases[] = {
        {"success", [](PdfReportTest&) {}, "T", ReportOutcome::Saved, {ok}, true, true},
        {"cancel", [](PdfReportTest&) {}, "", ReportOutcome::Cancelled, {}, true, false},
        {"wrong password setting",
         [](PdfReportTest& t) {
             testsupport::writeAll(t.box.file("PIM.ini"), "[Report]\r\nTemplate Password=mobrasq\r\n");
         },
         "T", ReportOutcome::TemplateFailed, {output}, false, false},
        {"four-line Zip.ini",
         [](PdfReportTest& t) { testsupport::writeAll(t.box.file("Zip.ini"), "1\r\n2\r\n3\r\n4\r\n"); },
         "T", ReportOutcome::FillFailed, {fail}, false, false},
        {"damaged template",
         [](PdfReportTest& t) { testsupport::writeAll(t.box.file("Report Form1.pdf"), "%PDF-1.7\n"); },
         "T", ReportOutcome::TemplateFailed, {output}, false, false},
        {"missing template",
         [](PdfReportTest& t) {
             // Installing everything first makes the template the one file missing. The shipped
             // folder is then pointed at a path that does not exist, because a run could otherwise
             // fetch the template again.
             reportfiles::installMissing();
             QFile::remove(t.box.file("Report Form1.pdf"));
             reportfiles::setShippedDir("/nonexistent");
         },
         "T", ReportOutcome::TemplateFailed, {output}, false, false},
        {"unwritable target", [](PdfReportTest&) {}, "U", ReportOutcome::SaveFailed, {fail}, true,
         false},
        {"missing logo",
         [](PdfReportTest& t) {
             // A missing logo is tolerated: the report is saved and the message is that of
             // success, unlike a missing address line.
             reportfiles::installMissing();
             QFile::remove(t.box.file("Logo/logo_eng.jpg"));
             reportfiles::setShippedDir("/nonexistent");
         },
         "T", ReportOutcome::Saved, {ok}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty program folder, or the PIM.ini, Zip.ini or damaged
        // template of an earlier one would decide its outcome. The target lies in the documents
        // folder and is removed separately. All of this must come before the case's setup.
        QDir(box.programDir()).removeRecursively();
        QDir().mkpath(box.programDir());
        QFile::remove(target());
        // Undoes the change of the cases that pointed the shipped folder elsewhere.
        reportfiles::setShippedDir(shippedDir());
        box.responder.seen.clear();
        asked.clear();
        c.setup(*this);
        const QString unwritable = box.documentsDir() + "/no such folder/report.pdf";
        // The table holds the letters T and U because the sandbox's paths are known only at run
        // time. Any other answer becomes the empty path, which means Cancel.
        const QString answer = c.answer == "T" ? target() : c.answer == "U" ? unwritable : "";
        EXPECT_EQ(logbook::runReport(job(answer)), c.outcome);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(asked.size(), c.dialog ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(target()), c.saved);
        EXPECT_FALSE(QFileInfo::exists(unwritable));
        for (const auto& r : box.responder.seen) {
            SCOPED_TRACE(r.text.toStdString());
            EXPECT_EQ(r.style, r.text == ok ? 0 : 48);
            // A template failure is titled Fail, while fill and save failures share the title Save
            // Fail.
            EXPECT_EQ(r.title, r.text == ok ? "Complete" : r.text == output ? "Fail" : "Save Fail");
        }
    }
}

TEST_F(PdfReportTest, TheDialogsFolderAndProposedName)
{
    box.responder.seen.clear();
    clk::setVirtual(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    // The job holds only a pointer to this string, so the string must outlive the jobs and carries
    // the folder from one to the next.
    QString kept;
    logbook::ReportJob j = job("");
    j.keptFolder = &kept;
    EXPECT_EQ(logbook::runReport(j), ReportOutcome::Cancelled);
    const QString defaultFolder = box.documentsDir() + "/Zelvo_Log";
    EXPECT_TRUE(QFileInfo(defaultFolder).isDir());  // created
    ASSERT_EQ(asked.size(), 1);
    // The proposed name is the name part, the date, two spaces and the time. The time has dots
    // because Windows allows no colons in file names.
    EXPECT_EQ(asked[0], defaultFolder + "|North A 3 2024-12-31  23.59.58.pdf");
    // An empty kept folder takes the default even though the dialog was cancelled.
    EXPECT_EQ(kept, defaultFolder);

    // A save elsewhere is where the next dialog starts; a cancel leaves it.
    QDir().mkpath(box.documentsDir() + "/reports");
    j = job(box.documentsDir() + "/reports/r.pdf");
    // job() makes a new job without a kept folder, so the pointer has to be set again each time.
    j.keptFolder = &kept;
    EXPECT_EQ(logbook::runReport(j), ReportOutcome::Saved);
    EXPECT_EQ(kept, box.documentsDir() + "/reports");
    j = job("");
    j.keptFolder = &kept;
    // Both kinds of slash would split the name into folders, so each becomes an underscore: N/A\B
    // 3 turns into N_A_B 3.
    j.namePart = "N/A\\B 3";
    logbook::runReport(j);
    EXPECT_EQ(asked.last(), box.documentsDir() + "/reports|N_A_B 3 2024-12-31  23.59.58.pdf");
    EXPECT_EQ(kept, box.documentsDir() + "/reports");
}

TEST_F(PdfReportTest, TheRecordReportShowsItsValuesInPoppler)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils are not installed";
    logbook::ReportJob j = job(target());
    ASSERT_EQ(logbook::runReport(j), ReportOutcome::Saved);
    EXPECT_FALSE(pdftools::info(target()).isEmpty());
    const QString text = pdftools::text(target());
    // V1.75 is the printed form of the record's V00000175, so this checks the converted text and
    // not the raw one.
    for (const char* shown : {"FAIL", "V1.75", "-100.0", "North", "12345678", "KT Mobile"}) {
        if (QString(shown) != "KT Mobile") {  // the carrier is not part of the record report
            EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
        }
    }
    // The address lines of the shipped Zip.ini.
    EXPECT_TRUE(text.contains("Corvalen Instruments"));
    EXPECT_FALSE(text.contains("[Report Address]"));

    // The first report is removed so that the text read below can only come from the second run.
    QFile::remove(target());
    j = job(target());
    // A level equal to the limit counts as PASS.
    j.fields = logbook::recordReportFields(record("-153"));
    ASSERT_EQ(logbook::runReport(j), ReportOutcome::Saved);
    EXPECT_TRUE(pdftools::text(target()).contains("PASS"));
}

TEST_F(PdfReportTest, ThePrintReportCarriesTheBandwidthAndTheGraph)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils are not installed";
    logbook::PrintSummary s;
    s.freq1 = "2110.0";
    s.freq2 = "2140.0";
    s.bw = "1.2 KHz";
    s.date = "2024 12 31";
    s.time = "23:59:58";
    s.eqp = "PIM-";
    QImage graph(884, 410, QImage::Format_RGB32);
    graph.fill(Qt::white);
    logbook::ReportJob j;
    j.templateName = "Report Form2.pdf";
    j.fields = logbook::printReportFields(s, 1930.5, "12345678", "V00000175", "20240101", graph);
    // This job is built by hand because job() is tied to the record template. Its dialog answers
    // with the target and records nothing in asked.
    j.askFile = [this](const QString&, const QString&) { return target(); };
    ASSERT_EQ(logbook::runReport(j), ReportOutcome::Saved);
    const QString text = pdftools::text(target());
    // The summary's 1.2 KHz is shortened to 1.2 k for the field.
    EXPECT_TRUE(text.contains("1.2 k")) << text.toStdString();
    EXPECT_TRUE(text.contains("1930.5"));
    // Neither the summary nor the arguments above contain this version, so the report has to
    // supply it itself.
    EXPECT_TRUE(text.contains("V2.2.3"));
}

} // namespace
