// The history viewer: pages at the edge counts, rows and their highlight, activation afresh,
// a missing store, and the picked record's report.
#include "logbook/ui/LogbookUiFixture.h"
#include "logbook/ui/frmhistory.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Writes a small record store to disk, opens the viewer over it and checks the rows, the page
// label, the highlight and the report of the picked row. records() creates the log files and their
// index, and show() then loads and activates the form, so the store must be in place before
// show(). Buttons are worked through setValue, and dialogs answer from the queue as in the other
// form tests.
class HistoryViewerTest : public LogbookUiFixture {
protected:
    // The last folder has to agree with the fixture's site[5]; a test below changes that entry to
    // move the viewer to another site.
    QString siteDir() const { return box.file("history/KT/KT_M1"); }

    // n records, record k (1 = oldest) with the IM level -100 - k and the time 00:00:k.
    void records(int n)
    {
        QDir().mkpath(siteDir());
        QByteArray info;
        for (int k = 1; k <= n; ++k) {
            // The number is padded to six digits, so record 12 becomes Mast_A_20241231_000012.log.
            // As a time of day this holds up to 59 records.
            const QByteArray name = QStringLiteral("Mast_A_20241231_%1.log")
                                        .arg(k, 6, 10, QChar('0'))
                                        .toLatin1();
            // The second field holds "r" and the number instead of a time, so each shown row tells
            // which record it came from: record 25 reads "r25" with level -125.
            testsupport::writeAll(siteDir() + "/" + name,
                                  "2024 12 31,r" + QByteArray::number(k) + "," +
                                      QByteArray::number(-100 - k) +
                                      ",-60.6,-75.2,2110.0,2140.0,1930.5,43.0,OFF,1.2k,,PIM-,"
                                      "S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile,"
                                      "Mast,A,Kim,Corvalen,DOV Irederev Data Log,20240101,CHKSUM,"
                                      "3,-153,10m,OFF,True\r\n");
            info += name + "\r\n";
        }
        // The index lists the names oldest first, while the viewer shows the newest on top. For n
        // = 0 it is written empty, which makes an empty store and not a missing one.
        testsupport::writeAll(siteDir() + "/file.info", info);
    }

    frmhistory* show()
    {
        frmhistory* v = forms::get<frmhistory>();
        v->Show();
        // Activation is called directly, so the reading of the store does not depend on the window
        // system sending an activation.
        v->Form_Activate();
        return v;
    }
    // The time texts of the shown rows, top first ("" for a hidden row).
    static QStringList shownTimes(frmhistory* v)
    {
        QStringList out;
        // isVisibleTo asks whether the cell itself is hidden within the form, so the answer does
        // not depend on the form being on screen.
        for (int d = 0; d < 10; ++d)
            out << (v->CWNum_time(d).isVisibleTo(v) ? v->CWNum_time(d).Text() : QString());
        return out;
    }
    static QStringList times(std::initializer_list<int> ks)
    {
        QStringList out;
        // A 0 stands for a hidden row, which keeps the list at ten entries on a short page.
        for (int k : ks)
            out << (k == 0 ? QString() : "r" + QString::number(k));
        return out;
    }
    static bool picked(frmhistory* v, int d)
    {
        // Two cells are compared, so a highlight on one cell alone does not count as a picked row.
        return v->CWNum_pim(d).BackColor() == frmhistory::pickedColour() &&
               v->CWNum_date(d).BackColor() == frmhistory::pickedColour();
    }
};

TEST_F(HistoryViewerTest, TwentyFiveRecordsOnThreePages)
{
    records(25);
    frmhistory* v = show();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - History");
    EXPECT_EQ(v->LSite->Caption(), "Mast");
    EXPECT_EQ(v->Text1->Caption(), "Page 1/3");
    EXPECT_EQ(shownTimes(v), times({25, 24, 23, 22, 21, 20, 19, 18, 17, 16}));
    // Selected_Row counts from the bottom: screen row d is slot 9 - d, so the top row is 9.
    EXPECT_EQ(v->Selected_Row, 9);
    EXPECT_TRUE(picked(v, 0));
    EXPECT_FALSE(picked(v, 1));
    EXPECT_DOUBLE_EQ(v->CWNum_pim(0).Value(), -125);
    EXPECT_DOUBLE_EQ(v->CWNum_p2(0).Value(), 0);  // "OFF"

    struct Step {
        CWButton* button;
        const char* page;
        std::vector<int> rows;
    };
    // The steps build on each other. Index 0 moves one page and index 1 jumps to the end or the
    // start. The third step stays on page 3 and the fifth on page 1, since paging stops at both
    // ends.
    const Step steps[] = {
        {&v->CWBtn_pagedown(0), "Page 2/3", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
        {&v->CWBtn_pagedown(0), "Page 3/3", {5, 4, 3, 2, 1, 0, 0, 0, 0, 0}},
        {&v->CWBtn_pagedown(0), "Page 3/3", {5, 4, 3, 2, 1, 0, 0, 0, 0, 0}},
        {&v->CWBtn_pageup(1), "Page 1/3", {25, 24, 23, 22, 21, 20, 19, 18, 17, 16}},
        {&v->CWBtn_pageup(0), "Page 1/3", {25, 24, 23, 22, 21, 20, 19, 18, 17, 16}},
        {&v->CWBtn_pagedown(1), "Page 3/3", {5, 4, 3, 2, 1, 0, 0, 0, 0, 0}},
        {&v->CWBtn_pageup(0), "Page 2/3", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        s.button->setValue(true);
        // The button goes back to false so that the next step through it is again a change to
        // true.
        s.button->setValue(false);
        EXPECT_EQ(v->Text1->Caption(), s.page);
        QStringList want;
        for (int k : s.rows)
            want << (k == 0 ? QString() : "r" + QString::number(k));
        EXPECT_EQ(shownTimes(v), want) << s.page;
        EXPECT_TRUE(picked(v, 0));  // the pick stays where it was
    }
}

TEST_F(HistoryViewerTest, EdgeCountsOfOnePage)
{
    struct Case {
        int records;
        int shown;
    };
    // Ten records fill the page exactly and must not open a second one; no records still count as
    // one page.
    for (const Case c : {Case{10, 10}, Case{9, 9}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.records << " records");
        // Each case starts without the files of the one before.
        QDir(box.file("history")).removeRecursively();
        records(c.records);
        // The form is not unloaded between cases, so activation must also hide rows that the
        // larger case had shown.
        frmhistory* v = show();
        EXPECT_EQ(v->Text1->Caption(), "Page 1/1") << c.records;
        int shown = 0;
        for (int d = 0; d < 10; ++d)
            shown += v->CWNum_date(d).isVisibleTo(v) ? 1 : 0;
        EXPECT_EQ(shown, c.shown) << c.records;
        if (c.records == 9) {
            EXPECT_FALSE(v->CWNum_date(9).isVisibleTo(v));
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HistoryViewerTest, AMissingStoreSaysSoAndListsNothing)
{
    // records() was not called, so the history folder does not exist at all; an empty index would
    // give no message.
    frmhistory* v = show();
    EXPECT_EQ(messages(), QStringList{"History path not found."});
    EXPECT_EQ(box.responder.seen.back().style, 48);
    EXPECT_EQ(box.responder.seen.back().title, "Path not found!");
    EXPECT_EQ(v->Text1->Caption(), "Page 1/1");
    EXPECT_EQ(shownTimes(v), times({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(QFileInfo::exists(box.file("history")));  // looked up, not created
}

TEST_F(HistoryViewerTest, EveryShowingStartsAfreshAndAnEmptyRowMakesNoReport)
{
    records(3);
    frmhistory* v = show();
    v->CWNum_pim(2).setFocus();
    QTest::mouseClick(&v->CWNum_pim(2), Qt::LeftButton);
    // Screen row 2 is slot 9 - 2 = 7.
    EXPECT_EQ(v->Selected_Row, 7);
    EXPECT_TRUE(picked(v, 2));
    EXPECT_FALSE(picked(v, 0));

    // Another site without records: nothing of the first one stays.
    QDir().mkpath(box.file("history/KT/KT_M2"));
    // The empty index makes the second site a valid store, so no "path not found" message may
    // come.
    testsupport::writeAll(box.file("history/KT/KT_M2/file.info"), "");
    site[5] = "KT_M2";
    v->Hide();
    v = show();
    EXPECT_EQ(shownTimes(v), times({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The grid is checked as well as the rows, because old texts could stay behind cells that are
    // merely hidden.
    for (const auto& row : v->page.Page_Grid)
        for (const QString& f : row)
            EXPECT_TRUE(f.isEmpty());
    // The picked row is empty here, so the button must end before the dialog and without a
    // message.
    v->CWBt_output->setValue(true);
    v->CWBt_output->setValue(false);
    EXPECT_TRUE(requests(dialogs::Kind::SaveFile).isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HistoryViewerTest, TheLaterLineOfASecondAndHiddenRowsForOddNames)
{
    records(2);
    const QString second = siteDir() + "/Mast_A_20241231_000002.log";
    // The file of record 2 now has two lines, and the last one is shown: "late" with -99.9 in
    // place of "r2" with -102.
    testsupport::writeAll(second, testsupport::readAll(second) + "2024 12 31,late,-99.9\r\n");
    testsupport::writeAll(siteDir() + "/file.info",
                          testsupport::readAll(siteDir() + "/file.info") +
                              "../../../outside.log\r\nmissing.log\r\n");
    // Three folders up from the site folder lead exactly here. The file exists, so its blank row
    // comes from the name and not from a missing file.
    testsupport::writeAll(box.file("outside.log"), "2024 12 31,outside,-1\r\n");
    // Entries that cannot be shown still take up a row: the missing file is row 0, the outside
    // name row 1, and record 2 moves down to row 2.
    frmhistory* v = show();
    // Slots 6 to 9: r1, r2 (its later line), the outside name and the missing file.
    EXPECT_EQ(shownTimes(v), (QStringList{"", "", "late", "r1", "", "", "", "", "", ""}));
    EXPECT_DOUBLE_EQ(v->CWNum_pim(2).Value(), -99.9);
}

TEST_F(HistoryViewerTest, ThePickedRecordsReportKeepsItsFolder)
{
    records(12);
    G.Site_Title = "Mast A 3";
    // One second before the fixture's time, so the proposed file name shows that the clock is read
    // at the save.
    clk::setVirtual(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    frmhistory* v = show();
    QDir().mkpath(box.documentsDir() + "/reports");
    // Only one answer is queued; the second dialog below is therefore cancelled.
    box.responder.queue(box.documentsDir() + "/reports/r12.pdf");
    v->CWBt_output->setValue(true);
    v->CWBt_output->setValue(false);
    auto asked = requests(dialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].startDir, box.documentsDir() + "/Zelvo_Log");
    EXPECT_EQ(asked[0].fileName, "Mast A 3 2024-12-31  23.59.58.pdf");
    EXPECT_EQ(messages(), QStringList{"PDF File Save Complete!"});
    EXPECT_TRUE(QFileInfo::exists(box.documentsDir() + "/reports/r12.pdf"));
    if (pdftools::available()) {
        // The top row is record 12, so its level is -100 - 12, printed with one decimal.
        EXPECT_TRUE(pdftools::text(box.documentsDir() + "/reports/r12.pdf").contains("-112.0"));
    }

    // The next report starts where the last one went, also after the viewer was shown again.
    v->Hide();
    v = show();
    v->CWBt_output->setValue(true);
    v->CWBt_output->setValue(false);
    asked = requests(dialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].startDir, box.documentsDir() + "/reports");
    EXPECT_EQ(messages().size(), 1);  // cancelled: no message

    // A picked row that holds no record on the oldest page: no report.
    v->Row_Pick(9);
    // Twelve records leave two for the last page. The pick stays on screen row 9, which is empty
    // there, and the number of dialogs stays at two.
    v->CWBtn_pagedown(1).setValue(true);
    EXPECT_FALSE(v->CWNum_date(9).isVisibleTo(v));
    v->CWBt_output->setValue(true);
    EXPECT_EQ(requests(dialogs::Kind::SaveFile).size(), 2);
}

TEST_F(HistoryViewerTest, CloseReturnsToTheFieldScreen)
{
    int shownField = 0;
    // The counter stands in for the field screen, which is not built here.
    hooks().showFieldScreen = [&] { ++shownField; };
    records(1);
    frmhistory* v = show();
    v->CWbtnclose->setValue(true);
    EXPECT_EQ(shownField, 1);
    EXPECT_FALSE(v->isVisible());
    // Closing only hides the form, so it is still loaded for the next showing.
    EXPECT_TRUE(forms::loaded<frmhistory>());
}

} // namespace
