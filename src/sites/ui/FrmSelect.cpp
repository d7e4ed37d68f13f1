// The carrier/site list's build, load and activation. Positions are twips (15 to a pixel): the
// carrier table (and the site panel over it) at the top, the bar of paging, New, Edit and Back
// buttons below it.
#include "sites/ui/FrmSelect.h"

#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/TextFile.h"
#include "platform/ui/controls/Twips.h"
#include "sites/CarSiteDb.h"
#include "sites/SelectPages.h"

namespace {

// Builds the carrier/site list's widgets and drives its opening. The constructor lays out two
// tables and the button bar, then connects their events to handlers, which pass the row or button
// index on. Open records which list is wanted in G.Select_Kind and shows the form; activation
// later reads that kind, reloads the records, fills one page and puts the focus on the selected
// row. The page fill must come before the focus, because selecting a row reads the key that the
// fill stored for it.
const QColor kFormColour(0xDA, 0xED, 0xEF);    // &H00EFEDDA&
// The hex form at the right holds blue, green and red from high byte to low, so D8D2A0 becomes red
// A0, green D2, blue D8 here.
const QColor kHeaderColour(0xA0, 0xD2, 0xD8);  // &H00D8D2A0&

constexpr int kTableLeft = 60;
constexpr int kTableTop = 30;
constexpr int kHeaderHeight = 600;
constexpr int kRowHeight = 840;
// Must stay below the tables: these end at 30 + 600 + 6 * 840 = 5670 twips, which leaves a gap of
// 480 above the bar.
constexpr int kBarTop = 6150;
constexpr int kBarHeight = 1200;

QFont arial(double points, bool bold = false)
{
    QFont f;
    f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// One table column; the width is in twips and the alignment serves both the header cell and the
// row boxes under it.
struct Column {
    const char* title;
    int width;
    Qt::Alignment align;
};

VbLabel* headerCell(QWidget* parent, const QString& title, int left, int width, Qt::Alignment align)
{
    auto* l = new VbLabel(title, parent);
    l->setFont(arial(20.25, true));
    l->setBackColor(kHeaderColour);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setContentsMargins(8, 0, 8, 0);
    l->Move(left, 0, width, kHeaderHeight);
    return l;
}

// A read-only row box that takes the focus when touched.
VbTextBox* rowBox(QWidget* parent, int left, int row, int width, Qt::Alignment align)
{
    auto* t = new VbTextBox(parent);
    t->setFont(arial(21.75));
    t->setReadOnly(true);
    // Focus by click but not by Tab: gaining the focus is what selects a record, so tabbing
    // through the boxes must not do it.
    t->setFocusPolicy(Qt::ClickFocus);
    t->setAlignment(align | Qt::AlignVCenter);
    // Rows stack without gaps below the header: row 2 starts at 600 + 2 * 840 = 2280.
    t->Move(left, kHeaderHeight + row * kRowHeight, width, kRowHeight);
    return t;
}

// All bar buttons share one top and height. The button handlers act on the value true and ignore
// false, so a momentary press runs its action once.
CWButton* barButton(QWidget* parent, const QString& caption, int left, int width)
{
    auto* b = new CWButton(parent);
    b->setMode(CWButton::Mode::Momentary);
    b->setCaption(caption);
    b->setFont(arial(16, true));
    b->Move(left, kBarTop, width, kBarHeight);
    return b;
}

// Creates the file empty when it is missing; an existing file is never rewritten.
void createFileWhenMissing() { textfile::appendLines(cardb::filePath(), {}); }

} // namespace

FrmSelect::FrmSelect()
{
    setWindowTitle("Select");
    setObjectName("FrmSelect");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kFormColour);
    setPalette(p);

    // The site panel is created after the carrier table so that it stacks above this sibling and
    // covers it when shown. The handlers come last because they dereference CWbtnclose, which the
    // bar creates.
    buildCarrierTable();
    buildSitePanel();
    buildBottomBar();
    wireHandlers();
}

// The carrier table: a header row and six rows of seven columns; numbers right-aligned.
void FrmSelect::buildCarrierTable()
{
    auto* table = new QWidget(this);
    table->setObjectName("CarrierTable");
    const Column columns[] = {{"Name", 5520, Qt::AlignLeft},  {"F1", 1680, Qt::AlignRight},
                              {"P1", 1500, Qt::AlignRight},   {"F2", 1680, Qt::AlignRight},
                              {"P2", 1500, Qt::AlignRight},   {"IM", 1680, Qt::AlignRight},
                              {"ALC", 1500, Qt::AlignHCenter}};
    // Same order as the columns above, and as the cells that fillCarrierPage writes by position; a
    // change to one needs the same change in the others.
    ControlArray<VbTextBox>* boxes[] = {&txt_name, &txt_F1, &txt_P1, &txt_F2, &txt_P2, &txt_IM, &txt_ALC};
    int left = 0;
    for (int c = 0; c < 7; ++c) {
        Label2.add(c, headerCell(table, columns[c].title, left, columns[c].width, columns[c].align));
        for (int r = 0; r < selectpages::kRows; ++r)
            boxes[c]->add(r, rowBox(table, left, r, columns[c].width, columns[c].align));
        left += columns[c].width;
    }
    // A plain QWidget takes pixels, hence the conversions; by now left holds the sum of the
    // widths, 15060 twips or 1004 pixels.
    table->setGeometry(twips::toPx(kTableLeft), twips::toPx(kTableTop), twips::toPx(left),
                       twips::toPx(kHeaderHeight + selectpages::kRows * kRowHeight));
}

// The site panel: the carrier table's size, its own header and six rows of three columns.
void FrmSelect::buildSitePanel()
{
    Picture1 = new VbControl<QWidget>(this);
    Picture1->setObjectName("Picture1");
    Picture1->setAutoFillBackground(true);
    const Column columns[] = {{"Site", 6060, Qt::AlignLeft}, {"Feed", 4500, Qt::AlignLeft},
                              {"Sector", 4500, Qt::AlignLeft}};
    ControlArray<VbTextBox>* boxes[] = {&txt_site, &txt_feed, &txt_sector};
    int left = 0;
    for (int c = 0; c < 3; ++c) {
        Label1.add(c, headerCell(Picture1, columns[c].title, left, columns[c].width, columns[c].align));
        for (int r = 0; r < selectpages::kRows; ++r)
            boxes[c]->add(r, rowBox(Picture1, left, r, columns[c].width, columns[c].align));
        left += columns[c].width;
    }
    // The three widths also add up to 15060, so the panel covers the carrier table exactly. Move
    // takes twips, unlike setGeometry.
    Picture1->Move(kTableLeft, kTableTop, left, kHeaderHeight + selectpages::kRows * kRowHeight);
    Picture1->hide();
}

// First, previous, the page counter, next, last, New, Edit, Back.
void FrmSelect::buildBottomBar()
{
    CWBtn_pageup.add(1, barButton(this, QStringLiteral("|\u25C0"), 60, 1140));
    CWBtn_pageup.add(0, barButton(this, QStringLiteral("\u25C0"), 1320, 1140));
    auto* page = new VbTextBox(this);
    page->setFont(arial(24, true));
    page->setAlignment(Qt::AlignCenter);
    page->setReadOnly(true);
    // The counter must not take the focus, since a row that loses it is painted without its
    // highlight.
    page->setFocusPolicy(Qt::NoFocus);
    page->Move(2580, kBarTop, 3600, kBarHeight);
    txt_page.add(6, page);
    CWBtn_pagedown.add(0, barButton(this, QStringLiteral("\u25B6"), 6300, 1140));
    CWBtn_pagedown.add(1, barButton(this, QStringLiteral("\u25B6|"), 7560, 1140));
    // The indices carry meaning: CWBtn_char_ValueChanged treats 0 as Edit and any other index as
    // New.
    CWBtn_char.add(31, barButton(this, QStringLiteral("New"), 9120, 1860));
    CWBtn_char.add(0, barButton(this, QStringLiteral("Edit"), 11100, 1860));
    CWbtnclose = barButton(this, QStringLiteral("Back"), 13200, 1920);
    CWbtnclose->setObjectName("CWbtnclose");
}

// Every box of a row reports the same row number, so a touch in any column selects the whole
// record.
void FrmSelect::wireHandlers()
{
    CWBtn_pageup.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_pageup_ValueChanged(i, v); });
    CWBtn_pagedown.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_pagedown_ValueChanged(i, v); });
    CWBtn_char.on(&CWButton::onValueChanged, [this](int i, bool v) { CWBtn_char_ValueChanged(i, v); });
    CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };
    for (ControlArray<VbTextBox>* a : {&txt_name, &txt_F1, &txt_P1, &txt_F2, &txt_P2, &txt_IM, &txt_ALC}) {
        a->on(&VbTextBox::onGotFocus, [this](int r) { carrierRow_GotFocus(r); });
        a->on(&VbTextBox::onLostFocus, [this](int r) { carrierRow_LostFocus(r); });
    }
    for (ControlArray<VbTextBox>* a : {&txt_site, &txt_feed, &txt_sector}) {
        a->on(&VbTextBox::onGotFocus, [this](int r) { siteRow_GotFocus(r); });
        a->on(&VbTextBox::onLostFocus, [this](int r) { siteRow_LostFocus(r); });
    }
}

void FrmSelect::Form_Load()
{
    // 1026 by 732 pixels.
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    createFileWhenMissing();
}

void FrmSelect::Open(bool sitePanel, bool newAndEdit)
{
    // Set before Show, because activation and the row selection branch on it.
    G.Select_Kind = sitePanel ? SelectKind::Sites : SelectKind::Carriers;
    Picture1->setVisible(sitePanel);
    if (sitePanel)
        Picture1->Move(kTableLeft, kTableTop);
    CWBtn_char(31).setVisible(newAndEdit);
    CWBtn_char(0).setVisible(newAndEdit);
    Show();
}

// Reloads and sorts the database, then shows the page of the current selection with the focus
// on its row, which selects that row's record (or none when the row is empty).
void FrmSelect::Form_Activate()
{
    Label2(5).setCaption("IM");
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    createFileWhenMissing();
    Load_Car_Site();
    Sort_Car_List();
    Sort_Site_List();
    // Clears both tables, since the selection below repaints only the rows of the list being
    // shown.
    for (int r = 0; r < selectpages::kRows; ++r) {
        paintCarrierRow(r, false);
        paintSiteRow(r, false);
    }

    if (G.Select_Kind == SelectKind::Carriers) {
        // A selection beyond the reloaded list names no record: the list opens on its first page.
        const int index = cardb::rowOf(G.Car_Index, G.Car_Count) ? G.Car_Index : 0;
        Car_Page_Count = static_cast<short>(selectpages::pageCount(G.Car_Count));
        Car_Page = static_cast<short>(selectpages::pageOf(index));
        fillCarrierPage();
        // An empty list still counts as one page for the counter and for paging; the fill above
        // has already blanked its rows.
        if (Car_Page_Count == 0)
            Car_Page_Count = 1;
        showPage(Car_Page, Car_Page_Count);
        focusCarrierRow(selectpages::rowOf(index));
    } else if (G.Select_Kind == SelectKind::Sites) {
        // Comes before the index check and the page count, which both read Car_Site_Count.
        Filter_Site_List();
        const int index = cardb::rowOf(G.Site_Index, G.Car_Site_Count) ? G.Site_Index : 0;
        Site_Page_Count = static_cast<short>(selectpages::pageCount(G.Car_Site_Count));
        Site_Page = static_cast<short>(selectpages::pageOf(index));
        fillSitePage();
        if (Site_Page_Count == 0)
            Site_Page_Count = 1;
        showPage(Site_Page, Site_Page_Count);
        focusSiteRow(selectpages::rowOf(index));
    }
    // Set last: the focus call above selects its row directly and does not need the flag, while
    // later touches go through the focus handlers, which do.
    m_activated = true;
}

// Lowering the flag here keeps a focus event during the next showing from setting Car_Index or
// Site_Index out of the keys of the old page, before activation has used those indices to find the
// page and row.
void FrmSelect::hideEvent(QHideEvent* e)
{
    Form::hideEvent(e);
    m_activated = false;
}
