// The history delete page: its option rules, the deletion with its message, and its options
// kept apart from the other pages'.
#include "DataMngFixture.h"
#include "sites/ui/FrmSelect.h"

namespace {

class DataDeletePageTest : public DataMngFixture {
protected:
    void SetUp() override
    {
        DataMngFixture::SetUp();
        StoreSetup::select("K1", "K1_M1");
        store->record("K1", "K1_M1", "Mast_A_20250307_101010.log", "today\r\n");
        store->record("K1", "K1_M1", "Mast_A_20250306_101010.log", "yesterday\r\n");
        store->record("K1", "K1_R2", "Roof_B_20250307_111111.log", "roof\r\n");
        for (const auto& [car, site] : {std::pair{"S1", "S1_A1"}, {"S1", "S1_B2"}, {"S10", "S10_T1"}})
            store->info(car, site, {});
    }
};

TEST_F(DataDeletePageTest, OptionRules)
{
    frmDatadel* page = show<frmDatadel>();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Data - Delete History");
    EXPECT_EQ(page->car.lb_car_name->Caption(), "KT Mobile");
    EXPECT_EQ(page->car.lb_car_f1->Caption(), "2110.0");
    EXPECT_EQ(page->car.lb_car_p1->Caption(), "43.0");
    EXPECT_EQ(page->site.lb_site_name->Caption(), "Mast");
    // None, None, Today after loading: Delete disabled.
    EXPECT_EQ(page->Car_Option(), 1);
    EXPECT_EQ(page->Site_Option(), 1);
    EXPECT_FALSE(page->CWbtdel->isEnabled());
    touch(page->Pic_chk1.squares(2));
    EXPECT_FALSE(page->CWbtdel->isEnabled());
    touch(page->Pic_chk2.squares(3));
    EXPECT_TRUE(page->CWbtdel->isEnabled());
    EXPECT_FALSE(page->site.lb_site_feeder->isEnabled());

    // Carrier All forces site All and greys the site group; carrier None frees it, site stays All.
    press(page->CWButton6);  // Specific -> All
    EXPECT_EQ(page->Car_Option(), 3);
    EXPECT_EQ(page->Site_Option(), 3);
    EXPECT_FALSE(page->CWButton8->isEnabled());
    EXPECT_FALSE(page->Pic_chk2.squares(1).isEnabled());
    EXPECT_FALSE(page->car.lb_car_name->isEnabled());
    press(page->CWButton6);  // All -> None
    EXPECT_EQ(page->Car_Option(), 1);
    EXPECT_EQ(page->Site_Option(), 3);
    EXPECT_TRUE(page->CWButton8->isEnabled());
    EXPECT_FALSE(page->CWbtdel->isEnabled());

    press(page->CWButton3);  // Default
    EXPECT_EQ(page->Car_Option(), 1);
    EXPECT_EQ(page->Site_Option(), 1);
    EXPECT_EQ(page->Hist_Option(), 1);
}

TEST_F(DataDeletePageTest, DeleteShowsTheCountAndKeepsTheReadouts)
{
    frmDatadel* page = show<frmDatadel>();
    touch(page->Pic_chk1.squares(2));
    touch(page->Pic_chk2.squares(3));
    press(page->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"2 Data Delete Complete.", 48, ""}}));
    EXPECT_EQ(store->info("K1", "K1_M1"), QStringList{"Mast_A_20250306_101010.log"});
    EXPECT_EQ(store->info("K1", "K1_R2"), QStringList{});
    EXPECT_EQ(G.Site_Index, 1);
    EXPECT_EQ(page->site.lb_site_name->Caption(), "Mast");

    touch(page->Pic_chk3.squares(3));  // Date, with a bad text
    page->dates.txt_from->setText("25-03-06");
    press(page->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Change Option Value.", 48, "Option Error!"}}));
    EXPECT_EQ(store->info("K1", "K1_M1"), QStringList{"Mast_A_20250306_101010.log"});
}

TEST_F(DataDeletePageTest, OptionsOfOnePageLeaveTheOthersAlone)
{
    // The copy page: Specific and Today.
    frmDatacpy* copy = show<frmDatacpy>();
    // The delete page: carrier All, site All, history All; the carrier page: Sites and Carriers.
    frmDatadel* del = show<frmDatadel>();
    touch(del->Pic_chk1.squares(3));
    touch(del->Pic_chk3.squares(2));
    frmCardel* cardel = show<frmCardel>();
    touch(cardel->Pic_chk1.squares(3));
    EXPECT_EQ(cardel->Hist_Option(), 2);

    // The copy still takes the selected site's records of today only.
    press(copy->CWbtcopy);
    EXPECT_EQ(shown(), (QList<Shown>{{"1 Data Copy Complete.", 48, ""}}));
    EXPECT_EQ(store->exported(), "today\r\n");

    // The carrier page's Default leaves the delete page's All / All / All.
    press(cardel->CWButton3);
    EXPECT_EQ(cardel->Car_Option(), 1);
    EXPECT_EQ(del->Car_Option(), 3);
    press(del->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"3 Data Delete Complete.", 48, ""}}));

    // A history option chosen on the delete page leaves the copy page's Today.
    store->record("K1", "K1_M1", "Mast_A_20250305_101010.log", "older\r\n");
    store->record("K1", "K1_M1", "Mast_A_20250307_121212.log", "noon\r\n");
    touch(del->Pic_chk3.squares(4));
    QFile::remove(store->exportFile());
    press(copy->CWbtcopy);
    EXPECT_EQ(store->exported(), "noon\r\n");
}

TEST_F(DataDeletePageTest, CarrierAndSiteButtonsOpenTheListsAndComeBack)
{
    frmDatadel* page = show<frmDatadel>();
    press(page->CWButton1);
    FrmSelect* list = forms::get<FrmSelect>();
    EXPECT_EQ(G.Select_Return, SelectReturn::HistoryDelete);
    EXPECT_EQ(G.Select_Kind, SelectKind::Carriers);
    EXPECT_FALSE(list->Picture1->isVisibleTo(list));
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Carrier Select");
    press(list->CWbtnclose);
    EXPECT_TRUE(page->isVisible());

    press(page->CWButton2);
    EXPECT_EQ(G.Select_Kind, SelectKind::Sites);
    EXPECT_TRUE(list->Picture1->isVisibleTo(list));
    press(list->CWbtnclose);
    EXPECT_TRUE(page->isVisible());

    press(page->CWButton5);  // Advanced
    EXPECT_TRUE(forms::get<frmCardel>()->isVisible());
    press(forms::get<frmCardel>()->CWButton4);  // its Back
    EXPECT_TRUE(page->isVisible());
}

} // namespace
