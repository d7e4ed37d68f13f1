/*
 * Each setter stores its value and then calls changed(), even when the value is the same as
 * before, so the owner's callback runs for repeated values too.
 */
#include "platform/ui/controls/CWAnnotation.h"

void CWAnnotation::setCaption(const QString& text)
{
    m_caption = text;
    changed();
}

void CWAnnotation::setCaptionX(double x)
{
    m_x = x;
    changed();
}

void CWAnnotation::setCaptionY(double y)
{
    m_y = y;
    changed();
}

void CWAnnotation::setCaptionPosition(double x, double y)
{
    m_x = x;
    m_y = y;
    changed();
}

void CWAnnotation::setVisible(bool on)
{
    m_visible = on;
    changed();
}

void CWAnnotation::setColor(const QColor& c)
{
    m_color = c;
    changed();
}

void CWAnnotation::setAlignment(Qt::Alignment a)
{
    m_alignment = a;
    changed();
}

void CWAnnotation::setYAxis(int axis)
{
    // An axis number other than 3 becomes 2, so 1 gives 2.
    m_yAxis = (axis == 3) ? 3 : 2;
    changed();
}
