/*
 * Converts the choice made on a date page into two numeric bounds that can be compared with a
 * record's time key. historyRange first builds both bounds as digit texts, then boundValue turns
 * them into numbers, while timeKey does the same for a stored line. Ten-digit keys fit a double
 * exactly, so the comparison loses no minute.
 */
#include "logbook/HistoryRange.h"

#include "logbook/RecordName.h"
#include "platform/VbNum.h"

#include <QDateTime>
#include <QStringList>
#include <limits>

namespace logbook {

namespace {

// A bound text as a number from its leading digits. A text of more digits than a number holds
// is the largest (or, after a "-", the smallest) number rather than 0.
double boundValue(const QString& text)
{
    bool overflow = false;
    const double v = vb::Val(text, &overflow);
    if (!overflow)
        return v;
    // An infinite bound still compares in the right order with the finite keys, where a 0 would
    // move the bound to the other end.
    const double inf = std::numeric_limits<double>::infinity();
    return vb::Trim(text).startsWith('-') ? -inf : inf;
}

} // namespace

double timeKey(const QString& line)
{
    const auto key = recordTimeKey(line);
    return key ? key->toDouble() : 0.0;
}

std::optional<QString> dateBoundText(const QString& dateText, const QString& suffix)
{
    const QStringList parts = dateText.split('/');
    if (parts.size() < 3)
        return std::nullopt;
    // Padding makes numeric order follow date order: "25/3/7" with "2400" gives "2503072400".
    // Parts after the third are ignored.
    return vb::Format(parts[0], "00") + vb::Format(parts[1], "00") + vb::Format(parts[2], "00") +
           suffix;
}

std::optional<HistoryRange> historyRange(short histOption, const QDate& today,
                                         const QString& fromText, const QString& toText)
{
    QString from;
    QString to;
    switch (histOption) {
    case 1: {
        const QString day = vb::Format(QDateTime(today, QTime(0, 0)), "yyyymmdd");
        // Taking ten characters from the right drops the century: "202503070000" becomes
        // "2503070000", the same form as a record key.
        from = (day + "0000").right(10);
        to = (day + "2400").right(10);
        break;
    }
    case 2:
        from = "0000000000";
        to = "9999999999";
        break;
    case 3:
    case 4: {
        const auto f = dateBoundText(fromText, "0000");
        // Date uses the From text for both ends. The end 2503072400 lies above the day's last key
        // 2503072359 and below the next day's 2503080000.
        const auto t = dateBoundText(histOption == 3 ? fromText : toText, "2400");
        if (!f || !t)
            return std::nullopt;
        from = *f;
        to = *t;
        break;
    }
    default:
        return std::nullopt;
    }
    // Bounds are not swapped: a From later than To gives a range that contains no key.
    return HistoryRange{boundValue(from), boundValue(to)};
}

} // namespace logbook
