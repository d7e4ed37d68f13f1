// The carrier and site deletion page: the administrator code, each deletion with its selection
// move and read-outs, the checks on the selection, a database that cannot be written, the option
// rules and the warning's blink.
#include "DataMngFixture.h"

namespace {

class CarrierSiteDeletePageTest : public DataMngFixture {
protected:
    void SetUp() override
    {
        DataMngFixture::SetUp();
        testsupport::writeAll(box.file("Pwd.ini"), "2580\r\n");
        for (const auto& [car, site] : {std::pair{"K1", "K1_M1"}, {"K1", "K1_R2"}, {"S1", "S1_A1"},
                                        {"S1", "S1_B2"}, {"S10", "S10_T1"}})
            store->record(car, site, QString(site) + "_x_20250307_080000.log");
        db = testsupport::readAll(cardb::filePath());
    }

    // The page with carrier and site options chosen by their squares.
    frmCardel* page(short car, short site)
    {
        frmCardel* p = show<frmCardel>();
        touch(p->Pic_chk1.squares(car));
        touch(p->Pic_chk2.squares(site));
        return p;
    }
    // The codes CARSEL.INI holds, in its order.
    QStringList fileCodes() const
    {
        QStringList codes;
        const QString text = QString::fromLatin1(testsupport::readAll(cardb::filePath()));
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            codes << f.value(f.value(0) == "car" ? cardb::kCarCode : cardb::kSiteCode);
        }
        return codes;
    }
    bool folder(const QString& relative) const { return QFileInfo(box.file("history/" + relative)).isDir(); }

    const QList<Shown> completed{{"Delete Completed!", 48, "Delete"}};
    const QList<Shown> mismatch{{"Password Mismatching.", 48, "Check Password"}};
    QByteArray db;  // CARSEL.INI as the test began
};

TEST_F(CarrierSiteDeletePageTest, TheAdministratorCodeOnceARun)
{
    StoreSetup::select("K1", "K1_R2");
    frmCardel* p = page(2, 2);
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Data - Delete Carrier / Site");

    keypad("2581");  // a wrong code
    press(p->CWbtdel);
    EXPECT_EQ(keypadShown, 1);
    EXPECT_EQ(shown(), mismatch);
    EXPECT_EQ(G.Admin_Mode, 0);
    EXPECT_EQ(G.Pwd_Entry, "");
    EXPECT_TRUE(folder("K1/K1_R2"));

    keypad("2580");  // the right code: the site goes, the title says Admin
    press(p->CWbtdel);
    EXPECT_EQ(keypadShown, 2);
    EXPECT_EQ(shown(), completed);
    EXPECT_EQ(G.Admin_Mode, 1);
    EXPECT_EQ(G.Pwd_Entry, "");
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Data - Delete Carrier / Site (Admin)");
    EXPECT_FALSE(folder("K1/K1_R2"));

    keypad("9");  // no keypad any more this run
    press(p->CWbtdel);
    EXPECT_EQ(keypadShown, 2);
    EXPECT_EQ(shown(), completed);
    EXPECT_FALSE(folder("K1/K1_M1"));
    p->Form_Activate();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Data - Delete Carrier / Site (Admin)");
}

TEST_F(CarrierSiteDeletePageTest, NoUsableCodeRefusesEveryEntry)
{
    StoreSetup::select("K1", "K1_R2");
    frmCardel* p = page(2, 2);
    struct Case {
        const char* what;
        std::optional<QByteArray> file;
        QString digits;
        bool ok;
    };
    const Case cases[] = {
        {"an empty first line, Cancel", QByteArray("\r\n2580\r\n"), "", false},
        {"an empty first line, OK with nothing", QByteArray("\r\n"), "", true},
        {"an empty first line, the second line", QByteArray("\r\n2580\r\n"), "2580", true},
        {"no Pwd.ini, OK with nothing", std::nullopt, "", true},
        {"no Pwd.ini, digits", std::nullopt, "2580", true},
        {"the right code, then Cancel", QByteArray("2580\r\n"), "2580", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(box.file("Pwd.ini"));
        if (c.file)
            testsupport::writeAll(box.file("Pwd.ini"), *c.file);
        keypad(c.digits, c.ok);
        press(p->CWbtdel);
        EXPECT_EQ(shown(), mismatch);
        EXPECT_EQ(G.Admin_Mode, 0);
        EXPECT_EQ(G.Pwd_Entry, "");
    }
    EXPECT_EQ(testsupport::readAll(cardb::filePath()), db);
    EXPECT_TRUE(folder("K1/K1_R2"));
}

TEST_F(CarrierSiteDeletePageTest, EachDeletionWithItsSelectionMove)
{
    G.Admin_Mode = 1;
    // Site: the one before becomes selected and shown.
    StoreSetup::select("K1", "K1_R2");
    frmCardel* p = page(2, 2);
    EXPECT_EQ(p->site.lb_site_name->Caption(), "Roof");
    press(p->CWbtdel);
    EXPECT_EQ(shown(), completed);
    EXPECT_EQ(G.Site_Index, 1);
    EXPECT_EQ(p->site.lb_site_name->Caption(), "Mast");
    // The first site: none selected, none shown; a further Delete asks for a site.
    press(p->CWbtdel);
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(p->site.lb_site_name->Caption(), "");
    shown();
    press(p->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Select Carrier or Site!", 48, "Error"}}));
    EXPECT_EQ(fileCodes(), (QStringList{"K1", "S10", "S10_T1", "S1", "S1_A1", "S1_B2"}));

    // Sites only of S1: its sites go, S10's stay; the carrier stays, no site selected.
    StoreSetup::select("S1", "S1_A1");
    touch(p->Pic_chk2.squares(3));
    EXPECT_EQ(p->Hist_Option(), 1);
    p->Form_Activate();
    press(p->CWbtdel);
    EXPECT_EQ(shown(), completed);
    EXPECT_EQ(fileCodes(), (QStringList{"K1", "S10", "S10_T1", "S1"}));
    EXPECT_TRUE(folder("S1"));
    EXPECT_FALSE(folder("S1/S1_A1"));
    EXPECT_TRUE(folder("S10/S10_T1"));
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_EQ(p->car.lb_car_name->Caption(), "SK Tel");

    // Sites and Carriers of S1: the carrier before it (S10 Net) becomes the one shown.
    touch(p->Pic_chk3.squares(2));
    press(p->CWbtdel);
    EXPECT_EQ(shown(), completed);
    EXPECT_EQ(fileCodes(), (QStringList{"K1", "S10", "S10_T1"}));
    EXPECT_FALSE(folder("S1"));
    EXPECT_EQ(p->car.lb_car_name->Caption(), "S10 Net");

    // All: everything goes; a Specific delete afterwards writes nothing back.
    touch(p->Pic_chk1.squares(3));
    EXPECT_EQ(p->Site_Option(), 3);
    EXPECT_EQ(p->Hist_Option(), 2);
    press(p->CWbtdel);
    EXPECT_EQ(shown(), completed);
    EXPECT_FALSE(QFileInfo::exists(cardb::filePath()));
    EXPECT_FALSE(QFileInfo::exists(box.file("history")));
    EXPECT_EQ(p->car.lb_car_name->Caption(), "");
    EXPECT_FALSE(p->CWButton2->isEnabled());
    touch(p->Pic_chk1.squares(2));
    press(p->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Select Carrier!", 48, "Error"}}));
    EXPECT_FALSE(QFileInfo::exists(cardb::filePath()));
    touch(p->Pic_chk2.squares(2));
    press(p->CWbtdel);
    EXPECT_EQ(shown(), (QList<Shown>{{"Please Select Carrier or Site!", 48, "Error"}}));
    EXPECT_FALSE(QFileInfo::exists(cardb::filePath()));
}

TEST_F(CarrierSiteDeletePageTest, ADatabaseThatCannotBeWrittenIsNoCompletedDelete)
{
    G.Admin_Mode = 1;
    StoreSetup::select("K1", "K1_R2");
    frmCardel* p = page(2, 2);
    QFile::remove(cardb::filePath());
    QDir().mkpath(cardb::filePath());  // a folder where the file goes
    press(p->CWbtdel);
    const QList<Shown> m = shown();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].style, 48);
    EXPECT_TRUE(m[0].text.startsWith("The carrier and site list could not be saved."));
}

TEST_F(CarrierSiteDeletePageTest, OptionRules)
{
    frmCardel* p = show<frmCardel>();
    EXPECT_FALSE(p->CWbtdel->isEnabled());
    EXPECT_FALSE(p->CWBt_date->isEnabled());  // carrier None: erase group off
    // Carrier All forces site All and Sites and Carriers and greys both groups.
    touch(p->Pic_chk1.squares(3));
    EXPECT_EQ(p->Site_Option(), 3);
    EXPECT_EQ(p->Hist_Option(), 2);
    EXPECT_FALSE(p->CWButton8->isEnabled());
    EXPECT_FALSE(p->Pic_chk3.squares(1).isEnabled());
    EXPECT_TRUE(p->CWbtdel->isEnabled());
    EXPECT_EQ(p->Pic_chk3.squares(2).BackColor(), OptionGroup::chosenColour());
    // Carrier Specific then sets Sites only.
    press(p->CWButton6);  // All -> None
    press(p->CWButton6);  // None -> Specific
    EXPECT_EQ(p->Car_Option(), 2);
    EXPECT_EQ(p->Hist_Option(), 1);
    EXPECT_TRUE(p->CWBt_date->isEnabled());
    // Site Specific with carrier Specific: Sites only, erase group off.
    touch(p->Pic_chk2.squares(2));
    EXPECT_EQ(p->Hist_Option(), 1);
    EXPECT_FALSE(p->CWBt_date->isEnabled());
    // Default runs on the press and on the release.
    p->CWButton3->setValue(true);
    EXPECT_EQ(p->Car_Option(), 1);
    touch(p->Pic_chk1.squares(3));
    p->CWButton3->setValue(false);
    EXPECT_EQ(p->Car_Option(), 1);
}

TEST_F(CarrierSiteDeletePageTest, TheWarningBlinks)
{
    frmCardel* p = forms::get<frmCardel>();  // loaded now, t = 0
    p->Hide();                               // it blinks hidden or not
    struct Step {
        qint64 atMs;
        bool visible;
    };
    const Step steps[] = {{999, true}, {1000, false}, {1499, false}, {1500, true}, {2999, true},
                          {3000, false}, {3500, true}};
    qint64 now = 0;
    for (const Step& s : steps) {
        clk::advance(s.atMs - now);
        now = s.atMs;
        EXPECT_EQ(p->Label11->Visible(), s.visible) << s.atMs;
        EXPECT_EQ(p->Label12->Visible(), s.visible) << s.atMs;
    }
}

} // namespace
