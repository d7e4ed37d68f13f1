/*
 * Converts between selection indexes, which count from 1 with 0 for no selection, and pages and
 * rows of kRows records, and formats a record's fields for display. Index 7, for example, is on
 * page (7 + 5) / 6 = 2 in row 6 % 6 = 0, and firstRecord(2) is 6, the same record counted from 0.
 */
#include "sites/SelectPages.h"

#include "platform/VbNum.h"

#include <algorithm>

namespace selectpages {

int pageCount(int count) { return count <= 0 ? 0 : (count + kRows - 1) / kRows; }

int pageOf(int index) { return index <= 0 ? 1 : (index + kRows - 1) / kRows; }

int rowOf(int index) { return index <= 0 ? 0 : (index - 1) % kRows; }

int firstRecord(int page) { return (std::max(page, 1) - 1) * kRows; }

int rowsFilled(int page, int count)
{
    const int left = count - firstRecord(page);
    if (count <= 0 || left <= 0)
        return 0;
    // With 13 records page 3 is the last and fills 12 % 6 + 1 = 1 row.
    if (page == pageCount(count))
        return (count - 1) % kRows + 1;
    return std::min(left, kRows);
}

int paged(int page, int pages, int code)
{
    switch (code) {
    case 1:
        return page > 1 ? page - 1 : page;
    case 2:
        return 1;
    case 3:
        return page < pages ? page + 1 : page;
    case 4:
        return pages;
    default:
        return page;
    }
}

QString pageText(int page, int pages) { return QStringLiteral("Page %1 / %2").arg(page).arg(pages); }

CarrierRow carrierRow(const QStringList& r)
{
    CarrierRow row;
    // The level is tested by value, not by text, so "0", "0.00" and an empty field all show "OFF".
    const QString p2 = r.value(5);
    row.cells = {r.value(1),
                 vb::Format(r.value(2), "###0.0"),
                 vb::Format(r.value(3), "##0.00"),
                 vb::Format(r.value(4), "###0.0"),
                 vb::Val(p2) == 0 ? QStringLiteral("OFF") : vb::Format(p2, "##0.00"),
                 vb::Format(r.value(6), "###0.0"),
                 r.value(7)};
    row.key = r.value(8);
    return row;
}

SiteRow siteRow(const QStringList& r)
{
    SiteRow row;
    row.cells = {r.value(1), r.value(2), r.value(3)};
    row.key = r.value(5);
    return row;
}

} // namespace selectpages
