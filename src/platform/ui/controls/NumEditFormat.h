#pragma once
// The display format of a numeric edit, as the forms set it: a number pattern
// ("0", ".0", ".00", "###0.0") followed by an optional unit text, quoted or plain
// (.0 "dBc" shows -100.0 dBc). An empty format shows the value in its shortest form.
#include <QString>
#include <optional>

class NumEditFormat {
public:
    NumEditFormat() = default;
    explicit NumEditFormat(const QString& pattern);

    QString pattern() const { return m_pattern; }
    int decimals() const { return m_decimals; }   // -1: shortest form
    QString suffix() const { return m_suffix; }

    QString format(double v) const;
    // The number a typed text stands for: its leading number, the unit text and blanks ignored.
    // Empty when the text does not begin with a number.
    static std::optional<double> parse(const QString& text);

private:
    QString m_pattern;
    int m_decimals = -1;
    int m_minIntDigits = 1;
    QString m_suffix;
};
