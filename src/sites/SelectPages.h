#pragma once
// The carrier/site list's pages and row texts: six records a page, pages counted from 1.
#include <QString>
#include <QStringList>
#include <array>

namespace selectpages {

constexpr int kRows = 6;

// Pages that `count` records fill (0 for none; the list then shows page 1 of 1).
int pageCount(int count);
// The page that shows the record of selection index `index` (1 for 0).
int pageOf(int index);
// The row of that record on its page (0 for index 0).
int rowOf(int index);
// The first record of a page.
int firstRecord(int page);
// The rows a page fills: none without records, the rest of the records on the last page, six on
// any other page, never more than the records from the page's first one on.
int rowsFilled(int page, int count);
// The page after a paging button: code 1 previous, 2 first, 3 next, 4 last; another code keeps it.
int paged(int page, int pages, int code);
// "Page n / m".
QString pageText(int page, int pages);

// The texts of a carrier row: name, F1 "###0.0", P1 "##0.00", F2 "###0.0", P2 "OFF" for a
// level of value 0 else "##0.00", IM "###0.0", ALC as stored; then the carrier code (c_key).
struct CarrierRow {
    std::array<QString, 7> cells;
    QString key;
};
CarrierRow carrierRow(const QStringList& record);

// The texts of a site row: site, feed, sector; then the site code (s_key).
struct SiteRow {
    std::array<QString, 3> cells;
    QString key;
};
SiteRow siteRow(const QStringList& record);

} // namespace selectpages
