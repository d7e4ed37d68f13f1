#pragma once
// The history copy: the records of the selected site, or of every site of the selected carrier,
// whose time key lies in the page's range, appended line by line to one export file (append
// only, never truncated). Sites in the order of the carrier's site list, records in file.info
// order; a name equal to the one copied just before it is skipped; rows marked "del" are passed
// over. After the copy the removable medium can be removed (ejector::current()).
//
// A failure ends the copy at once with one message (style 48): the drive stage (the export file
// cannot be created) "Can not Open The Disk Drive." / "Disk Driver Error!", the option stage
// (no carrier, no site under Specific, a date text without three parts, a missing file.info or
// record file, a file.info name that is not a plain file name, a write that fails, a removal that
// fails) "Please Change Option Value." / "Option Error!". Lines already appended stay; the
// selection is as it was.
#include "logbook/HistoryRange.h"

#include <QDate>
#include <QString>

namespace logbook {

struct CopyJob {
    QString exportText;       // the export box as typed
    short siteOption = 2;     // 2 Specific (the selected site), 3 All (every site of the carrier)
    short histOption = 1;     // 1 Today, 2 All, 3 Date, 4 Period
    QDate today;              // the clock's date, read once
    QString fromText;         // the date boxes
    QString toText;
    bool removeAfter = false; // remove the medium after the copy
};

struct CopyOutcome {
    bool ok = false;
    QString exportText;  // the export box after the completion rule (ExportPath.h)
    qint64 lines = 0;    // lines appended to the export file
    QString text;        // the message to show with style 48
    QString title;
};

CopyOutcome History_Copy(const CopyJob& job);

} // namespace logbook
