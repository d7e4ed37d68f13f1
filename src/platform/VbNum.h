#pragma once
// The program's number texts and conversions, exactly as the files, frames, labels and remote
// replies write them: Str, CStr, Format, Val, CInt, CLng, Fix, Int and CSng.
// Double values print with up to 15 significant digits, Single (float) values with up to 7, so
// pass a float where the value is a Single: Str(43.1f) is " 43.1", not " 43.0999984741211".
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>
#include <optional>

namespace vb {

// Whole-number types (not bool: pass a flag as its 16-bit value).
template <typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

// Number text with one leading blank for a value that is not negative and no zero before the
// decimal point: Str(3) = " 3", Str(-0.5) = "-.5", Str(1e20) = " 1E+20".
QString Str(double value);
QString Str(float value);
QString StrInteger(long long value);
template <WholeNumber T> QString Str(T value) { return StrInteger(static_cast<long long>(value)); }

// Number text with no blank and a zero before the point of a fraction: CStr(0.5) = "0.5",
// CStr(-2) = "-2", CStr(43.1f) = "43.1".
QString CStr(double value);
QString CStr(float value);
template <WholeNumber T> QString CStr(T value) { return QString::number(static_cast<long long>(value)); }

// Number patterns: an optional literal prefix, one run of '0', '#' and '.', an optional literal
// suffix ("#0.0", "00", "0.###", "####.0#", "####0.0 "). '0' always shows a digit, '#' only a
// significant one; the value is rounded half away from zero to the pattern's decimals; a '.'
// with no decimal digit left stays ("0.###" of 1 is "1."); an integer part of only '#' shows
// nothing for 0 ("##.0" of 0.4 is ".4", "###" of 0 is ""). A negative value gets "-" in front.
QString Format(double value, const QString& pattern);
QString Format(float value, const QString& pattern);
QString FormatInteger(long long value, const QString& pattern);
template <WholeNumber T> QString Format(T value, const QString& pattern)
{
    return FormatInteger(static_cast<long long>(value), pattern);
}
// A text argument: a number text is formatted as its value, any other text comes back as it is.
QString Format(const QString& text, const QString& pattern);
inline QString Format(const char* text, const QString& pattern) { return Format(QString(text), pattern); }
// Date and time patterns: yyyy, yy, mm/m (the minute right after an hour field), dd/d, hh/h
// (24-hour), nn/n, ss/s; every other character shows as itself ("yyyy-mm-dd", "hh:mm:ss").
QString Format(const QDateTime& time, const QString& pattern);

// True for a text Format and Val treat as a whole number text: blanks around it, a sign, digits
// with at most one '.', an optional exponent, or "&H"/"&O" followed by digits.
// VB Trim: blanks (spaces only) removed from both ends.
QString Trim(const QString& s);

bool IsNumeric(const QString& text);

// The value at the start of a text: blanks, tabs and line feeds are skipped everywhere, then the
// longest number prefix is read ("12abc" = 12, "1e3" = 1000, "1,5" = 1, "" = 0, "&HFF" = 255,
// "&HFFFF" = -1 as a 16-bit value). A value beyond the Double range gives 0 and sets *overflow.
double Val(const QString& text, bool* overflow = nullptr);

// Rounding to whole numbers with halves to the even neighbour: CInt(2.5) = 2, CInt(3.5) = 4.
// nullopt outside -32768..32767 (CInt) or the 32-bit range (CLng), and for NaN.
std::optional<short> CInt(double value);
std::optional<std::int32_t> CLng(double value);
// Nearest whole number, halves to even, with no range limit (the rounding CInt and CLng use).
double RoundHalfEven(double value);
// Fix drops the fraction (towards zero), Int takes the next lower whole number (Int(-2.5) = -3).
double Fix(double value);
double Int(double value);
// The value as a Single (nearest float).
float CSng(double value);

} // namespace vb
