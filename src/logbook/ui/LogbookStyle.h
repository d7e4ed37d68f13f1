#pragma once
// The look of the history subsystem's forms: background, titles, captions, value boxes, table
// headings and cells, buttons; positions in pixels of the 1024 x 600 screen.
#include "platform/ui/FormKit.h"

#include <QColor>
#include <QString>

class CWButton;
class QWidget;
class VbLabel;

namespace logbookstyle {

inline QColor background() { return QColor(0xDA, 0xED, 0xEF); }
inline QColor headingColour() { return QColor(47, 47, 151); }

// The form's background colour.
void paintBackground(QWidget* form);
// A big bold title.
VbLabel* title(QWidget* parent, const QString& text, int left, int top, int width);
// A caption ("Site :") and a boxed value label.
VbLabel* caption_(QWidget* parent, const QString& text, int left, int top, int width);
VbLabel* value(QWidget* parent, int left, int top, int width, int height = 30);
// A column heading over a table.
VbLabel* heading(QWidget* parent, const QString& text, int left, int top, int width);
// A table cell (text box or numeric edit): white, framed, centred text.
template <class Cell>
void cell(Cell* c, int left, int top, int width, int height);
void styleCell(QWidget* c);
// A push button (on while held), placed in pixels.
constexpr formkit::ButtonKit button{12, 15};

template <class Cell>
void cell(Cell* c, int left, int top, int width, int height)
{
    c->Move(left * 15, top * 15, width * 15, height * 15);
    styleCell(c);
    c->setBackColor(QColor(255, 255, 255));
    c->setAlignment(Qt::AlignCenter);
}

} // namespace logbookstyle
