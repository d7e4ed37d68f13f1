// The history copy page: the Data button, the option squares, the copy with its message and its
// export box, the removal switch and the Eject button, and the way to the other pages and back.
#include "DataMngFixture.h"
#include "core/state/Hooks.h"
#include "logbook/ExportPath.h"
#include "platform/ui/controls/VbTextBox.h"
#include "sites/ui/FrmSelect.h"

#include <QTemporaryDir>

namespace {

class DataCopyPageTest : public DataMngFixture {
protected:
    void SetUp() override
    {
        DataMngFixture::SetUp();
        StoreSetup::select("K1", "K1_M1");
        store->record("K1", "K1_M1", "Mast_A_20250307_101010.log", "today 1\r\ntoday 2\r\n");
        store->record("K1", "K1_M1", "Mast_A_20250306_101010.log", "yesterday\r\n");
        store->record("K1", "K1_R2", "Roof_B_20250307_111111.log", "roof\r\n");
    }
};

TEST_F(DataCopyPageTest, TheDataButtonShowsThePageWithTheSelectedSite)
{
    ASSERT_TRUE(hooks().showDataCopy);
    hooks().showDataCopy();
    ASSERT_TRUE(forms::loaded<frmDatacpy>());
    frmDatacpy* page = forms::get<frmDatacpy>();
    EXPECT_TRUE(page->isVisible());
    page->Form_Activate();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Data Copy History");
    EXPECT_EQ(page->site.lb_site_name->Caption(), "Mast");
    EXPECT_EQ(page->site.lb_site_feeder->Caption(), "A");
    EXPECT_EQ(page->site.lb_site_sector->Caption(), "3");
    EXPECT_TRUE(page->CWButton2->isEnabled());
    EXPECT_EQ(page->txt_dir->Text(), logbook::kExportDefault);
    // Specific and Today after loading.
    EXPECT_EQ(page->Site_Option(), 2);
    EXPECT_EQ(page->Hist_Option(), 1);
    EXPECT_EQ(page->Pic_chk2.squares(2).BackColor(), OptionGroup::chosenColour());
    EXPECT_EQ(page->Pic_chk2.squares(3).BackColor(), OptionGroup::plainColour());
}

TEST_F(DataCopyPageTest, CopyShowsTheCountAndAppends)
{
    frmDatacpy* page = show<frmDatacpy>();
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(store->exported(), "today 1\r\ntoday 2\r\n");
    EXPECT_TRUE(page->CWbtcopy->isEnabled());

    // All sites, All history, chosen by the squares and the Select buttons.
    touch(page->Pic_chk2.squares(3));
    press(page->CWButton9);  // Today -> All
    EXPECT_EQ(page->Site_Option(), 3);
    EXPECT_EQ(page->Hist_Option(), 2);
    EXPECT_FALSE(page->site.lb_site_name->isEnabled());
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"4 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(store->exported(), "today 1\r\ntoday 2\r\ntoday 1\r\ntoday 2\r\nyesterday\r\nroof\r\n");
    EXPECT_EQ(G.Site_Index, 1);
}

TEST_F(DataCopyPageTest, TheExportBoxIsCompletedAndItsDefaults)
{
    frmDatacpy* page = show<frmDatacpy>();
    page->txt_dir->setText("E:\\Site Info\\");
    press(page->CWbtcopy);
    EXPECT_EQ(page->txt_dir->Text(), "E:\\Site Info\\PIM_Site_all.log");
    page->txt_dir->setText("E:\\Reports\\march");
    press(page->CWbtcopy);
    EXPECT_EQ(page->txt_dir->Text(), "E:\\Reports\\march.log");
    EXPECT_EQ(testsupport::readAll(store->usb() + "/Reports/march.log"), "today 1\r\ntoday 2\r\n");

    press(page->CWButton3);  // Default
    EXPECT_EQ(page->txt_dir->Text(), logbook::kExportDefaultD);
    // Drive D has no [Drives] key and no medium is mounted: the drive stage.
    shown();
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"Can not Open The Disk Drive.", 48, "Disk Driver Error!"}}));
    // A stick plugged in is drive D.
    const QString stick = QFileInfo(box.programDir()).path() + "/stick";
    QDir().mkpath(stick);
    store->mounted = {{stick, "/dev/sdz1"}};
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(testsupport::readAll(stick + "/Site Info/PIM_Site_all.log"), "today 1\r\ntoday 2\r\n");

    // The box: the default is cleared on focus, an empty box gets it back.
    page->txt_dir->setText(logbook::kExportDefault);
    page->txt_dir->onGotFocus();
    EXPECT_EQ(page->txt_dir->Text(), "");
    page->txt_dir->onLostFocus();
    EXPECT_EQ(page->txt_dir->Text(), logbook::kExportDefault);
}

// Without a [Drives] key and with no medium, drive E names nothing: the copy's failure and no
// file anywhere. A name without a folder of its own lies in the documents folder, never in the
// folder the program was started from.
TEST_F(DataCopyPageTest, TheCopyNeverWritesIntoTheFolderTheProgramStartedFrom)
{
    testsupport::writeAll(box.file("PIM.ini"), "[Ports]\r\n");
    QTemporaryDir startedIn;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedIn.path()));
    frmDatacpy* page = show<frmDatacpy>();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    auto type = [page](const QString& text) {
        QTest::mouseClick(page->txt_dir, Qt::LeftButton);
        QTest::keyClick(page->txt_dir, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page->txt_dir, Qt::Key_Backspace);
        QTest::keyClicks(page->txt_dir, text);
    };
    type(logbook::kExportDefault);
    EXPECT_EQ(page->txt_dir->Text(), logbook::kExportDefault);
    QTest::mouseClick(page->CWbtcopy, Qt::LeftButton);
    EXPECT_EQ(shown(), (QList<Shown>{{"Can not Open The Disk Drive.", 48, "Disk Driver Error!"}}));

    // A bare name, and an emptied box (the name alone after the completion).
    type("march");
    QTest::mouseClick(page->CWbtcopy, Qt::LeftButton);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(page->txt_dir->Text(), "march.log");
    EXPECT_EQ(testsupport::readAll(box.documentsDir() + "/march.log"), "today 1\r\ntoday 2\r\n");
    type("");
    QTest::mouseClick(page->CWbtcopy, Qt::LeftButton);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(testsupport::readAll(box.documentsDir() + "/PIM_Site_all.log"), "today 1\r\ntoday 2\r\n");

    const QStringList written = QDir(startedIn.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QDir::setCurrent(before);
    EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(store->exportFile()));
}

TEST_F(DataCopyPageTest, RemovalAfterTheCopyAndEject)
{
    frmDatacpy* page = show<frmDatacpy>();
    page->CWBt_ers->setValue(true);
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Copy Complete.\r\nThe USB Device can now be safely removed from the system.", 48, ""}}));
    EXPECT_EQ(store->ejector.asked.size(), 1);

    store->ejector.succeed = false;
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Change Option Value.", 48, "Option Error!"}}));
    EXPECT_EQ(store->exported(), "today 1\r\ntoday 2\r\ntoday 1\r\ntoday 2\r\n");

    // Eject: the success sentence only when the removal succeeded.
    press(page->CWBt_sel_era);
    ASSERT_EQ(shown().size(), 1);
    store->ejector.succeed = true;
    press(page->CWBt_sel_era);
    EXPECT_EQ(shown(), (QList<Shown>{{"The USB Device can now be safely removed from the system.", 48, ""}}));
    EXPECT_EQ(store->ejector.asked.size(), 4);
    // No medium for the box's drive: the failure, nothing asked of the ejector.
    page->txt_dir->setText(logbook::kExportDefaultD);
    press(page->CWBt_sel_era);
    const QList<Shown> m = shown();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].style, 48);
    EXPECT_NE(m[0].text, "The USB Device can now be safely removed from the system.");
    EXPECT_EQ(store->ejector.asked.size(), 4);
}

TEST_F(DataCopyPageTest, CopyWithNoCarrierIsAnOptionError)
{
    StoreSetup::select("none");
    frmDatacpy* page = show<frmDatacpy>();
    EXPECT_FALSE(page->CWButton2->isEnabled());
    EXPECT_EQ(page->site.lb_site_name->Caption(), "");
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Change Option Value.", 48, "Option Error!"}}));
    EXPECT_FALSE(QFileInfo::exists(store->exportFile()));
}

TEST_F(DataCopyPageTest, DateAndPeriodBoxes)
{
    frmDatacpy* page = show<frmDatacpy>();
    EXPECT_FALSE(page->dates.txt_from->isEnabled());  // Today
    touch(page->Pic_chk3.squares(3));
    EXPECT_EQ(page->dates.lb_from->Caption(), "Date:");
    EXPECT_TRUE(page->dates.txt_from->isEnabled());
    EXPECT_FALSE(page->dates.txt_to->isVisibleTo(page));
    page->dates.txt_from->onGotFocus();
    EXPECT_EQ(page->dates.txt_from->Text(), "");
    page->dates.txt_from->setText("25/3/6");
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"1 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(store->exported(), "yesterday\r\n");

    touch(page->Pic_chk3.squares(4));
    EXPECT_EQ(page->dates.lb_from->Caption(), "From:");
    EXPECT_TRUE(page->dates.txt_to->isVisibleTo(page));
    EXPECT_TRUE(page->dates.txt_to->isEnabled());
    page->dates.txt_to->setText("25-03-07");
    press(page->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Change Option Value.", 48, "Option Error!"}}));
    EXPECT_EQ(store->exported(), "yesterday\r\n");
    press(page->CWButton9);  // Period -> Today
    EXPECT_EQ(page->Hist_Option(), 1);
    EXPECT_FALSE(page->dates.txt_to->isEnabled());
}

TEST_F(DataCopyPageTest, TheWaysToTheOtherPagesAndBack)
{
    frmDatacpy* page = show<frmDatacpy>();
    // Site: the site list without New and Edit, back to this page.
    press(page->CWButton2);
    FrmSelect* list = forms::get<FrmSelect>();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(G.Select_Return, SelectReturn::HistoryCopy);
    EXPECT_EQ(G.Select_Kind, SelectKind::Sites);
    EXPECT_FALSE(list->CWBtn_char(31).isVisibleTo(list));
    EXPECT_TRUE(list->Picture1->isVisibleTo(list));
    press(list->CWbtnclose);
    EXPECT_TRUE(page->isVisible());

    // Advanced: the history delete page; its Back: this page again.
    press(page->CWButton5);
    ASSERT_TRUE(forms::loaded<frmDatadel>());
    EXPECT_TRUE(forms::get<frmDatadel>()->isVisible());
    EXPECT_FALSE(page->isVisible());
    press(forms::get<frmDatadel>()->CWButton4);
    EXPECT_TRUE(page->isVisible());

    // Back: the main field screen.
    bool fieldShown = false;
    hooks().showFieldScreen = [&] { fieldShown = true; };
    press(page->CWButton4);
    EXPECT_TRUE(fieldShown);
    EXPECT_FALSE(page->isVisible());
}

} // namespace
