/*
 * Stores the range, caption and look of an axis and calls changed() after each write.
 */
#include "platform/ui/controls/CWAxis.h"

void CWAxis::setMinimum(double v)
{
    m_min = v;
    changed();
}

void CWAxis::setMaximum(double v)
{
    m_max = v;
    changed();
}

void CWAxis::SetMinMax(double min, double max)
{
    // Both ends are stored before the single notification, so the callback sees no half-set range.
    m_min = min;
    m_max = max;
    changed();
}

void CWAxis::setCaption(const QString& c)
{
    m_caption = c;
    changed();
}

void CWAxis::setTickColor(const QColor& c)
{
    m_tickColor = c;
    changed();
}

void CWAxis::setVisible(bool on)
{
    m_visible = on;
    changed();
}
