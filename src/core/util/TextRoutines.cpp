#include "core/util/TextRoutines.h"

#include "platform/VbNum.h"

#include <cmath>
#include <limits>

namespace {

// The value rounded as the conversion to a whole number does, kept inside the 64-bit range;
// a value that is not a number counts as 0.
std::int64_t wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = vb::RoundHalfEven(value);
    constexpr double limit = 9223372036854775807.0;  // 2^63
    if (r >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (r < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

} // namespace

QString Hex_Str(double value, int n)
{
    const std::int64_t v = wholeNumber(value);
    if (v >= 0)
        return QString::number(v, 16).toUpper().rightJustified(n, '0');
    const QString digits = QString::number(static_cast<std::uint64_t>(v), 16).toUpper();
    return digits.rightJustified(n, 'F').right(n);
}

QString Num_Str(double value, int n)
{
    const std::int64_t v = wholeNumber(value);
    if (v >= 0)
        return QString::number(v % 100).rightJustified(n, '0');
    return QString::number(v).right(n);
}

std::int64_t Hex_Val(const QString& text)
{
    // Up to 15 digits: the value stays inside the 64-bit range.
    std::int64_t v = 0;
    int count = 0;
    for (QChar c : text) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0 || c.unicode() > 127 || count == 15)
            break;
        v = v * 16 + digit;
        ++count;
    }
    return v;
}
