/*
 * Draws numbered squares with captions, colours one of them as chosen and remembers its number.
 * add() builds each pair, select() whitens every square before painting one, and next() works out
 * the step taken for option 0. A click only calls onClick, so the choice changes only when the
 * owner answers by calling select().
 */
#include "logbook/ui/OptionGroup.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QPalette>

OptionGroup::OptionGroup(const QString& name, short lowest, short highest)
    : squares(name), m_name(name), m_lowest(lowest), m_highest(highest)
{
}

void OptionGroup::add(QWidget* parent, int k, const QString& caption, int left, int top,
                      int captionWidth)
{
    auto* text = new VbLabel(caption, parent);
    text->setObjectName(elementName(m_name + "_caption", k));
    text->setFont(controlstyle::controlFont(12, true));
    text->setWordWrap(false);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->Move(left * 15, top * 15, captionWidth * 15, kSquarePx * 15);
    // onClick is looked up at the click, so it may be assigned after add().
    text->onClick = [this, k] {
        if (onClick)
            onClick(k);
    };
    captions[k] = text;

    auto* square = new VbLabel(parent);
    squares.add(k, square);
    square->setFrameShape(QFrame::Box);
    square->setLineWidth(1);
    square->Move((left + captionWidth + 6) * 15, top * 15, kSquarePx * 15, kSquarePx * 15);
    square->onClick = [this, k] {
        if (onClick)
            onClick(k);
    };
    paint(k, plainColour());
}

void OptionGroup::paint(int k, const QColor& c)
{
    VbLabel* s = squares.at(k);
    if (!s)
        return;
    QPalette p = s->palette();
    // All three colour groups get the colour, so a disabled square looks like an enabled one.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto r : {QPalette::Window, QPalette::Base})
            p.setColor(g, r, c);
    s->setPalette(p);
    s->setAutoFillBackground(true);
    s->update();
}

void OptionGroup::clear()
{
    for (const int k : squares.indexes())
        paint(k, plainColour());
}

short OptionGroup::next(short stored) const
{
    // With a range of 2 to 3, stored 0 and stored 3 both give 2, and stored 2 gives 3.
    const int n = stored + 1;
    return (stored == 0 || n > m_highest || n < m_lowest) ? m_lowest : short(n);
}

short OptionGroup::select(short option)
{
    // Only colours are cleared: m_value must survive, because option 0 steps on from it in the
    // next line.
    clear();
    const short chosen = option == 0 ? next(m_value) : option;
    paint(chosen, chosenColour());
    m_value = chosen;
    return chosen;
}

void OptionGroup::setEnabled(bool on)
{
    for (const int k : squares.indexes()) {
        squares(k).setEnabled(on);
        if (VbLabel* c = captions[k])
            c->setEnabled(on);
    }
}
