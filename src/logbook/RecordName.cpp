/*
 * Builds record file names and reads the date and time back out of them. recordFileName and
 * recordStamp must agree on the fixed 19-character tail, because the parts before it vary in
 * length. recordTimeKey relies on recordStamp for checking and then only cuts digits.
 */
#include "logbook/RecordName.h"

#include "platform/VbNum.h"

namespace logbook {

namespace {

// 8 date digits, "_", 6 time digits and 4 characters of ".log" make 19.
constexpr int kTail = 19;  // "YYYYMMDD_HHMMSS.log"

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

QString namePart(QString text)
{
    for (QChar& c : text)
        if (c == '/' || c == '\\' || isControl(c))
            c = '_';
    return text;
}

bool allDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < '0' || c > '9')
            return false;
    // Without this an empty text would pass, as the loop finds nothing to reject.
    return !s.isEmpty();
}

} // namespace

QString recordFileName(const QString& site, const QString& feed, const QDateTime& when)
{
    return namePart(site) + "_" + namePart(feed) + "_" + vb::Format(when, "yyyymmdd") + "_" +
           vb::Format(when, "hhnnss") + ".log";
}

std::optional<RecordStamp> recordStamp(const QString& fileName)
{
    if (fileName.size() < kTail)
        return std::nullopt;
    // Within the tail the date is at 0 to 7, "_" at 8, the time at 9 to 14 and ".log" from 15.
    const QString tail = fileName.right(kTail);
    const QString date = tail.left(8);
    const QString time = tail.mid(9, 6);
    if (tail[8] != '_' || tail.mid(15) != ".log" || !allDigits(date) || !allDigits(time))
        return std::nullopt;
    // Digits alone are not enough: "20250230" passes the digit test but is no calendar date.
    const QDate d(date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6, 2).toInt());
    const QTime t(time.left(2).toInt(), time.mid(2, 2).toInt(), time.mid(4, 2).toInt());
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return RecordStamp{d, t};
}

std::optional<QString> recordTimeKey(const QString& fileName)
{
    if (!recordStamp(fileName))
        return std::nullopt;
    // Drops the century and the seconds: "20250307_140509.log" gives "2503071405". Records of the
    // same minute therefore share a key.
    const QString tail = fileName.right(kTail);
    return tail.mid(2, 6) + tail.mid(9, 4);
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (const QChar c : name)
        if (c == '/' || c == '\\' || isControl(c))
            return false;
    return true;
}

} // namespace logbook
