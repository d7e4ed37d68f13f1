#pragma once
// One option group of the Data Mng pages: white squares (Pic_chk1(k), ...) of which the chosen
// one is blue, each with its caption beside it; touching a square or its caption chooses that
// option. The group keeps its own value: every page has its own groups, so a choice made on one
// page never changes what another page shows or acts on.
//
// Options run from `lowest` to `highest`; select(0) takes the next one, wrapping to the lowest
// (and giving the lowest while none is chosen yet).
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"

#include <QColor>
#include <QString>
#include <functional>
#include <map>

class OptionGroup {
public:
    OptionGroup(const QString& name, short lowest, short highest);

    // Square k (named "<name>(k)") with its caption ("<name>_caption(k)") at the left of it, top-left corner of the caption at (left, top)
    // in pixels of `parent`; the caption is `captionWidth` wide.
    void add(QWidget* parent, int k, const QString& caption, int left, int top, int captionWidth);

    short value() const { return m_value; }
    // Option_Clear: every square white.
    void clear();
    // Paints the square of `option` blue (0 = the next option) and stores it; the value stored.
    short select(short option);
    // The option after `stored`: stored + 1, the lowest when stored is 0 or the sum passes the
    // highest.
    short next(short stored) const;

    // Squares and captions enabled or disabled together (a disabled group keeps its colours).
    void setEnabled(bool on);
    // The square of option k was touched.
    std::function<void(int k)> onClick;

    ControlArray<VbLabel> squares;
    std::map<int, VbLabel*> captions;

    static QColor chosenColour() { return QColor(0, 0, 255); }
    static QColor plainColour() { return QColor(255, 255, 255); }
    static constexpr int kSquarePx = 30;

private:
    void paint(int k, const QColor& c);
    QString m_name;
    short m_lowest;
    short m_highest;
    short m_value = 0;
};
