#pragma once
// The carrier/site database: CARSEL.INI in the program folder and its working copy in the shared
// lists G.Car_List, G.Site_List and G.Car_Site_List (sites group of Globals). A list holds its
// records in rows 0 .. count - 1 followed by one empty spare row; every row has 11 texts (columns
// 0 to 9 the record's fields, column 10 always empty).
//
// The file: Windows-1252 text, one record a line, CR LF after every line, fields joined by one
// TAB. A line whose first field is exactly "car" or "site" is a record, every other line is
// skipped; fields after the tenth are ignored, missing ones load empty. The writer lists each
// carrier followed by the sites it owns and drops records tagged "del", together with the sites
// of a "del" carrier and the sites no carrier owns.
//
// Carrier_Record: 0 "car" (or "del"), 1 name, 2 F1 MHz, 3 P1 dBm ("0" = off), 4 F2, 5 P2,
// 6 IM frequency, 7 ALC "True"/"False", 8 carrier code, 9 "0".
// Site_Record: 0 "site" (or "del"), 1 site, 2 feed, 3 sector, 4 user, 5 site code, 6..9 info.
#include <QString>
#include <QStringList>
#include <optional>

namespace cardb {

constexpr int kColumns = 11;     // texts of a row
constexpr int kFields = 10;      // fields of a record (columns 0 to 9)
constexpr int kCarCode = 8;      // carrier code column of a Carrier_Record
constexpr int kCarAlc = 7;       // ALC column of a Carrier_Record
constexpr int kSiteCode = 5;     // site code column of a Site_Record

// program folder/CARSEL.INI
QString filePath();

// An empty row (11 empty texts).
QStringList emptyRow();

// A field text as the file can carry it: TAB, CR and LF become blanks.
QString fieldText(const QString& text);

// The selection index of list row `row` (row + 1), or 0 when the row is past what a 16-bit
// selection can name.
short indexOfRow(int row);

// The record a selection index names in a list of `count` records: row index - 1, or nothing for
// index 0 and for an index beyond the list.
std::optional<int> rowOf(int index, int count);

// The selected carrier (G.Car_List row G.Car_Index - 1) and the selected site (G.Car_Site_List row
// G.Site_Index - 1), fields 0 to 9; an empty list when none is selected.
QStringList selectedCarrier();
QStringList selectedSite();

// Result of a save: ok, or the reason the file could not be written.
struct SaveResult {
    bool ok = true;
    QString error;
};

// The lines the writer makes of the lists (what Save_Car_Site writes, each then ending CR LF).
QStringList fileLines();

// The carrier and site records of a file's lines as Load_Car_Site reads them (rows of 11 texts,
// in file order, without the spare rows).
void recordsOfLines(const QStringList& lines, QList<QStringList>& cars, QList<QStringList>& sites);

// Codes, the keys of the records. A carrier code is the first character of the carrier name and a
// running number unique over all carriers; a site code is the carrier code, "_", the first
// character of the site and a running number unique within the carrier. Numbers count on past
// 32767 (64-bit; digits past the 18th are not read).

// A carrier code's number: the digits from its second character (0 when none).
qint64 carrierNumber(const QString& code);
// A site code's number: the digits after the carrier code, the "_" and one character (codes
// trimmed; 0 when none).
qint64 siteNumber(const QString& siteCode, const QString& carrierCode);
// The code of a new carrier named `name` (trimmed): its first character and one more than the
// greatest number among all carrier records of G.Car_List ("del" ones included).
QString nextCarrierCode(const QString& name);
// The code of a new site named `site` (trimmed) of the carrier with code `carrierCode`: the
// trimmed carrier code, "_", the site's first character and one more than the greatest number
// among the G.Site_List records that carrier owns.
QString nextSiteCode(const QString& carrierCode, const QString& site);

} // namespace cardb

// Ownership, the only test of it: the site code begins with the carrier code followed by "_",
// both codes taken with blanks removed at both ends. An empty carrier code owns nothing.
// S1 owns S1_B2 and not S10_B2.
bool Site_Owned_By(const QString& siteCode, const QString& carrierCode);

// File to lists: G.Car_List, G.Site_List, G.Car_Count, G.Site_Count (not sorted; the selections
// and G.Car_Site_List untouched). A missing or unreadable file changes nothing and gives false.
bool Load_Car_Site();
// Lists to file, atomically: on failure the old file stays whole and the result says why.
cardb::SaveResult Save_Car_Site();
// The rows before the first row with an empty tag, by column 1 (name, respectively site),
// ordinal and case-sensitive ("Beta" before "alpha"); equal names keep their order.
void Sort_Car_List();
void Sort_Site_List();
// G.Car_Site_List and G.Car_Site_Count: the Site_List rows (tag not looked at) that the carrier
// G.Car_Index owns, in Site_List order. No carrier selected (or an index beyond the list): empty.
void Filter_Site_List();
