// The parameter editor as the record editor: what its Back button stores (file bytes, history
// folders, the selection), what it refuses, the site-name filter, the comment toggle and the
// plain apply of the analyzer screen.
#include "ReadOnlyFolder.h"
#include "SitesFixture.h"

#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmMain.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Exercises the parameter editor as it is reached from the carrier or site list, and checks what
// its Back button leaves in the database file, the history folders, the messages and the
// selection. A test writes the file, opens a list, pushes New or Edit, fills the fields and pushes
// Back. A stored record returns to the list, and so does one dropped without a message, while a
// refused one keeps the editor open. G.Car_Index and G.Site_Index count from 1 and choose the
// record to edit or the carrier that receives a new site. The last test shows the editor without a
// list, and Back then passes the levels to the analyzer screen.
const QByteArray kAlphaZed = "car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                             "site\tNorth\tf\ts\tu\tA1_N1\t\t\t\t\r\n"
                             "car\tZed\t 2110\t 40\t 2170\t0\t 2050\tFalse\tZ2\t0\r\n";

// Adds the ways into the editor and back out to the shared fixture. Most tests start from
// kAlphaZed: carrier Alpha with code A1 and one site, then carrier Zed with code Z2 and none.
// Fields are separated by tabs, and a site line belongs to the carrier line above it.
class RecordEditorTest : public SitesFixture {
protected:
    // The list of `kind` and a push of New or Edit.
    void openEditor(SelectKind kind, bool edit)
    {
        openList(kind);
        if (edit)
            pushEdit();
        else
            pushNew();
        // A failed ASSERT leaves this helper but not the calling test, which runs on with its next
        // line.
        ASSERT_TRUE(par->isVisible());
    }
    // Sets the texts from code, so no key press occurs and the character filter on the site name
    // isn't exercised here.
    void fillSite(const QString& site, const QString& feed, const QString& sector, const QString& user,
                  const QString& info = QString())
    {
        par->txt_site->setText(site);
        par->txt_feed->setText(feed);
        par->txt_sector(0).setText(sector);
        par->txt_user(1).setText(user);
        par->txt_info->setText(info);
    }
    // Back left the editor for the list, which reloaded the file.
    void expectBackAtTheList()
    {
        EXPECT_FALSE(par->isVisible());
        EXPECT_TRUE(list()->isVisible());
    }
};

TEST_F(RecordEditorTest, NewCarrierIsStoredInItsSortedPlaceWithItsFolder)
{
    writeDb(kAlphaZed);
    openEditor(SelectKind::Carriers, false);
    EXPECT_EQ(list()->writemode, FrmSelect::WriteMode::NewCarrier);
    EXPECT_TRUE(par->txtname->isVisible());
    EXPECT_TRUE(par->txtname->isEnabled());
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2110.0);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2170.0);
    // The third-order product of the two carriers: 2 x 2110 - 2170 = 2050, which is why the order
    // label shows 3.
    EXPECT_EQ(par->CWeditimfreq->Value(), 2050.0);
    EXPECT_EQ(par->lblpara_im->Caption(), "3");
    par->txtname->setText("  Mid carrier ");
    pushBack();
    EXPECT_TRUE(messages().empty());
    // The blanks around the name are gone, and the record stands between Alpha's site and Zed, so
    // North stays with Alpha. The code M3 is the name's first letter and the number after the 1
    // and 2 already in use.
    EXPECT_EQ(dbText(), QString("car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                    "site\tNorth\tf\ts\tu\tA1_N1\t\t\t\t\r\n"
                                    "car\tMid carrier\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tM3\t0\r\n"
                                    "car\tZed\t 2110\t 40\t 2170\t0\t 2050\tFalse\tZ2\t0\r\n"));
    EXPECT_TRUE(QFileInfo(inProgram("history/M3")).isDir());
    expectBackAtTheList();
    EXPECT_EQ(G.Car_Index, 2);
    // The list rows count from 0 and G.Car_Index from 1, so carrier 2 is row 1.
    EXPECT_EQ(list()->txt_name(1).Text(), "Mid carrier");
    EXPECT_EQ(list()->txt_name(1).BackColor(), QColor(255, 192, 0));
}

TEST_F(RecordEditorTest, NewSiteIsStoredWithAnEmptyFileInfoAndSelected)
{
    writeDb(kAlphaZed);
    // A file.info that is there already stays as it is.
    QDir().mkpath(inProgram("history/A1/A1_S2"));
    testsupport::writeAll(inProgram("history/A1/A1_S2/file.info"), "kept.log\r\n");
    G.Car_Index = 1;
    openEditor(SelectKind::Sites, false);
    EXPECT_EQ(list()->writemode, FrmSelect::WriteMode::NewSite);
    EXPECT_EQ(par->txt_site_name->Text(), "Alpha");
    // A tab inside a field would split the record, so "feed\t1" is stored as "feed 1". Each info
    // line takes one of the four last fields: "one" and "two" fill the first two and the others
    // stay empty.
    fillSite(" South ", "feed\t1", "sector", "user", "one\r\ntwo");
    pushBack();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(dbText(), QString("car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                    "site\tNorth\tf\ts\tu\tA1_N1\t\t\t\t\r\n"
                                    "site\tSouth\tfeed 1\tsector\tuser\tA1_S2\tone\ttwo\t\t\r\n"
                                    "car\tZed\t 2110\t 40\t 2170\t0\t 2050\tFalse\tZ2\t0\r\n"));
    EXPECT_EQ(testsupport::readAll(inProgram("history/A1/A1_S2/file.info")), QByteArray("kept.log\r\n"));
    expectBackAtTheList();
    EXPECT_EQ(G.Site_Index, 2);

    // The next site of the carrier gets a folder with a new, empty file.info.
    openEditor(SelectKind::Sites, false);
    // The code joins the carrier's code, the site's first letter and the next number: after A1_N1
    // and A1_S2 comes A1_W3.
    fillSite("West", "f", "s", "u");
    pushBack();
    const QFileInfo info(inProgram("history/A1/A1_W3/file.info"));
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(G.Site_Index, 3);
}

TEST_F(RecordEditorTest, EditedCarrierAndSiteKeepNameCodeAndPlace)
{
    writeDb(kAlphaZed);
    G.Car_Index = 2;  // Zed: carrier 2 off, ALC off
    openEditor(SelectKind::Carriers, true);
    // The name is locked while editing, so the record keeps its code and its sorted place.
    EXPECT_FALSE(par->txtname->isEnabled());
    EXPECT_TRUE(par->TxtOff(2).Visible());
    EXPECT_FALSE(par->CWButton1->Value());
    par->CWeditpower(1).setValue(41.5);
    pushBack();
    // The changed level is written as 41.5, and carrier 2, which is off, keeps its plain 0 without
    // the leading blank.
    EXPECT_EQ(dbText(), QString("car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                    "site\tNorth\tf\ts\tu\tA1_N1\t\t\t\t\r\n"
                                    "car\tZed\t 2110\t 41.5\t 2170\t0\t 2050\tFalse\tZ2\t0\r\n"));
    EXPECT_EQ(G.Car_Index, 2);

    push(*list()->CWbtnclose);  // to the main field screen, whose site button opens the site list
    G.Car_Index = 1;
    G.Site_Index = 1;
    openEditor(SelectKind::Sites, true);
    // Six info lines for four fields: 1 to 4 are stored, and 5 and 6 are dropped without a
    // message.
    fillSite("North", "F", "S", "U", "1\r\n2\r\n3\r\n4\r\n5\r\n6");
    pushBack();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(dbText(), QString("car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                    "site\tNorth\tF\tS\tU\tA1_N1\t1\t2\t3\t4\r\n"
                                    "car\tZed\t 2110\t 41.5\t 2170\t0\t 2050\tFalse\tZ2\t0\r\n"));
}

TEST_F(RecordEditorTest, EditingACarrierAboveTheEditorsF2StoresItsOwnF1)
{
    // The plan's 2120 lies below both carriers of the record, 2150 and 2160. It must not hold F1
    // back while the record is loaded, or an edit without any change would alter the file.
    usePlan(0, 2110.0, 2120.0);
    writeDb("car\tHigh\t 2150\t 43\t 2160\t 43\t 2060\tTrue\tH1\t0\r\n");
    G.Car_Index = 1;
    openEditor(SelectKind::Carriers, true);
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2150.0);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2160.0);
    pushBack();
    EXPECT_EQ(dbText(), QString("car\tHigh\t 2150\t 43\t 2160\t 43\t 2060\tTrue\tH1\t0\r\n"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(RecordEditorTest, DuplicateNameIsRefusedAndTheEditorStays)
{
    writeDb(kAlphaZed);
    openEditor(SelectKind::Carriers, false);
    // The leading blank doesn't make it a new name, because the comparison uses the trimmed text.
    par->txtname->setText(" Alpha");
    pushBack();
    EXPECT_EQ(messages(), (std::vector<Shown>{{"'Name' already exists.\r\nChange value please.", 0, ""}}));
    EXPECT_EQ(dbBytes(), kAlphaZed);
    EXPECT_EQ(par->dupli, -1);
    EXPECT_TRUE(par->isVisible());
    EXPECT_FALSE(list()->isVisible());

    clearMessages();
    par->txtname->setText("alpha");  // another name in letter case
    pushBack();
    EXPECT_TRUE(messages().empty());
    // The comparison respects letter case, so "alpha" is stored although "Alpha" exists.
    EXPECT_TRUE(dbBytes().contains("car\talpha\t"));
}

TEST_F(RecordEditorTest, RefusalsStoreNothing)
{
    struct Case {
        const char* what;
        const char* name;
        bool noImOrder;
        std::vector<Shown> shown;
        bool editorStays;
    };
    // The first three cases show a message and keep the editor open. A name of blanks alone counts
    // as nothing entered: no message, nothing stored, and the list comes back.
    const Case cases[] = {
        {"failed parameter check", "Fine", true,
         {{"IM Frequency is not found.\r\nChecking again.", 48, "CHECK VALUE"}}, true},
        {"name beginning with a slash", "/etc", false,
         {{"The Carrier cannot begin with special characters.", 16, "String ERROR"}}, true},
        {"name beginning with a control character", "\x01x", false,
         {{"The Carrier cannot begin with special characters.", 16, "String ERROR"}}, true},
        {"name of blanks only", "   ", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case zeroes shared IM values, so the plan is set again on every pass.
        usePlan(0, 2110.0, 2170.0);
        writeDb(kAlphaZed);
        openEditor(SelectKind::Carriers, false);
        par->txtname->setText(QString::fromLatin1(c.name));
        if (c.noImOrder) {
            // Zeroed once the editor is open and before Back, so that the check run by Back finds
            // no IM frequency.
            G.Im_Freq[0] = 0;
            G.Im_Freq2[0] = 0;
        }
        clearMessages();
        pushBack();
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(dbBytes(), kAlphaZed);
        // The entry list of a missing folder is empty too, so this holds whether or not history
        // itself exists.
        EXPECT_EQ(QDir(inProgram("history")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(par->isVisible(), c.editorStays);
        EXPECT_EQ(list()->isVisible(), !c.editorStays);
        // A refused record leaves the editor on screen; it is put away here so that the next pass
        // starts from the list again.
        par->Hide();
        forms::setActive(nullptr);
    }
}

TEST_F(RecordEditorTest, SiteWithAnEmptyRequiredFieldClosesSilently)
{
    writeDb(kAlphaZed);
    G.Car_Index = 1;
    // Each pass empties one of site, feed, sector and user. The info text is always filled, which
    // shows that it can't make up for a missing field.
    for (int empty = 0; empty < 4; ++empty) {
        SCOPED_TRACE(empty);
        openEditor(SelectKind::Sites, false);
        QStringList f = {"s", "f", "x", "u"};
        f[empty].clear();
        fillSite(f[0], f[1], f[2], f[3], "info");
        pushBack();
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(dbBytes(), kAlphaZed);
        expectBackAtTheList();
    }
    EXPECT_FALSE(QDir(inProgram("history")).exists());
}

TEST_F(RecordEditorTest, AReadOnlyFolderKeepsTheOldFileAndWarns)
{
    // Must come before writeDb: for the superuser it mounts an empty file system over the program
    // folder, which would hide a file written earlier.
    ReadOnlyFolder folder(box.programDir());
    if (!folder.usable())
        GTEST_SKIP() << "a read-only folder cannot be made here";
    writeDb(kAlphaZed);
    G.Car_Index = 2;
    openEditor(SelectKind::Carriers, false);
    par->txtname->setText("New");
    // Comes this late because writeDb needs a writable folder; from here on Back can't store
    // anything.
    ASSERT_TRUE(folder.makeReadOnly());
    clearMessages();
    pushBack();
    ASSERT_EQ(messages().size(), 1u);
    const Shown m = messages()[0];
    EXPECT_TRUE(m.text.startsWith("The carrier and site list could not be saved.\r\n" + cardb::filePath() + "\r\n"))
        << m.text.toStdString();
    EXPECT_GT(m.text.size(), ("The carrier and site list could not be saved.\r\n" + cardb::filePath() + "\r\n").size())
        << "the reason follows";
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(dbBytes(), kAlphaZed);
    // A failed write returns to the list, unlike a refused name, which keeps the editor open.
    expectBackAtTheList();
    EXPECT_EQ(G.Car_Index, 2) << "the selection the list had";
    EXPECT_EQ(list()->txt_name(1).Text(), "Zed");
}

TEST_F(RecordEditorTest, SiteNameRefusesExactlyTheSpecialCharacters)
{
    writeDb(kAlphaZed);
    G.Car_Index = 1;
    openEditor(SelectKind::Sites, false);
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        par->txt_site->clear();
        clearMessages();
        const QString text = code == 0 ? QString() : QString(QChar(code));
        // Qt's key codes for letters are those of the capitals, so 'a' is sent with the code of
        // 'A' and the text "a". Codes outside printable ASCII go out with key 0 and are told apart
        // by their text alone.
        QKeyEvent key(QEvent::KeyPress, code >= 32 && code < 127 ? QChar(code).toUpper().unicode() : 0,
                      Qt::NoModifier, text);
        QApplication::sendEvent(par->txt_site, &key);
        // Only ASCII punctuation other than '-', '.' and '_' is refused: '/' (47) brings the
        // message, while a blank (32) and letters above 126 pass.
        const bool refused = code >= 33 && code <= 126 && !QChar(code).isLetterOrNumber() && code != '-' &&
                             code != '.' && code != '_';
        if (refused) {
            EXPECT_EQ(messages(), (std::vector<Shown>{{"The Site cannot use special characters.", 16, "String ERROR"}}));
            EXPECT_EQ(par->txt_site->Text(), "");
        } else {
            EXPECT_TRUE(messages().empty());
            // For control codes, 0 to 31 and 127 to 159, the test asks just that no message
            // appears and leaves the field's content open.
            if ((code >= 32 && code < 127) || code >= 160) {
                EXPECT_EQ(par->txt_site->Text(), text);
            }
        }
    }
    // The other fields take any character.
    clearMessages();
    for (QLineEdit* f : {static_cast<QLineEdit*>(par->txt_feed), static_cast<QLineEdit*>(&par->txt_sector(0))}) {
        SCOPED_TRACE(f->objectName().toStdString());
        QTest::keyClicks(f, "/@x");
        EXPECT_EQ(f->text(), "/@x");
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(RecordEditorTest, OnScreenKeyboardKeysPassTheSiteFilter)
{
    G.Car_Index = 1;
    writeDb(kAlphaZed);
    openEditor(SelectKind::Sites, false);
    par->activateWindow();
    // The window must be active before the click, otherwise the site field wouldn't become the
    // application's focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(par));
    QTest::mouseClick(par->txt_site, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), par->txt_site);
    EXPECT_EQ(keypad::backColor(par->txt_site), QColor(255, 192, 0));
    for (const char* name : {"Img_A", "Img_underl", "Img_dot", "Img_space", "Img_B"}) {
        KeyImage* k = par->keyboard->key(name);
        QTest::mousePress(k, Qt::LeftButton);
        QTest::mouseRelease(k, Qt::LeftButton);
        clk::Do_Events();
    }
    // One character per key in the order pressed: Img_A gives a small a, Img_underl a hyphen,
    // Img_dot a dot, Img_space a blank and Img_B a small b.
    EXPECT_EQ(par->txt_site->Text(), "a-. b");
    EXPECT_TRUE(messages().empty());
}

TEST_F(RecordEditorTest, CommentToggleSwapsTheSiteFieldsAndTheInfoBox)
{
    writeDb(kAlphaZed);
    G.Car_Index = 1;
    openEditor(SelectKind::Sites, false);
    EXPECT_FALSE(par->CWbtcomment->Value());
    EXPECT_EQ(par->CWbtcomment->Caption(), "Comment");
    par->CWbtcomment->setValue(true);
    // The caption names the view that the next push leads to, not the one on screen.
    EXPECT_EQ(par->CWbtcomment->Caption(), "Site Info");
    EXPECT_TRUE(par->Picture2->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(par->txt_site), static_cast<QWidget*>(par->txt_feed),
                       static_cast<QWidget*>(&par->txt_sector(0)), static_cast<QWidget*>(&par->txt_user(1))}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->isVisible());
    }
    // Opening the site panel again sets it off.
    par->Hide();
    // The toggle was left on when the editor was hidden, so an off state here comes from the
    // opening itself.
    openEditor(SelectKind::Sites, false);
    EXPECT_FALSE(par->CWbtcomment->Value());
    EXPECT_FALSE(par->Picture2->isVisible());
    EXPECT_TRUE(par->txt_site->isVisible());
}

TEST_F(RecordEditorTest, PlainApplyHandsTheLevelsToTheAnalyzerScreen)
{
    writeDb(kAlphaZed);
    G.Analyzer_On = 1;
    par->CWeditpower(1).setValue(40);
    par->CWeditpower(2).setValue(42);
    par->ChkEqu->setValue(0);  // carrier 2 off
    // Shown directly, with no list and no New or Edit before it, so Back has no record to store
    // and the file stays as written.
    par->Show();
    settle();
    pushBack();
    EXPECT_EQ(G.Tx_Level[0], 40.0f);
    // Tx_Level counts from 0, so this is carrier 2. It was switched off, so 0 is handed over
    // instead of the 42 entered before.
    EXPECT_EQ(G.Tx_Level[1], 0.0f);
    EXPECT_TRUE(forms::get<frmMain>()->isVisible());
    EXPECT_TRUE(par->isVisible()) << "the editor is not hidden";
    EXPECT_EQ(dbBytes(), kAlphaZed);

    // Carrier 2 goes on before its level is entered again, and the next Back then delivers the 42.
    par->ChkEqu->setValue(1);
    par->CWeditpower(2).setValue(42);
    pushBack();
    EXPECT_EQ(G.Tx_Level[1], 42.0f);
}

} // namespace
