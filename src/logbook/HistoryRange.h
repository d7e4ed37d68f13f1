#pragma once
// The date range of the copy and delete pages over the history store's time key. A file.info
// line is in range when from <= key <= to, the key being the record name's YYMMDDhhmm
// (recordTimeKey) read as a number.
//
// Bounds by the history option:
//   1 Today   the clock's date as YYYYMMDD, "0000", of which the last ten characters, to the
//             same date with "2400" (every minute of the day, not the next day's 00:00)
//   2 All     0000000000 to 9999999999
//   3 Date    the From text split at "/", parts 0, 1 and 2 each formatted "00", joined, "0000",
//             to the same with "2400"
//   4 Period  From as for Date with "0000", to the To text the same way with "2400"
// A bound text is read as a number from its leading digits. The boxes expect "YY/MM/DD": a part
// with more digits stays whole ("2025/03/07" gives a twelve-digit bound), so nothing is in range.
#include <QDate>
#include <QString>
#include <optional>

namespace logbook {

struct HistoryRange {
    double from = 0;
    double to = 0;
    bool contains(double key) const { return from <= key && key <= to; }
};

// The time key of a file.info line: the record name's YYMMDDhhmm as a number; 0 for a line that
// names no record (an empty line among them), which only All takes.
double timeKey(const QString& line);

// The bound text of a date box with its suffix ("0000" or "2400"): "25/3/7" gives
// "2503070000". Nothing when the text does not split into at least three parts at "/".
std::optional<QString> dateBoundText(const QString& dateText, const QString& suffix);

// The range of a history option; `today` is the clock's date, read once by the caller. Nothing
// when a date text it needs does not split into three parts, or for an option outside 1 to 4.
std::optional<HistoryRange> historyRange(short histOption, const QDate& today,
                                         const QString& fromText, const QString& toText);

} // namespace logbook
