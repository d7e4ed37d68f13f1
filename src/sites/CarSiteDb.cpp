/*
 * Turns the lines of the carrier/site file into the shared lists in G and back, and makes and
 * compares the codes that tie sites to carriers. Loading fills the carrier and site lists;
 * Filter_Site_List then derives the selected carrier's sites from them and has to run again
 * whenever the selection or either list changes. Saving builds its lines from the two full lists
 * and does not look at the filtered one. A site is tied to its carrier by code text alone, so
 * changing a carrier's code cuts off its sites.
 */
#include "sites/CarSiteDb.h"

#include "core/state/Globals.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Blanks (spaces only) removed from both ends, without a copy.
QStringView trimmed(QStringView s)
{
    // A text of blanks only ends with b equal to e and gives an empty view.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// Ownership of codes already trimmed (Site_Owned_By).
bool ownedBy(QStringView site, QStringView carrier)
{
    // The length test has to come before the index, since site[carrier.size()] exists only in a
    // longer code. Testing for "_" at that place is what tells "S1_" from "S10".
    return !carrier.isEmpty() && site.size() > carrier.size() && site[carrier.size()] == u'_' &&
           site.startsWith(carrier);
}

// The number the ASCII digits from `from` on give (0 when none); digits past the 18th are not read.
qint64 digitsFrom(QStringView s, qsizetype from)
{
    qint64 v = 0;
    int n = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        // Eighteen digits reach at most 999999999999999999, which fits qint64 and leaves room for
        // the + 1 of the next code.
        if (n++ < 18)
            v = v * 10 + (c - u'0');
    }
    return v;
}

// Code units of the first character (a pair of surrogates is one character).
qsizetype firstCharLength(QStringView s)
{
    if (s.isEmpty())
        return 0;
    return (s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) ? 2 : 1;
}

// The row of a record line: its first ten fields, padded with empty ones to 11 texts.
QStringList rowOfLine(QStringView line)
{
    QStringList row;
    row.reserve(cardb::kColumns);
    for (const QStringView field : line.tokenize(u'\t')) {
        // Stops before an eleventh field could land in column 10. "car TAB Alpha" fills columns 0
        // and 1, and the resize adds nine empty texts.
        if (row.size() == cardb::kFields)
            break;
        row.append(field.toString());
    }
    row.resize(cardb::kColumns);
    return row;
}

// A row of a list padded (or cut) to 11 texts with column 10 empty.
QStringList rowOfFields(QStringList fields)
{
    // Cutting to ten fields first discards whatever column 10 held before the empty text is
    // appended.
    fields.resize(cardb::kFields);
    fields.append(QString());
    return fields;
}

// The records of a list: rows before the first row with an empty tag.
qsizetype recordsBeforeEmptyTag(const QList<QStringList>& list)
{
    // value(0) is also empty for a row without columns, so such a row ends the records too. Rows
    // tagged "del" count as records.
    qsizetype n = 0;
    while (n < list.size() && !list[n].value(0).isEmpty())
        ++n;
    return n;
}

void sortByColumn1(QList<QStringList>& list)
{
    // The spare row stays out of the sort; its empty name would otherwise move it to the front,
    // where it would end the records at once.
    const qsizetype n = recordsBeforeEmptyTag(list);
    std::stable_sort(list.begin(), list.begin() + n, [](const QStringList& a, const QStringList& b) {
        return QString::compare(a.value(1), b.value(1), Qt::CaseSensitive) < 0;
    });
}

QString recordLine(const QStringList& row)
{
    QString line;
    for (int c = 0; c < cardb::kFields; ++c) {
        if (c > 0)
            line += QLatin1Char('\t');
        // value() gives empty text for a missing column, so a short row still yields ten fields
        // and nine TABs.
        line += cardb::fieldText(row.value(c));
    }
    return line;
}

} // namespace

namespace cardb {

QString filePath() { return paths::inProgramDir("CARSEL.INI"); }

void recordsOfLines(const QStringList& lines, QList<QStringList>& cars, QList<QStringList>& sites)
{
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Without a TAB the whole line is the tag: a line "car" is a carrier with empty fields,
        // while "cars" is skipped.
        const QStringView tag = QStringView(line).left(tab < 0 ? line.size() : tab);
        if (tag == QLatin1String("car"))
            cars.append(rowOfLine(line));
        else if (tag == QLatin1String("site"))
            sites.append(rowOfLine(line));
    }
}

QStringList emptyRow()
{
    QStringList row;
    row.resize(kColumns);
    return row;
}

QString fieldText(const QString& text)
{
    auto breaks = [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; };
    if (std::none_of(text.begin(), text.end(), breaks))
        return text;
    QString t = text;
    std::replace_if(t.begin(), t.end(), breaks, QChar(u' '));
    return t;
}

short indexOfRow(int row)
{
    // Row 32766 gives 32767, the greatest short; row 32767 gives 0.
    return row >= 0 && row < std::numeric_limits<short>::max() ? static_cast<short>(row + 1) : 0;
}

std::optional<int> rowOf(int index, int count)
{
    if (index < 1 || index > count)
        return std::nullopt;
    return index - 1;
}

QStringList selectedCarrier()
{
    // The smaller of count and list size is the limit, so a count out of step with the list cannot
    // lead past its end.
    const auto r = rowOf(G.Car_Index, std::min<int>(G.Car_Count, G.Car_List.size()));
    return r ? G.Car_List[*r].mid(0, kFields) : QStringList();
}

QStringList selectedSite()
{
    const auto r = rowOf(G.Site_Index, std::min<int>(G.Car_Site_Count, G.Car_Site_List.size()));
    return r ? G.Car_Site_List[*r].mid(0, kFields) : QStringList();
}

QStringList fileLines()
{
    const QList<QStringList>& carList = G.Car_List;
    const QList<QStringList>& siteList = G.Site_List;
    const int cars = std::min<int>(G.Car_Count, carList.size());
    // Kept at 0 or above because the two vectors below take their size from it; a negative count
    // would convert to a huge one.
    const int sites = std::max(0, std::min<int>(G.Site_Count, siteList.size()));
    // Sites still to write: not "del", not written yet. A site goes under the first carrier that
    // owns it, once (two carriers of one code would otherwise write it twice).
    // The ownership test of Site_Owned_By, with each code trimmed once.
    std::vector<char> open(static_cast<std::size_t>(sites));
    std::vector<QStringView> codes(static_cast<std::size_t>(sites));
    for (int s = 0; s < sites; ++s) {
        const QStringList& site = siteList[s];
        open[s] = site.value(0) != QLatin1String("del");
        // Indexed instead of read with value(), because the view must point into the list's own
        // string and not into a temporary. The list must stay unchanged while codes is in use.
        if (site.size() > kSiteCode)
            codes[s] = trimmed(site[kSiteCode]);
    }
    QStringList lines;
    // Carrier order leads and site order follows within it: carriers A1, B2 with sites B2_X1,
    // A1_Y1 give the lines A1, A1_Y1, B2, B2_X1.
    for (int r = 0; r < cars; ++r) {
        const QStringList& car = carList[r];
        if (car.value(0) == QLatin1String("del"))
            continue;
        lines << recordLine(car);
        // A named copy, since the view in the next line needs a string that lives through the
        // inner loop.
        const QString carCode = car.value(kCarCode);
        const QStringView code = trimmed(carCode);
        for (int s = 0; s < sites; ++s) {
            if (!open[s] || !ownedBy(codes[s], code))
                continue;
            open[s] = 0;
            lines << recordLine(siteList[s]);
        }
    }
    return lines;
}

qint64 carrierNumber(const QString& code)
{
    // "K12" skips the K and gives 12; reading stops at the first other character, so "K12b" gives
    // 12 as well.
    const QStringView c = trimmed(code);
    return digitsFrom(c, firstCharLength(c));
}

qint64 siteNumber(const QString& siteCode, const QString& carrierCode)
{
    const QStringView s = trimmed(siteCode);
    // Skips the carrier code and the "_" by length alone, without testing ownership; nextSiteCode
    // does that first. For "S1_B2" and "S1", at is 3, the B is skipped and the result is 2.
    const qsizetype at = trimmed(carrierCode).size() + 1;
    if (at > s.size())
        return 0;
    return digitsFrom(s, at + firstCharLength(s.mid(at)));
}

QString nextCarrierCode(const QString& name)
{
    const QStringView n = trimmed(name);
    qint64 greatest = 0;
    const qsizetype rows = recordsBeforeEmptyTag(G.Car_List);
    // The number runs across all first letters: with codes A3 and B7 a carrier "Kilo" gets K8. A
    // blank name gives the bare number.
    for (qsizetype r = 0; r < rows; ++r)
        greatest = std::max(greatest, carrierNumber(G.Car_List[r].value(kCarCode)));
    return n.left(firstCharLength(n)).toString() + QString::number(greatest + 1);
}

QString nextSiteCode(const QString& carrierCode, const QString& site)
{
    const QString carrier = trimmed(carrierCode).toString();
    const QStringView s = trimmed(site);
    qint64 greatest = 0;
    const qsizetype rows = recordsBeforeEmptyTag(G.Site_List);
    for (qsizetype r = 0; r < rows; ++r) {
        const QString code = G.Site_List[r].value(kSiteCode);
        if (Site_Owned_By(code, carrier))
            greatest = std::max(greatest, siteNumber(code, carrier));
    }
    // With S1_B2 and S1_C5 present, a site "Dach" gets S1_D6. The code is not reserved: until the
    // new record is in G.Site_List, another call counts from the same greatest number.
    return carrier + QLatin1Char('_') + s.left(firstCharLength(s)).toString() + QString::number(greatest + 1);
}

} // namespace cardb

bool Site_Owned_By(const QString& siteCode, const QString& carrierCode)
{
    return ownedBy(trimmed(siteCode), trimmed(carrierCode));
}

bool Load_Car_Site()
{
    const auto lines = textfile::readLines(cardb::filePath());
    if (!lines)
        return false;
    QList<QStringList> cars;
    QList<QStringList> sites;
    cardb::recordsOfLines(*lines, cars, sites);
    // Counted before the spare rows are appended, so the counts cover records only.
    G.Car_Count = static_cast<int>(cars.size());
    G.Site_Count = static_cast<int>(sites.size());
    cars.append(cardb::emptyRow());
    sites.append(cardb::emptyRow());
    G.Car_List = std::move(cars);
    G.Site_List = std::move(sites);
    return true;
}

cardb::SaveResult Save_Car_Site()
{
    // The lists are only read here: rows tagged "del" stay in them, and in their counts, after a
    // save.
    cardb::SaveResult r;
    r.ok = textfile::writeLines(cardb::filePath(), cardb::fileLines(), &r.error);
    return r;
}

// Sorting moves rows while G.Car_Index keeps its number, so the index can name another carrier
// afterwards.
void Sort_Car_List() { sortByColumn1(G.Car_List); }

void Sort_Site_List() { sortByColumn1(G.Site_List); }

void Filter_Site_List()
{
    QList<QStringList> owned;
    if (const auto car = cardb::rowOf(G.Car_Index, std::min<int>(G.Car_Count, G.Car_List.size()))) {
        const QString code = G.Car_List[*car].value(cardb::kCarCode);
        const int sites = std::min<int>(G.Site_Count, G.Site_List.size());
        // The rows appended are copies; an edit made only in G.Car_Site_List does not reach
        // G.Site_List, from which the file is written.
        for (int s = 0; s < sites; ++s)
            if (Site_Owned_By(G.Site_List[s].value(cardb::kSiteCode), code))
                owned.append(rowOfFields(G.Site_List[s]));
    }
    G.Car_Site_Count = static_cast<int>(owned.size());
    owned.append(cardb::emptyRow());
    G.Car_Site_List = std::move(owned);
}
