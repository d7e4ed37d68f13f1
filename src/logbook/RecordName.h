#pragma once
// Names of the history store's record files: site, "_", feed, "_", YYYYMMDD, "_", HHMMSS, ".log".
// The last 19 characters always hold the date, "_", the time and ".log"; readers take a record's
// date and time from there, counting from the end (site and feed may hold "_" themselves).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace logbook {

// The record file name for a site and feed written at `when`. A "/", "\" or control character
// of the site or feed becomes "_", so the name stays one file in the site's folder.
QString recordFileName(const QString& site, const QString& feed, const QDateTime& when);

// The date and time in a record file name's last 19 characters; nothing when the name is
// shorter or its tail is not "YYYYMMDD_HHMMSS.log" with a valid date and time.
struct RecordStamp {
    QDate date;
    QTime time;
};
std::optional<RecordStamp> recordStamp(const QString& fileName);

// The ten-digit time key YYMMDDhhmm of a record file name (the copy and delete pages compare
// it with day bounds ending in "0000" and "2400"); nothing where recordStamp gives nothing.
std::optional<QString> recordTimeKey(const QString& fileName);

// True when a file.info line can name a record file of the site's own folder: not empty, not
// "." or "..", and without "/", "\" or a control character.
bool isPlainFileName(const QString& name);

} // namespace logbook
