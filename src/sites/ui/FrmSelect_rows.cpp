// The carrier/site list's pages: the page fill, the paging buttons and the row focus, which
// colours the row and selects its record. Selecting a row is one routine: the row boxes' focus
// runs it, and so do the activation and the paging after they give the focus, since a list that
// is not on screen yet gets no focus events.
#include "sites/ui/FrmSelect.h"

#include "core/state/Globals.h"
#include "sites/CarSiteDb.h"
#include "sites/SelectPages.h"

#include <QApplication>

namespace {

const QColor kHighlight(255, 192, 0);  // &H0000C0FF&

QColor windowBackground() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

// The selection index of the record whose code (column `column`) is `code`, 0 when none has it.
short indexOfCode(const QList<QStringList>& list, int count, int column, const QString& code)
{
    const int rows = std::min<int>(count, static_cast<int>(list.size()));
    for (int r = 0; r < rows; ++r)
        if (list[r].value(column) == code)
            return cardb::indexOfRow(r);
    return 0;
}

// A row box's text, shown from its beginning when it is wider than the box.
void showText(VbTextBox& box, const QString& text)
{
    box.setText(text);
    box.setCursorPosition(0);
}

} // namespace

void FrmSelect::showPage(int page, int pages)
{
    txt_page(6).setText(selectpages::pageText(page, pages));
}

void FrmSelect::fillCarrierPage()
{
    ControlArray<VbTextBox>* boxes[] = {&txt_name, &txt_F1, &txt_P1, &txt_F2, &txt_P2, &txt_IM, &txt_ALC};
    const int first = selectpages::firstRecord(Car_Page);
    const int filled = std::min<int>(selectpages::rowsFilled(Car_Page, G.Car_Count),
                                     std::max<int>(0, static_cast<int>(G.Car_List.size()) - first));
    for (int i = 0; i < selectpages::kRows; ++i) {
        const selectpages::CarrierRow row =
            i < filled ? selectpages::carrierRow(G.Car_List[first + i]) : selectpages::CarrierRow{};
        for (int c = 0; c < 7; ++c)
            showText((*boxes[c])(i), row.cells[c]);
        c_key[i] = row.key;
    }
}

void FrmSelect::fillSitePage()
{
    ControlArray<VbTextBox>* boxes[] = {&txt_site, &txt_feed, &txt_sector};
    const int first = selectpages::firstRecord(Site_Page);
    const int filled = std::min<int>(selectpages::rowsFilled(Site_Page, G.Car_Site_Count),
                                     std::max<int>(0, static_cast<int>(G.Car_Site_List.size()) - first));
    for (int i = 0; i < selectpages::kRows; ++i) {
        const selectpages::SiteRow row =
            i < filled ? selectpages::siteRow(G.Car_Site_List[first + i]) : selectpages::SiteRow{};
        for (int c = 0; c < 3; ++c)
            showText((*boxes[c])(i), row.cells[c]);
        s_key[i] = row.key;
    }
}

void FrmSelect::paging(int code)
{
    if (G.Select_Kind == SelectKind::Carriers) {
        Car_Page = static_cast<short>(selectpages::paged(Car_Page, Car_Page_Count, code));
        fillCarrierPage();
        showPage(Car_Page, Car_Page_Count);
        focusCarrierRow(0);
    } else if (G.Select_Kind == SelectKind::Sites) {
        Site_Page = static_cast<short>(selectpages::paged(Site_Page, Site_Page_Count, code));
        fillSitePage();
        showPage(Site_Page, Site_Page_Count);
        focusSiteRow(0);
    }
}

void FrmSelect::CWBtn_pageup_ValueChanged(int index, bool value)
{
    if (value)
        paging(index == 0 ? 1 : 2);
}

void FrmSelect::CWBtn_pagedown_ValueChanged(int index, bool value)
{
    if (value)
        paging(index == 0 ? 3 : 4);
}

void FrmSelect::focusCarrierRow(int row)
{
    txt_name(row).SetFocus();
    selectCarrierRow(row);
}

void FrmSelect::focusSiteRow(int row)
{
    txt_site(row).SetFocus();
    selectSiteRow(row);
}

void FrmSelect::paintCarrierRow(int row, bool highlight)
{
    const QColor c = highlight ? kHighlight : windowBackground();
    for (ControlArray<VbTextBox>* a : {&txt_name, &txt_F1, &txt_P1, &txt_F2, &txt_P2, &txt_IM, &txt_ALC})
        (*a)(row).setBackColor(c);
}

void FrmSelect::paintSiteRow(int row, bool highlight)
{
    const QColor c = highlight ? kHighlight : windowBackground();
    for (ControlArray<VbTextBox>* a : {&txt_site, &txt_feed, &txt_sector})
        (*a)(row).setBackColor(c);
}

// The row's boxes highlighted (the other rows not), Edit enabled for a row with a record, and
// with the carrier list shown its record selected (none for an empty row).
void FrmSelect::selectCarrierRow(int row)
{
    for (int r = 0; r < selectpages::kRows; ++r)
        paintCarrierRow(r, r == row);
    const bool filled = !c_key[row].isEmpty();
    CWBtn_char(0).setEnabled(filled);
    if (G.Select_Kind == SelectKind::Carriers)
        G.Car_Index = filled ? indexOfCode(G.Car_List, G.Car_Count, cardb::kCarCode, c_key[row]) : 0;
}

void FrmSelect::selectSiteRow(int row)
{
    for (int r = 0; r < selectpages::kRows; ++r)
        paintSiteRow(r, r == row);
    const bool filled = !txt_site(row).Text().isEmpty();
    CWBtn_char(0).setEnabled(filled);
    if (G.Select_Kind == SelectKind::Sites)
        G.Site_Index = filled ? indexOfCode(G.Car_Site_List, G.Car_Site_Count, cardb::kSiteCode, s_key[row]) : 0;
}

void FrmSelect::carrierRow_GotFocus(int row)
{
    if (m_activated)
        selectCarrierRow(row);
}

void FrmSelect::carrierRow_LostFocus(int row) { paintCarrierRow(row, false); }

void FrmSelect::siteRow_GotFocus(int row)
{
    if (m_activated)
        selectSiteRow(row);
}

void FrmSelect::siteRow_LostFocus(int row) { paintSiteRow(row, false); }
