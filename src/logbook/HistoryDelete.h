#pragma once
// The history deletion: the record files of a date range of the selected site, of every site of
// the selected carrier, or of every site of every carrier, each site's file.info rewritten
// (atomically) without the names deleted. Rows marked "del" are passed over; carrier All takes
// every site.
//
// Per name in range (Log_Files_Delete): an empty line is dropped and counted and deletes nothing;
// a name that is not a plain file name ("..", "a/b", ...) is never opened, stays listed and is
// not counted; any other record file is deleted: gone afterwards (also when it was missing
// already) it is dropped and counted, still there it stays listed and is not counted. A name
// listed twice counts twice.
//
// A failure outside that (a date text without three parts, no carrier or no site where one is
// needed, a site without a readable file.info) ends the deletion with "Please Change Option
// Value." / "Option Error!"; what was deleted before it stays deleted. The selection is restored
// in every case.
#include "logbook/HistoryRange.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace logbook {

// Deletes the in-range records of the site folder `siteDir` whose file.info lines are
// `infoLines` and rewrites its file.info; the number of names counted.
qint64 Log_Files_Delete(const QString& siteDir, const QStringList& infoLines,
                        const HistoryRange& range);

// The same for a site folder, reading its file.info; nothing when it cannot be read.
std::optional<qint64> deleteSiteRecords(const QString& siteDir, const HistoryRange& range);

struct DeleteJob {
    short carOption = 1;   // 1 None, 2 Specific, 3 All
    short siteOption = 1;  // 1 None, 2 Specific, 3 All
    short histOption = 1;  // 1 Today, 2 All, 3 Date, 4 Period
    QDate today;
    QString fromText;
    QString toText;
};

struct DeleteOutcome {
    bool ok = false;
    qint64 total = 0;
    QString text;   // the message to show with style 48
    QString title;
};

DeleteOutcome History_Delete(const DeleteJob& job);

} // namespace logbook
