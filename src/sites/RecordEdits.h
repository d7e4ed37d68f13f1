#pragma once
// What the record editor stores in the database lists: an edited or a new carrier or site, in
// memory (the caller saves). Every text goes through cardb::fieldText, so no field carries a
// TAB, CR or LF into the file.
#include <QString>
#include <QStringList>
#include <optional>

namespace cardb {

// Fields 2 to 7 of a Carrier_Record: F1, P1, F2, P2 (a level "0" = off), IM frequency, ALC.
struct CarrierValues {
    QString f1, p1, f2, p2, im, alc;
};

// Fields 1 to 4 of a Site_Record and the text of its info box (lines split at CR LF).
struct SiteValues {
    QString site, feed, sector, user, info;
};

// The four info fields (6 to 9) of an info text: its first four lines, the missing ones empty;
// text after the fourth line break is dropped.
QStringList infoFields(const QString& info);

// True when a carrier name (trimmed) can give a carrier code that names a folder: its first
// character is none of / \ : * ? " < > |, no control character and one the file can hold.
bool carrierNameUsable(const QString& name);

// True for a key the site name refuses: a printable ASCII character other than a letter, a
// digit, the blank, "-", "." and "_" (codes 33-44, 47, 58-64, 91-94, 96, 123-126 taken as a
// signed 16-bit number). Control keys, codes above 126 and negative codes pass.
bool siteKeyRefused(int keyAscii);

// True when a carrier record's name (field 1) equals `name` exactly (case counts).
bool carrierNameExists(const QString& name);

// Fields 2 to 7 of the selected carrier. False when no carrier is selected (nothing written).
bool editCarrier(const CarrierValues& v);

// A new carrier named `name` (trimmed) with a new code, put in its sorted place and selected
// (G.Car_Index). Returns its code.
QString addCarrier(const QString& name, const CarrierValues& v);

// Fields 1 to 4 and the info lines of the Site_List record whose code is that of the selected
// site. False when no site is selected or no record has its code (nothing written).
bool editSite(const SiteValues& v);

// A new site of the selected carrier (site name trimmed) with a new code, put in its sorted
// place, G.Car_Site_List filtered again and the site selected (G.Site_Index). Returns its code,
// or nothing when no carrier is selected (nothing stored).
std::optional<QString> addSite(const SiteValues& v);

} // namespace cardb
