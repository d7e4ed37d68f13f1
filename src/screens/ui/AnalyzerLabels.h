#pragma once
// What the analyzer screen (frmMain) draws its labels with: the text colours of the screen and
// the one factory of its labels and read-outs.
#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QWidget;
class VbLabel;

namespace analyzerlabels {

inline const QColor kText(226, 230, 236);  // captions and values on the dark screen
inline const QColor kDim(150, 158, 170);   // secondary captions

// The screen's font (Arial or its stand-ins) at `points`.
QFont font(double points, bool bold = false);
// A label of the screen: `text` in font(points, bold), coloured `color`, aligned `align`.
VbLabel* label(QWidget* parent, const QString& text, double points, const QColor& color,
               Qt::Alignment align, bool bold = false);

} // namespace analyzerlabels
