#pragma once
// The three small text routines with which every command sender builds and reads its data
// bytes: hexadecimal and two-digit decimal texts of numbers and the value of a hexadecimal text.
#include <QString>
#include <cstdint>

// Upper-case hexadecimal digits of the value, zero-padded on the left to n characters. A value
// with a fraction is first rounded to the nearest whole number, halves to the even neighbour
// (202.5 gives CA). A negative value gives the last n digits of its two's complement (-2 with 4
// digits gives FFFE). A value needing more than n digits keeps all its digits.
QString Hex_Str(double value, int n);

// For a value of 0 or more its last two decimal digits, zero-padded on the left to n characters
// (7 gives 07, 2013 gives 13); for a negative value the last n characters of its decimal text.
// A fraction is first rounded to the nearest whole number, halves to the even neighbour.
QString Num_Str(double value, int n);

// The value of the hexadecimal digits at the start of the text ("0D" gives 13, "" gives 0);
// reading stops at the first character that is not a hexadecimal digit, and after 15 digits.
std::int64_t Hex_Val(const QString& text);
