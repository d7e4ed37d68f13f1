// The carrier/site list: pages, row texts, the row focus that selects a record, the activation
// that sees Select_Kind set after the list was shown, and Back.
#include "SitesFixture.h"

#include "screens/ui/frmMainTop.h"

namespace {

// n carriers named C01 .. Cnn with codes c1 .. cn (already in name order).
QByteArray carriers(int n)
{
    // The number is padded to two digits in the name but not in the code, so k = 7 gives "C07"
    // with "c7". Without the padding, names sorted as text would put C10 before C2, and a record's
    // index would no longer equal its k.
    QByteArray file;
    for (int k = 1; k <= n; ++k)
        file += QStringLiteral("car\tC%1\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tc%2\t0\r\n")
                    .arg(k, 2, 10, QChar('0'))
                    .arg(k)
                    .toLatin1();
    return file;
}

// The back colour of a selected row's boxes, which highlightedCarrierRows looks for.
const QColor kAmber(255, 192, 0);

// Adds to the fixture a reading of the row highlight, so that a test can check that the row marked
// on the screen agrees with G.Car_Index.
class SelectListTest : public SitesFixture {
protected:
    // Rows whose boxes are highlighted.
    std::vector<int> highlightedCarrierRows()
    {
        std::vector<int> rows;
        // A page has six rows. Both the name box and the ALC box must be amber, so a row painted
        // only in part does not count, and a stale highlight shows up as a second entry.
        for (int r = 0; r < 6; ++r)
            if (list()->txt_name(r).BackColor() == kAmber && list()->txt_ALC(r).BackColor() == kAmber)
                rows.push_back(r);
        return rows;
    }
};

TEST_F(SelectListTest, AnEmptyDatabaseShowsPageOneOfOneWithNothingToEdit)
{
    openList(SelectKind::Carriers);
    EXPECT_TRUE(QFile::exists(cardb::filePath()));
    EXPECT_EQ(dbBytes(), QByteArray());
    EXPECT_EQ(list()->txt_page(6).Text(), "Page 1 / 1");
    // The null strings compare equal to empty box texts, because QString's comparison does not
    // tell the two apart.
    EXPECT_EQ(carrierNamesShown(), QStringList(6, QString()));
    EXPECT_FALSE(list()->CWBtn_char(0).isEnabled());
    EXPECT_TRUE(list()->CWBtn_char(31).isEnabled());
    // Car_Index counts records from 1, and 0 stands for no selection.
    EXPECT_EQ(G.Car_Index, 0);
}

TEST_F(SelectListTest, SevenCarriersGiveTwoPagesAndPagingSelectsTheFirstRow)
{
    writeDb(carriers(7));
    openList(SelectKind::Carriers);
    EXPECT_EQ(list()->txt_page(6).Text(), "Page 1 / 2");
    EXPECT_EQ(G.Car_Index, 1) << "opening with nothing selected selects the first record";
    EXPECT_EQ(highlightedCarrierRows(), std::vector<int>{0});

    // One push of a paging button and the state expected after it. The index tells the single step
    // (0) from the jump to the end (1).
    struct Step {
        const char* button;
        int index;
        const char* page;
        const char* firstRow;
        short carIndex;
    };
    // The steps build on each other, since the page carries over from one to the next. The second
    // "next" and the first "previous" are pushed at an end, where the page stays. Page 2 starts at
    // record 6 + 1 = 7.
    const Step steps[] = {
        {"next", 0, "Page 2 / 2", "C07", 7},  {"next", 0, "Page 2 / 2", "C07", 7},
        {"first", 1, "Page 1 / 2", "C01", 1}, {"previous", 0, "Page 1 / 2", "C01", 1},
        {"last", 1, "Page 2 / 2", "C07", 7},  {"previous", 0, "Page 1 / 2", "C01", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // Record 4 is not the first row of either page, so even a push that leaves the page
        // unchanged has to bring the selection back to row 0.
        G.Car_Index = 4;  // another record selected before the page moves
        // The QByteArray makes this a comparison of the texts; two plain char pointers would
        // compare addresses.
        const bool down = QByteArray(s.button) == "next" || QByteArray(s.button) == "last";
        push(down ? list()->CWBtn_pagedown(s.index) : list()->CWBtn_pageup(s.index));
        EXPECT_EQ(list()->txt_page(6).Text(), s.page);
        EXPECT_EQ(list()->txt_name(0).Text(), s.firstRow);
        EXPECT_EQ(G.Car_Index, s.carIndex);
        EXPECT_EQ(highlightedCarrierRows(), std::vector<int>{0});
    }
    // The loop ends on page 1 with six names shown, so this jump also proves that the rows below
    // the last record are blanked.
    push(list()->CWBtn_pagedown(1));
    EXPECT_EQ(carrierNamesShown(), (QStringList{"C07", "", "", "", "", ""}));
}

TEST_F(SelectListTest, OpensOnThePageAndRowOfTheSelection)
{
    struct Case {
        short index;
        const char* page;
        int row;
    };
    // With six rows a page, index 12 lies on page (12 - 1) / 6 + 1 = 2 in row 11 % 6 = 5. The
    // cases take the first and last rows of pages, where an error of one would change the page.
    const Case cases[] = {{12, "Page 2 / 3", 5}, {7, "Page 2 / 3", 0}, {13, "Page 3 / 3", 0}, {6, "Page 1 / 3", 5}};
    writeDb(carriers(13));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        G.Car_Index = c.index;
        openList(SelectKind::Carriers);
        EXPECT_EQ(list()->txt_page(6).Text(), c.page);
        EXPECT_EQ(highlightedCarrierRows(), std::vector<int>{c.row});
        EXPECT_EQ(G.Car_Index, c.index);
        // c_key is indexed by the row on the page, not by the record: on page 2, row 5 holds
        // "c12".
        EXPECT_EQ(list()->c_key[c.row], QStringLiteral("c%1").arg(c.index));
        // Hidden and no longer the active form, so that the next round opens the list afresh with
        // its own Car_Index.
        list()->Hide();
        forms::setActive(nullptr);
    }
}

TEST_F(SelectListTest, ASelectionBeyondAReloadedListOpensOnTheFirstRecord)
{
    writeDb(carriers(3));
    // An index past the end falls back to record 1, not to the last record, 3.
    G.Car_Index = 9;
    openList(SelectKind::Carriers);
    EXPECT_EQ(list()->txt_page(6).Text(), "Page 1 / 1");
    EXPECT_EQ(G.Car_Index, 1);
}

TEST_F(SelectListTest, CarrierRowTexts)
{
    // The values exercise the formats: 2110.25 rounds up to "2110.3", a power of 0 reads "0.00" in
    // P1 but "OFF" in P2, and an IM of -1 is shown as a number.
    writeDb("car\tOne\t 2110\t0\t 2170\t0\t 2050\tFalse\tO1\t0\r\n"
            "car\tTwo\t 2110.25\t 43\t 2169.9\t 40.5\t-1\tTrue\tT2\t0\r\n");
    openList(SelectKind::Carriers);
    const FrmSelect* l = list();
    auto row = [l](int r) {
        return QStringList{l->txt_name(r).Text(), l->txt_F1(r).Text(), l->txt_P1(r).Text(), l->txt_F2(r).Text(),
                           l->txt_P2(r).Text(),   l->txt_IM(r).Text(), l->txt_ALC(r).Text()};
    };
    EXPECT_EQ(row(0), (QStringList{"One", "2110.0", "0.00", "2170.0", "OFF", "2050.0", "False"}));
    EXPECT_EQ(row(1), (QStringList{"Two", "2110.3", "43.00", "2169.9", "40.50", "-1.0", "True"}));
    EXPECT_EQ(l->Label2(5).Caption(), "IM");
}

TEST_F(SelectListTest, TouchingARowSelectsItsRecord)
{
    writeDb(carriers(9));
    openList(SelectKind::Carriers);
    // Selection follows the keyboard focus, which a click gives reliably only in an active window.
    list()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list()));
    QTest::mouseClick(&list()->txt_F2(4), Qt::LeftButton);
    settle();
    EXPECT_EQ(G.Car_Index, 5);
    EXPECT_EQ(highlightedCarrierRows(), std::vector<int>{4});
    // Page 2 holds records 7 to 9 in rows 0 to 2, which leaves row 4 empty for the next click.
    push(list()->CWBtn_pagedown(0));
    QTest::mouseClick(&list()->txt_ALC(4), Qt::LeftButton);  // an empty row: no record
    settle();
    EXPECT_EQ(G.Car_Index, 0);
    EXPECT_FALSE(list()->CWBtn_char(0).isEnabled());
}

// The code S1 is a prefix of S10, so matching a site to its carrier by the bare beginning of its
// key would mix the two. The part before the underscore has to match as a whole.
const QByteArray kS1S10 =
    "car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tFalse\tS1\t0\r\n"
    "site\tAlpha\tfa\tsa\tu\tS1_A1\t\t\t\t\r\n"
    "car\tTen\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tS10\t0\r\n"
    "site\tBravo\tfb\tsb\tu\tS10_B1\t\t\t\t\r\n"
    "site\tCharlie\tfc\tsc\tu\tS10_C2\t\t\t\t\r\n";

TEST_F(SelectListTest, SelectKindSetAfterShowingGivesTheSiteList)
{
    writeDb(kS1S10);
    G.Car_Index = 2;  // Ten
    G.Select_Kind = SelectKind::Carriers;
    openList(SelectKind::Sites);  // shown with the carriers' kind, set to Sites right after
    EXPECT_TRUE(list()->Picture1->isVisible());
    EXPECT_EQ(list()->txt_site(0).Text(), "Bravo");
    EXPECT_EQ(list()->txt_feed(1).Text(), "fc");
    EXPECT_EQ(list()->txt_sector(1).Text(), "sc");
    // Only Bravo and Charlie belong to Ten; a third row would mean that Alpha of S1 had slipped
    // in.
    EXPECT_EQ(list()->txt_site(2).Text(), "");
    EXPECT_EQ(list()->s_key[1], "S10_C2");
    EXPECT_EQ(G.Car_Site_Count, 2);
    EXPECT_EQ(G.Site_Index, 1);
    EXPECT_EQ(list()->txt_page(6).Text(), "Page 1 / 1");
    EXPECT_EQ(G.Car_Index, 2) << "the site list leaves the carrier as it is";
}

TEST_F(SelectListTest, BackKeepsASiteOnlyUnderItsOwnCarrierAndSetsAlc)
{
    writeDb(kS1S10);
    G.Car_Index = 2;  // Ten, ALC True
    openList(SelectKind::Sites);
    push(list()->CWBtn_pageup(0));  // selects Bravo, S10_B1
    ASSERT_EQ(G.Site_Index, 1);
    push(*list()->CWbtnclose);
    EXPECT_EQ(G.Site_Index, 1) << "the site belongs to the carrier";
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_TRUE(forms::get<frmMainTop>()->isVisible());
    EXPECT_FALSE(list()->isVisible());

    // S1 chosen: S10's site (whose code begins with "S1") does not stay selected.
    openList(SelectKind::Carriers);
    // The row is looked up by its code, and indexOf compares whole strings, so "S1" does not find
    // "S10".
    QStringList codes(list()->c_key.begin(), list()->c_key.end());
    // The focus handler is called directly, so this step does not depend on the window being
    // active.
    list()->carrierRow_GotFocus(static_cast<int>(codes.indexOf("S1")));
    ASSERT_EQ(G.Car_Index, 1);
    push(*list()->CWbtnclose);
    EXPECT_EQ(G.Site_Index, 0);
    EXPECT_FALSE(par->CWButton1->Value()) << "ALC from the carrier's field, \"False\"";

    // No carrier: no site.
    G.Car_Index = 0;
    // A site index left over without a carrier, which Back has to clear.
    G.Site_Index = 1;
    push(*list()->CWbtnclose);
    EXPECT_EQ(G.Site_Index, 0);
}

TEST_F(SelectListTest, BackUnlocksTheEditorsSiteField)
{
    writeDb(kS1S10);
    G.Car_Index = 1;
    openList(SelectKind::Sites);
    pushEdit();
    EXPECT_TRUE(par->txt_site->Locked());
    EXPECT_FALSE(par->txt_site->isEnabled());
    par->Hide();
    // Edit left the site field locked, and hiding the editor is not what frees it here: the list
    // is opened again so that its Back button does.
    openList(SelectKind::Sites);
    push(*list()->CWbtnclose);
    EXPECT_FALSE(par->txt_site->Locked());
    EXPECT_TRUE(par->txt_site->isEnabled());
}

TEST_F(SelectListTest, WithNoImOrderTheEditorShowsZeroAndNoSearchMovesTheRecord)
{
    // The carriers' third-order product is 2 * 2120 - 2160 = 2080, far below the receive band set
    // next. Both frequencies must come through the edit exactly as they stand in this record.
    writeDb("car\tOne\t 2120\t 43\t 2160\t 43\t 2080\tFalse\tS1\t0\r\n");
    G.Car_Index = 1;
    // A receive band that no product of the carriers reaches.
    G.Rx_Start = 3000;
    G.Rx_Stop = 3100;
    par->Search.Im_Search_Lock = 0;  // the user touched a frequency earlier
    openList(SelectKind::Carriers);
    pushEdit();
    EXPECT_EQ(par->CWeditimfreq->Value(), 0.0);
    EXPECT_EQ(par->lblpara_im->Caption(), "0");
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2120.0) << "no Auto IM search moved the record's frequency";
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2160.0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SelectListTest, EditShowsTheSiteWithItsFourInfoLines)
{
    // Only the first of the four info fields is filled. The empty ones still count as lines, so
    // the text expected below is "only" followed by three line breaks, with none after the fourth
    // line.
    writeDb("car\tOne\t 2110\t 43\t 2170\t 43\t 2050\tFalse\tS1\t0\r\n"
            "site\tAlpha\tfa\tsa\tua\tS1_A1\tonly\t\t\t\r\n");
    G.Car_Index = 1;
    openList(SelectKind::Sites);
    pushEdit();
    EXPECT_EQ(list()->writemode, FrmSelect::WriteMode::EditSite);
    // This box takes the carrier's name; the site's own name goes to txt_site.
    EXPECT_EQ(par->txt_site_name->Text(), "One");
    EXPECT_EQ(par->txt_site->Text(), "Alpha");
    EXPECT_EQ(par->txt_feed->Text(), "fa");
    EXPECT_EQ(par->txt_sector(0).Text(), "sa");
    EXPECT_EQ(par->txt_user(1).Text(), "ua");
    EXPECT_EQ(par->txt_info->Text(), "only\r\n\r\n\r\n");
    EXPECT_TRUE(par->isVisible());
    EXPECT_FALSE(list()->isVisible());
}

} // namespace
