/*
 * Splits a number pattern once, in the constructor, into decimals, least integer digits and
 * suffix, from which format() builds its text. parse() is static and knows no pattern: it reads a
 * sign, digits and one point, then stops, so "-100.0 dBc" gives -100.
 */
#include "platform/ui/controls/NumEditFormat.h"

#include <cmath>

NumEditFormat::NumEditFormat(const QString& pattern) : m_pattern(pattern)
{
    int i = 0;
    const int n = pattern.size();
    int zeros = 0;
    bool sawNumber = false;
    // Only zeros set the padding: "000" shows 7 as 007, while "###0" asks for one digit. A comma
    // is accepted but groups nothing.
    while (i < n && (pattern[i] == '#' || pattern[i] == '0' || pattern[i] == ',')) {
        if (pattern[i] == '0')
            ++zeros;
        sawNumber = true;
        ++i;
    }
    if (i < n && pattern[i] == '.') {
        sawNumber = true;
        ++i;
        m_decimals = 0;
        while (i < n && (pattern[i] == '0' || pattern[i] == '#')) {
            ++m_decimals;
            ++i;
        }
    } else if (sawNumber) {
        m_decimals = 0;
    }
    m_minIntDigits = std::max(1, zeros);
    // The blank before the unit is kept and the quotes go: .0 "dBc" leaves " dBc".
    QString rest = pattern.mid(i);
    rest.remove('"');
    m_suffix = sawNumber ? rest : QString();
    // A pattern that does not start with a number counts as empty: shortest form, no suffix.
    if (!sawNumber)
        m_pattern.clear();
}

QString NumEditFormat::format(double v) const
{
    QString num;
    if (m_decimals < 0) {
        num = QString::number(v, 'g', 12);
    } else {
        num = QString::number(v, 'f', m_decimals);
        // No "-0.0" for a value that rounds to zero.
        bool allZero = true;
        for (QChar c : num)
            if (c.isDigit() && c != '0')
                allZero = false;
        if (allZero && num.startsWith('-'))
            num.remove(0, 1);
        const bool neg = num.startsWith('-');
        QString digits = neg ? num.mid(1) : num;
        int intLen = digits.indexOf('.');
        if (intLen < 0)
            intLen = digits.size();
        // Padding is done without the sign, so with two digits -5 becomes -05 and not 0-5.
        if (intLen < m_minIntDigits)
            digits.prepend(QString(m_minIntDigits - intLen, '0'));
        num = neg ? "-" + digits : digits;
    }
    return num + m_suffix;
}

std::optional<double> NumEditFormat::parse(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    QString num;
    if (i < n && (t[i] == '-' || t[i] == '+'))
        num += t[i++];
    int digits = 0;
    while (i < n && t[i].isDigit()) {
        num += t[i++];
        ++digits;
    }
    if (i < n && t[i] == '.') {
        num += t[i++];
        while (i < n && t[i].isDigit()) {
            num += t[i++];
            ++digits;
        }
    }
    // A lone sign or point is no number, while ".5" has its one digit and passes.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A run of digits too long for a double ends here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}
