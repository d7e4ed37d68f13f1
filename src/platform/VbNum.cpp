/*
 * Turns numbers and dates into text, and text back into numbers, by Visual Basic's rules. A
 * floating-point value first becomes a Decimal, a sign with rounded digits and a point position,
 * which is then printed in the general form or laid out by a pattern; non-finite values leave
 * before that step. Val drops blanks and hands the rest to a decimal or a radix reader, and Format
 * of a text joins both directions. The one state kept between calls is a per-thread cache of
 * parsed patterns.
 */
#include "platform/VbNum.h"

#include <QHash>

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vb {

namespace {

// These digit counts hide binary noise: 43.1f widened to double shows as 43.0999984741211 with 15
// digits but as 43.1 with 7. They also set where the exponent form begins.
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// A number as decimal digits: value = 0.digits x 10^point, digits without leading or trailing
// zeros (empty for 0).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

Decimal decimalOf(double value, int significant)
{
    Decimal d;
    // Zero keeps empty digits and no sign, so negative zero prints as plain 0 too.
    if (value == 0)
        return d;
    d.negative = value < 0;
    // The correctly rounded digits, as printf's "%.*e" gives them, without its cost (a
    // measurement step formats a dozen numbers).
    char buf[64];
    // The precision argument counts the digits after the first one, hence significant - 1.
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    int exponent = 0;
    if (p < r.ptr && *p == 'e') {
        // from_chars takes a minus but no plus, so the plus of "e+20" must be stepped over or the
        // exponent would stay 0.
        const char* e = p + 1;
        if (e < r.ptr && *e == '+')
            ++e;
        std::from_chars(e, r.ptr, exponent);
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Scientific form has one digit before the point and Decimal has none, so point is one higher:
    // 1234.5 comes as 1.2345e+03 and gives digits 12345 with point 4.
    d.point = exponent + 1;
    return d;
}

Decimal decimalOf(long long value)
{
    Decimal d;
    if (value == 0)
        return d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose signed negation
    // would overflow.
    const unsigned long long magnitude =
        d.negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    d.digits = std::to_string(magnitude);
    // The point is taken before the trailing zeros go: 1200 keeps point 4 with digits 12.
    d.point = static_cast<int>(d.digits.size());
    while (d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Callers test for these values before decimalOf, which would find no digits in "inf" or "nan" and
// give zero.
QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

// The general number form: fixed notation for decimal exponents from -4 to precision - 1,
// otherwise d.dddE+XX.
QString numberText(const Decimal& d, int precision, bool zeroBeforePoint)
{
    if (d.digits.empty())
        return "0";
    const int len = static_cast<int>(d.digits.size());
    const int exponent = d.point - 1;
    std::string out = d.negative ? "-" : "";
    // With precision 15, 0.0001 stays fixed and 0.00001 becomes 1E-05; 1e14 is written out and
    // 1e15 becomes 1E+15.
    if (exponent > -5 && exponent < precision) {
        if (d.point <= 0) {
            if (zeroBeforePoint)
                out += '0';
            // A point at or left of the digits needs -point zeros after it: 0.05 has digits 5 and
            // point -1, so one zero is put in.
            out += '.' + std::string(-d.point, '0') + d.digits;
        } else if (d.point >= len) {
            out += d.digits + std::string(d.point - len, '0');
        } else {
            out += d.digits.substr(0, d.point) + '.' + d.digits.substr(d.point);
        }
    } else {
        out += d.digits[0];
        if (len > 1)
            out += '.' + d.digits.substr(1);
        char e[16];
        // The exponent has at least two digits, as in 1E-05, and grows to three for 1E+100.
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += e;
    }
    return QString::fromStdString(out);
}

QString strText(const Decimal& d, int precision)
{
    const QString text = numberText(d, precision, false);
    // The blank takes the place of the minus sign; zero counts as not negative and gives " 0".
    return d.negative ? text : " " + text;
}

bool isPlaceholder(QChar c) { return c == '0' || c == '#' || c == '.'; }

// A format pattern taken apart: the text before and after its number placeholders, the digits
// the integer part shows at least, the decimals it has and the ones it shows at least.
struct Pattern {
    bool number = false;  // it has placeholders
    QString prefix, suffix;
    bool dot = false;
    std::size_t minInt = 0, fracLen = 0, minFrac = 0;
};

Pattern parsePattern(const QString& pattern)
{
    Pattern p;
    int start = 0;
    while (start < pattern.size() && !isPlaceholder(pattern[start]))
        ++start;
    if (start == pattern.size()) {
        p.prefix = pattern;
        return p;
    }
    p.number = true;
    int end = start;
    while (end < pattern.size() && isPlaceholder(pattern[end]))
        ++end;
    // Only the first run of placeholders is the number; a '0', '#' or '.' after other text belongs
    // to the suffix and shows as itself.
    p.prefix = pattern.left(start);
    const QString number = pattern.mid(start, end - start);
    p.suffix = pattern.mid(end);
    const qsizetype dot = number.indexOf('.');
    p.dot = dot >= 0;
    const QString intPattern = dot < 0 ? number : number.left(dot);
    const QString fracPattern = dot < 0 ? QString() : number.mid(dot + 1).remove('.');
    p.minInt = static_cast<std::size_t>(intPattern.count('0'));
    p.fracLen = static_cast<std::size_t>(fracPattern.size());
    // The last '0' forces every decimal up to it, even those marked '#': "0.#0" shows at least
    // two. "####.0#" gives minInt 0, fracLen 2 and minFrac 1.
    p.minFrac = static_cast<std::size_t>(fracPattern.lastIndexOf('0') + 1);
    return p;
}

// The program uses a handful of patterns, each many times a second while it measures.
const Pattern& patternOf(const QString& pattern)
{
    // One table per thread needs no lock. The reference returned points into it, and a later call
    // may clear or regrow the table, so use the result before asking for another pattern.
    thread_local QHash<QString, Pattern> known;
    auto it = known.constFind(pattern);
    if (it == known.constEnd()) {
        if (known.size() > 256)
            known.clear();
        it = known.insert(pattern, parsePattern(pattern));
    }
    return *it;
}

QString formatDecimal(const Decimal& d, const QString& pattern)
{
    const Pattern& pat = patternOf(pattern);
    // A pattern without placeholders shows its own text in place of the number; only a minus sign
    // is left of the value.
    if (!pat.number)
        return (d.negative ? "-" : "") + pat.prefix;
    const std::size_t fracLen = pat.fracLen;

    // Split the digits at the decimal point.
    std::string intDigits, fracDigits;
    const int len = static_cast<int>(d.digits.size());
    if (d.point > 0) {
        // Digits stripped as trailing zeros come back here: 1200 has digits 12 and point 4, so two
        // zeros are added.
        const int cut = std::min(d.point, len);
        intDigits = d.digits.substr(0, cut) + std::string(d.point - cut, '0');
        fracDigits = d.digits.substr(cut);
    } else {
        fracDigits = std::string(-d.point, '0') + d.digits;
    }

    // Round half away from zero to the pattern's decimals.
    if (fracDigits.size() > fracLen) {
        // The first dropped digit decides alone. The digits were already rounded to 15 or 7
        // places, so 0.15 under "0.0" gives 0.2 although its binary value lies just below 0.15.
        const bool up = fracDigits[fracLen] >= '5';
        fracDigits.resize(fracLen);
        if (up) {
            // Both parts are joined so that a carry can cross the point: 9.96 under "0.0" is cut
            // to 99, which turns to 00, gains a leading 1 and splits into 10 and 0.
            std::string all = intDigits + fracDigits;
            int i = static_cast<int>(all.size()) - 1;
            for (; i >= 0 && all[i] == '9'; --i)
                all[i] = '0';
            if (i < 0)
                all.insert(all.begin(), '1');
            else
                ++all[i];
            // The split counts from the right, since the carry may have made the text one digit
            // longer.
            intDigits = all.substr(0, all.size() - fracLen);
            fracDigits = all.substr(all.size() - fracLen);
        }
    }
    // Decimals are filled up to the pattern's length, then zeros beyond the forced ones go: 1.5
    // under "0.0##" becomes 500 and then 5.
    fracDigits.resize(fracLen, '0');
    while (fracDigits.size() > pat.minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();
    const size_t firstNonZero = intDigits.find_first_not_of('0');
    intDigits = firstNonZero == std::string::npos ? std::string() : intDigits.substr(firstNonZero);
    if (intDigits.size() < pat.minInt)
        intDigits.insert(0, pat.minInt - intDigits.size(), '0');

    QString out;
    out.reserve(pat.prefix.size() + pat.suffix.size() + qsizetype(intDigits.size() + fracDigits.size()) + 2);
    if (d.negative)
        out += QLatin1Char('-');
    out += pat.prefix;
    out += QLatin1String(intDigits.data(), qsizetype(intDigits.size()));
    if (pat.dot) {
        out += QLatin1Char('.');
        out += QLatin1String(fracDigits.data(), qsizetype(fracDigits.size()));
    }
    out += pat.suffix;
    return out;
}

QString formatNumber(double value, int precision, const QString& pattern)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal d = decimalOf(value, precision);
    if (pattern.isEmpty())
        return numberText(d, precision, true);
    return formatDecimal(d, pattern);
}

QString twoDigits(int v) { return QString::number(v).rightJustified(2, '0'); }

// Reads the number at s[i...] as Val does; s holds no blanks. Returns false on overflow.
bool readDecimal(const std::string& s, double& result)
{
    size_t i = 0;
    std::string text;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        text += s[i++];
    size_t digits = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
        text += s[i];
    if (i < s.size() && s[i] == '.') {
        text += s[i++];
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
            text += s[i];
    }
    // A lone sign or point counts as 0 and not as an overflow.
    if (digits == 0) {
        result = 0;
        return true;
    }
    // 'D' also marks an exponent and is rewritten as 'e' for strtod. The exponent is taken only
    // when a digit follows, so "1e+" reads as 1.
    if (i < s.size() && std::string("eEdD").find(s[i]) != std::string::npos) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        const size_t expStart = j;
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j)
            exponent += s[j];
        if (j > expStart)
            text += exponent;
    }
    result = std::strtod(text.c_str(), nullptr);
    // strtod gives infinity for a number too large, such as 1E400; a number too small is no
    // failure.
    if (!std::isfinite(result)) {
        result = 0;
        return false;
    }
    return true;
}

// "&H..." and "&O..." (s starts after the '&' and the radix letter). A value that fits 16 bits
// is a 16-bit integer (&HFFFF = -1), else a 32-bit one; more is an overflow.
bool readRadix(const std::string& s, int radix, double& result)
{
    unsigned long long v = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // An 8 or 9 ends an octal number, just as a letter does.
        if (digit >= radix)
            break;
        v = v * radix + digit;
        // Testing after each digit keeps v far below 64 bits, however long the text is.
        if (v > 0xFFFFFFFFULL) {
            result = 0;
            return false;
        }
    }
    // The size of the value decides, not the count of digits: &H8000 is -32768, &H0000FFFF is -1
    // and &H10000 is 65536.
    if (v <= 0xFFFF)
        result = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    else
        result = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
}

} // namespace

QString Str(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return strText(decimalOf(value, kDoubleDigits), kDoubleDigits);
}

QString Str(float value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return strText(decimalOf(value, kSingleDigits), kSingleDigits);
}

QString StrInteger(long long value)
{
    // Whole numbers keep all their digits and never take the exponent form, unlike the double
    // overload, which gives " 1E+16" for 1e16.
    return value < 0 ? QString::number(value) : " " + QString::number(value);
}

QString CStr(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return numberText(decimalOf(value, kDoubleDigits), kDoubleDigits, true);
}

QString CStr(float value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return numberText(decimalOf(value, kSingleDigits), kSingleDigits, true);
}

QString Format(double value, const QString& pattern) { return formatNumber(value, kDoubleDigits, pattern); }

QString Format(float value, const QString& pattern) { return formatNumber(value, kSingleDigits, pattern); }

QString FormatInteger(long long value, const QString& pattern)
{
    if (pattern.isEmpty())
        return QString::number(value);
    // The integer overload of decimalOf keeps all digits, up to 19, where a conversion to double
    // would cut them to 15.
    return formatDecimal(decimalOf(value), pattern);
}

QString Format(const QString& text, const QString& pattern)
{
    // IsNumeric ignores blanks around the number, so a text made by Str, with its leading blank,
    // is formatted too.
    if (!IsNumeric(text))
        return text;
    return Format(Val(text), pattern);
}

QString Format(const QDateTime& time, const QString& pattern)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        if (!QStringLiteral("ymdhns").contains(c)) {
            out += pattern[i++];
            continue;
        }
        // A run of one letter is one field. Two or more letters ask for two digits, except that
        // 'y' alone is the day of the year and three or more give the four-digit year.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        i += run;
        const bool two = run >= 2;
        auto field = [&](int v) { return two ? twoDigits(v) : QString::number(v); };
        switch (c.unicode()) {
        case 'y':
            if (run >= 3)
                out += QString::number(date.year()).rightJustified(4, '0');
            else if (run == 2)
                out += twoDigits(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            break;
        case 'm':
            out += field(afterHour ? clock.minute() : date.month());
            break;
        case 'd':
            out += field(date.day());
            break;
        case 'h':
            out += field(clock.hour());
            break;
        case 'n':
            out += field(clock.minute());
            break;
        case 's':
            out += field(clock.second());
            break;
        }
        // Literals skip this line, so the colon in "hh:mm" leaves the flag set and mm is the
        // minute. Any other field clears it: in "hh:nn mm" the mm is the month.
        afterHour = c == 'h';
    }
    return out;
}

// Demands that the whole text be a number, while Val is content with a prefix: "12abc" is 12 to
// Val but not numeric here.
bool IsNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // A bare "&H" is too short for this branch and fails below for want of digits.
    if (t.size() > 2 && t[0] == '&') {
        const QChar r = t[1].toLower();
        if (r != 'h' && r != 'o')
            return false;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const QChar c = t[i].toLower();
            const bool ok = r == 'h' ? (c.isDigit() || (c >= 'a' && c <= 'f')) : (c >= '0' && c <= '7');
            // isDigit also accepts digits of other scripts, so the code limit is needed to keep
            // them out.
            if (!ok || c.unicode() > 127)
                return false;
        }
        return true;
    }
    qsizetype i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    int digits = 0;
    auto isAsciiDigit = [&](qsizetype k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
    for (; isAsciiDigit(i); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; isAsciiDigit(i); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < t.size() && QStringLiteral("eEdD").contains(t[i])) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        // Stricter than Val, which ignores an exponent without digits: "1e" is refused here.
        if (!isAsciiDigit(i))
            return false;
        while (isAsciiDigit(i))
            ++i;
    }
    return i == t.size();
}

double Val(const QString& text, bool* overflow)
{
    if (overflow)
        *overflow = false;
    std::string s;
    s.reserve(text.size());
    for (QChar c : text) {
        // Blanks vanish inside the number too, so "1 234" reads as 1234.
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        // A character beyond ASCII becomes 0x7F, which ends the number in either reader. Plain
        // narrowing could make a digit of it: U+0130 would turn into '0'.
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    double result = 0;
    bool ok;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H'))
        ok = readRadix(s.substr(2), 16, result);
    else if (s.size() >= 2 && s[0] == '&' && (s[1] == 'o' || s[1] == 'O'))
        ok = readRadix(s.substr(2), 8, result);
    else
        ok = readDecimal(s, result);
    if (!ok && overflow)
        *overflow = true;
    return result;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    // An exact half goes to the even neighbour: 2.5 has lower 2 and stays there, 3.5 has lower 3
    // and gives 4, and -2.5 has lower -3 and gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::optional<short> CInt(double value)
{
    const double r = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 fits, while 32767.5 becomes 32768 and gives
    // nullopt. The negated test also catches NaN, for which both comparisons are false.
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<short>(r);
}

std::optional<std::int32_t> CLng(double value)
{
    const double r = RoundHalfEven(value);
    // A double holds both bounds exactly, so a value that passes fits the cast.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

double Fix(double value) { return std::trunc(value); }

double Int(double value) { return std::floor(value); }

float CSng(double value) { return static_cast<float>(value); }

QString Trim(const QString& s)
{
    int b = 0;
    int e = s.size();
    // Only spaces go; QString::trimmed would take tabs and line ends as well. The b < e test stops
    // an all-blank text at the empty string.
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace vb
