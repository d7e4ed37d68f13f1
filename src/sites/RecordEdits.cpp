/*
 * Writes carriers and sites into the shared lists G.Car_List and G.Site_List, whose records are
 * followed by a spare empty row. An edit overwrites fields of the selected record in place and
 * keeps its code. An add builds a full row, inserts it before the spare row, sorts, and then finds
 * the row again by its code to select it.
 */
#include "sites/RecordEdits.h"

#include "core/state/Globals.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "sites/CarSiteDb.h"

#include <algorithm>

namespace {

// Inserts a record before the spare row of a list of `count` records; returns the new count.
int append(QList<QStringList>& list, int count, const QStringList& record)
{
    // A count outside the list is held to its ends. With 3 records and a spare row the new one
    // goes in at 3, the spare moves to 4 and 4 is returned; with no spare row the new record would
    // be last, so one is added behind it.
    const int at = std::clamp<int>(count, 0, static_cast<int>(list.size()));
    list.insert(at, record);
    if (list.size() == at + 1)
        list.append(cardb::emptyRow());  // a list without its spare row gets one
    return at + 1;
}

// The row among the first `count` rows of `list` whose column `column` equals `code`.
std::optional<int> rowWithCode(const QList<QStringList>& list, int count, int column, const QString& code)
{
    const int rows = std::min<int>(count, static_cast<int>(list.size()));
    for (int r = 0; r < rows; ++r)
        if (list[r].value(column) == code)
            return r;
    return std::nullopt;
}

// Assigns by index up to 9, so the row must already have its columns: editSite resizes it and
// addSite starts from emptyRow(). Index 5 is left alone.
void writeSiteFields(QStringList& row, const cardb::SiteValues& v, const QString& site)
{
    row[1] = cardb::fieldText(site);
    row[2] = cardb::fieldText(v.feed);
    row[3] = cardb::fieldText(v.sector);
    row[4] = cardb::fieldText(v.user);
    const QStringList info = cardb::infoFields(v.info);
    for (int k = 0; k < 4; ++k)
        row[6 + k] = info[k];
}

void writeCarrierFields(QStringList& row, const cardb::CarrierValues& v)
{
    // The order here is the field order: entry k goes to field 2 + k.
    const QString* values[] = {&v.f1, &v.p1, &v.f2, &v.p2, &v.im, &v.alc};
    for (int k = 0; k < 6; ++k)
        row[2 + k] = cardb::fieldText(*values[k]);
}

} // namespace

namespace cardb {

QStringList infoFields(const QString& info)
{
    QStringList lines = info.isEmpty() ? QStringList() : info.split(QStringLiteral("\r\n"));
    // This both pads and cuts: two lines gain two empty ones, and a fifth line is dropped.
    lines.resize(4);
    for (QString& l : lines)
        l = fieldText(l);
    return lines;
}

bool carrierNameUsable(const QString& name)
{
    const QString n = vb::Trim(name);
    if (n.isEmpty())
        return true;  // an empty name is not stored at all
    // A character outside the basic plane takes two UTF-16 units; half of it could not be
    // converted.
    const QString first = n.left(n.at(0).isHighSurrogate() ? 2 : 1);
    const char16_t u = first.at(0).unicode();
    if (u < 0x20 || u == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(first.at(0)))
        return false;
    // The file holds Windows-1252 only: a character without a byte there would come back as "?".
    return textfile::fromCp1252(textfile::toCp1252(first)) == first;
}

bool siteKeyRefused(int keyAscii)
{
    // The cast wraps larger codes: 65569 becomes 33 and is refused.
    const short k = static_cast<short>(keyAscii);
    return (k >= 33 && k <= 44) || k == 47 || (k >= 58 && k <= 64) || (k >= 91 && k <= 94) || k == 96 ||
           (k >= 123 && k <= 126);
}

bool carrierNameExists(const QString& name)
{
    for (const QStringList& row : G.Car_List) {
        // The first empty name ends the search, so the spare row is not compared, nor is anything
        // behind it.
        if (row.value(1).isEmpty())
            break;
        if (row.value(1) == name)
            return true;
    }
    return false;
}

bool editCarrier(const CarrierValues& v)
{
    const auto r = rowOf(G.Car_Index, std::min<int>(G.Car_Count, G.Car_List.size()));
    if (!r)
        return false;
    QStringList& row = G.Car_List[*r];
    row.resize(kColumns);
    writeCarrierFields(row, v);
    return true;
}

QString addCarrier(const QString& name, const CarrierValues& v)
{
    const QString n = vb::Trim(name);
    const QString code = nextCarrierCode(n);
    QStringList row = emptyRow();
    row[0] = QStringLiteral("car");
    row[1] = fieldText(n);
    writeCarrierFields(row, v);
    row[kCarCode] = fieldText(code);
    row[9] = QStringLiteral("0");
    G.Car_Count = append(G.Car_List, G.Car_Count, row);
    Sort_Car_List();
    // Sorting may have moved the record, so its old position is useless. The search uses the code
    // as stored, after fieldText; if it is not found, the selection becomes 0.
    const auto at = rowWithCode(G.Car_List, G.Car_Count, kCarCode, row[kCarCode]);
    G.Car_Index = at ? indexOfRow(*at) : 0;
    return row[kCarCode];
}

bool editSite(const SiteValues& v)
{
    const QStringList selected = selectedSite();
    if (selected.isEmpty())
        return false;
    // The selection comes from selectedSite(), while the record to change is in the full list, so
    // the code links the two.
    const auto r = rowWithCode(G.Site_List, G.Site_Count, kSiteCode, selected.value(kSiteCode));
    if (!r)
        return false;
    QStringList& row = G.Site_List[*r];
    row.resize(kColumns);
    writeSiteFields(row, v, vb::Trim(v.site));
    return true;
}

std::optional<QString> addSite(const SiteValues& v)
{
    const QStringList carrier = selectedCarrier();
    if (carrier.isEmpty())
        return std::nullopt;
    const QString site = vb::Trim(v.site);
    // Cleaned before use, so that the stored field, the search below and the returned code are the
    // same text.
    const QString code = fieldText(nextSiteCode(carrier.value(kCarCode), site));
    QStringList row = emptyRow();
    row[0] = QStringLiteral("site");
    writeSiteFields(row, v, site);
    row[kSiteCode] = code;
    G.Site_Count = append(G.Site_List, G.Site_Count, row);
    Sort_Site_List();
    // Filtering has to follow the insertion and sort, because G.Site_Index is looked up in the
    // filtered list.
    Filter_Site_List();
    const auto at = rowWithCode(G.Car_Site_List, G.Car_Site_Count, kSiteCode, code);
    G.Site_Index = at ? indexOfRow(*at) : 0;
    return code;
}

} // namespace cardb
