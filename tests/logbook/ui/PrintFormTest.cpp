// The print form: what its load shows, its report and the Save button after each outcome.
#include "logbook/ui/LogbookUiFixture.h"
#include "logbook/ui/frmPrint.h"
#include "screens/ui/frmMain.h"

#include <QFileInfo>

namespace {

// Opens the print form through the main window's menu, compares its labels with the readings set
// in SetUp, and saves a PDF through the queued dialog answers. The labels are filled once at the
// load, while the report takes the IM frequency at the save, so tests change readings in between
// to tell the two apart. Tests that open the form repeatedly unload it before the next case.
class PrintFormTest : public LogbookUiFixture {
protected:
    void SetUp() override
    {
        LogbookUiFixture::SetUp();
        analyzer.editFreq1 = 2110;
        analyzer.editFreq2 = 2140;
        analyzer.imFreq = 2080;
        // The two levels appear in lblpower(1) and lblpower(2), so 43.5 belongs to index 2.
        G.Tx_Level_Set = {43.f, 43.5f};
        G.Site_Title = "Mast A 3";
    }
    frmPrint* open()
    {
        G.Analyzer_On = 1;
        frame->mnuprint_Click();
        // forms::get would itself load a missing form and so hide a click that opened nothing;
        // callers therefore check for nullptr.
        return forms::loaded<frmPrint>() ? forms::get<frmPrint>() : nullptr;
    }
    QString target() const { return box.documentsDir() + "/print.pdf"; }
};

TEST_F(PrintFormTest, TheLoadShowsTheSummary)
{
    struct Case {
        bool carrier, site;
        QStringList shown;  // carrier, site, feeder, sector
    };
    // The site texts depend on the carrier: without one, all four read "Unknown" even though a
    // site is set. With a carrier alone only its name appears.
    const Case cases[] = {
        {false, true, {"Unknown", "Unknown", "Unknown", "Unknown"}},
        {true, false, {"KT Mobile", "Unknown", "Unknown", "Unknown"}},
        {true, true, {"KT Mobile", "Mast", "A", "3"}},
    };
    // The loop overwrites both lists, so copies are kept to restore them for later cases.
    const QStringList keepCarrier = carrier, keepSite = site;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "carrier " << c.carrier << ", site " << c.site);
        carrier = c.carrier ? keepCarrier : QStringList();
        site = c.site ? keepSite : QStringList();
        frmPrint* f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->windowTitle(), "Print & File Save");
        EXPECT_EQ(QStringList({f->txtcar->Text(), f->txtsite->Text(), f->txtfeed->Text(),
                               f->txtsec->Text()}),
                  c.shown);
        EXPECT_EQ(f->txtEqp->Text(), "PIM-");
        EXPECT_EQ(f->txtdate->Text(), "2024 12 31");
        EXPECT_EQ(f->lblfreq(1).Caption(), "2110.0");
        EXPECT_EQ(f->lblpower(2).Caption(), "43.5");
        EXPECT_EQ(f->lblbw->Caption(), "1.2 KHz");
        EXPECT_EQ(f->lblalc->Caption(), "False");
        EXPECT_EQ(f->lblstep->Caption(), "0");
        EXPECT_FALSE(forms::loaded<frmMain>()) << "no analyzer screen loaded for its colours";
        EXPECT_TRUE(f->lblSn->isHidden());
        f->CWbtnclose->setValue(true);
        EXPECT_FALSE(forms::loaded<frmPrint>());
        // The closed form is deleted now, so that the next case loads a new one with its own
        // texts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PrintFormTest, ShownAgainWhileLoadedItKeepsItsLoad)
{
    frmPrint* f = open();
    ASSERT_NE(f, nullptr);
    // Changed after the load: the second open() returns the same form, and its label stays at
    // 2110.0.
    analyzer.editFreq1 = 2120;
    EXPECT_EQ(open(), f);
    EXPECT_EQ(f->lblfreq(1).Caption(), "2110.0");
    hook::call(hooks().unloadPrintForm);
    EXPECT_FALSE(forms::loaded<frmPrint>());
}

TEST_F(PrintFormTest, TheSaveButtonAfterEachOutcome)
{
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool answer;  // the dialog gives the target (else Cancel)
        QStringList messages;
        bool stillPressed;
        bool saved;
    };
    // Only a cancelled dialog leaves Save pressed; success and both failures release it. The two
    // failures differ in their message, and neither leaves a PDF behind.
    const Case cases[] = {
        {"saved", [] {}, true, {"PDF File Save Complete!"}, false, true},
        {"cancelled", [] {}, false, {}, true, false},
        {"short Zip.ini",
         [this] { testsupport::writeAll(box.file("Zip.ini"), "1\r\n2\r\n3\r\n4\r\n"); },
         true, {"PDF File Save Fail!!"}, false, false},
        {"wrong template password",
         [this] {
             // A password other than the template's own stops the output, which gives a different
             // message from the short Zip.ini.
             testsupport::writeAll(box.file("PIM.ini"), "[Report]\r\nTemplate Password=other\r\n");
         },
         true, {"PDF Output Fail!"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings or a PDF left by an earlier case would change this one's result, so they go
        // before setup() writes its own.
        QFile::remove(box.file("Zip.ini"));
        QFile::remove(box.file("PIM.ini"));
        QFile::remove(target());
        box.responder.seen.clear();
        c.setup();
        frmPrint* f = open();
        ASSERT_NE(f, nullptr);
        if (c.answer)
            box.responder.queue(target());
        // The button is only pressed, not released, because the value the handler leaves is what
        // is checked.
        f->CWbtnsave->setValue(true);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(f->CWbtnsave->Value(), c.stillPressed);
        EXPECT_EQ(QFileInfo::exists(target()), c.saved);
        // An answer that no dialog took would otherwise be used by the next case.
        box.responder.answers.clear();
        hook::call(hooks().unloadPrintForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PrintFormTest, TheReportTakesTheImFrequencyAtTheSave)
{
    if (!pdftools::available())
        GTEST_SKIP() << "poppler-utils are not installed";
    frmPrint* f = open();
    ASSERT_NE(f, nullptr);
    // The form was loaded with 2080. The report must show the new value with one decimal: 2085.25
    // is exact in binary, so "2085.3" also fixes that a half is rounded up.
    analyzer.imFreq = 2085.25;
    box.responder.queue(target());
    f->CWbtnsave->setValue(true);
    const auto asked = requests(dialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].startDir, box.documentsDir() + "/Zelvo_Log");
    // The proposed name is the site title and the clock's time, with dots in place of colons and
    // two blanks after the date.
    EXPECT_EQ(asked[0].fileName, "Mast A 3 2024-12-31  23.59.59.pdf");
    const QString text = pdftools::text(target());
    EXPECT_TRUE(text.contains("2085.3")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.2 k"));
    EXPECT_TRUE(text.contains("V1.75"));
}

} // namespace
