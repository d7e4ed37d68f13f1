#pragma once
// The look shared by the controls: readable fonts and colours for the 1024 x 600 touch screen.
// Forms may override any of it per control; this only gives sound defaults.
#include <QColor>
#include <QFont>
#include <QString>

namespace controlstyle {

// Text of buttons, edits and lists.
inline QFont controlFont(int pointSize = 13, bool bold = false)
{
    QFont f;
    f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans"});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

// Smallest height of a list row or option indicator a finger can hit, in pixels.
constexpr int kTouchRowPx = 40;
constexpr int kTouchIndicatorPx = 26;

// A caption as Qt must get it to show every "&" as text ("Screen Capture & Print"): Qt's menus,
// buttons and frames take a single "&" as a shortcut marker, "&&" as the character. The
// program's captions carry no shortcut markers.
inline QString shownAsText(const QString& caption)
{
    QString s = caption;
    return s.replace(QLatin1Char('&'), QLatin1String("&&"));
}
// The caption back from what Qt holds.
inline QString captionOf(const QString& shown)
{
    QString s = shown;
    return s.replace(QLatin1String("&&"), QLatin1String("&"));
}

inline QColor buttonOffColor() { return QColor(214, 219, 226); }
inline QColor buttonOnColor() { return QColor(255, 190, 40); }
inline QColor buttonTextColor() { return QColor(20, 20, 20); }
inline QColor frameColor() { return QColor(90, 98, 110); }

} // namespace controlstyle
