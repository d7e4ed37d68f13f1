/*
 * Stores a slide pointer's value and look, and reports changes through the callback given at
 * construction.
 */
#include "platform/ui/controls/CWPointer.h"

void CWPointer::setValue(double v)
{
    // An equal value triggers no callback; the other setters notify regardless.
    if (v == m_value)
        return;
    m_value = v;
    changed();
}

void CWPointer::setFillMode(int mode)
{
    m_fillMode = mode;
    changed();
}

void CWPointer::setColor(const QColor& c)
{
    m_color = c;
    changed();
}

void CWPointer::setFillColor(const QColor& c)
{
    m_fillColor = c;
    changed();
}

void CWPointer::setVisible(bool on)
{
    m_visible = on;
    changed();
}

void CWPointer::setStyle(Style s)
{
    m_style = s;
    changed();
}
