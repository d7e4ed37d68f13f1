/*
 * Checks and converts the parameter editor's carrier values. Limits are compared as whole tenths
 * or hundredths, so binary fractions cannot tip a value over an edge. NaN, infinite and huge
 * values are turned aside first, because llround has no defined result for what a long long cannot
 * hold.
 */
#include "screens/CarrierRules.h"

#include "platform/VbNum.h"

#include <cmath>
#include <limits>

namespace carrier {

namespace {

// A value far beyond any carrier setting: compared as it is, not in hundredths or tenths.
constexpr double kHuge = 1e9;

} // namespace

bool inAwsPcsGap(double mhz)
{
    if (!std::isfinite(mhz) || std::fabs(mhz) > kHuge)
        return false;
    const long long tenths = std::llround(mhz * 10.0);
    return tenths >= 19951 && tenths <= 21099;
}

double toTenths(double mhz)
{
    if (!std::isfinite(mhz) || std::fabs(mhz) > kHuge)
        return mhz;
    return static_cast<double>(std::llround(mhz * 10.0)) / 10.0;
}

int numericKey(int keyAscii, const QString& textLeft)
{
    if (keyAscii >= '0' && keyAscii <= '9')
        return keyAscii;
    switch (keyAscii) {
    case 8:   // backspace
    case 13:  // Enter: takes the entry
    case 27:  // Escape: drops it
        return keyAscii;
    case '.':
        return textLeft.contains(QLatin1Char('.')) ? 0 : keyAscii;
    default:
        return 0;
    }
}

double leadingNumber(const QString& text)
{
    bool overflow = false;
    const double v = vb::Val(text, &overflow);
    if (!overflow)
        return v;
    const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
    const double largest = std::numeric_limits<double>::max();
    return negative ? -largest : largest;
}

bool offsetTooHigh(double p1, double offset)
{
    const double sum = p1 + offset;
    // NaN compares false here and positive infinity true.
    if (!std::isfinite(sum) || std::fabs(sum) > kHuge)
        return sum > 50.0;
    // A sum of 50.004 rounds to 5000 and is allowed; 50.01 gives 5001 and is too high.
    return std::llround(sum * 100.0) > 5000;
}

double secondsSince(double pressTime, double now)
{
    // Pressed at 86390 and read at 5, the difference is -86385, which becomes 15 s. Only one
    // midnight can be bridged.
    double d = now - pressTime;
    if (d < 0)
        d += 86400.0;
    return d;
}

} // namespace carrier
