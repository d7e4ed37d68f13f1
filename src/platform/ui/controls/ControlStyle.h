#pragma once
// The look shared by the controls: readable fonts and colours for the 1024 x 600 touch screen.
// Forms may override any of it per control; this only gives sound defaults.
#include <QColor>
#include <QFont>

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

inline QColor buttonOffColor() { return QColor(214, 219, 226); }
inline QColor buttonOnColor() { return QColor(255, 190, 40); }
inline QColor buttonTextColor() { return QColor(20, 20, 20); }
inline QColor frameColor() { return QColor(90, 98, 110); }

} // namespace controlstyle
