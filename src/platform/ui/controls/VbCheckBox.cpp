/*
 * Maps the values 0, 1 and 2 to Qt's check states; touches and code both go through setValue().
 */
#include "platform/ui/controls/VbCheckBox.h"

VbCheckBox::VbCheckBox(QWidget* parent) : VbToggle(parent)
{
    setTouchStyle("QCheckBox");
    setTristate(false);
}

void VbCheckBox::display(int v)
{
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int VbCheckBox::displayed() const
{
    const Qt::CheckState s = checkState();
    return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
}

void VbCheckBox::setValue(int v)
{
    // An unchanged value stops here, which keeps Click to real changes.
    if (v < 0 || v > 2 || v == m_value)
        return;
    m_value = v;
    showState(v);
    raiseClick();
}

// A touch on a grey box (2) checks it.
void VbCheckBox::nextCheckState() { setValue(m_value == 1 ? 0 : 1); }
