/*
 * Keeps the option buttons of one parent exclusive: setValue stores the choice, clears the
 * siblings and raises Click.
 */
#include "platform/ui/controls/VbOptionButton.h"

VbOptionButton::VbOptionButton(QWidget* parent) : VbOptionButton(QString(), parent) {}

VbOptionButton::VbOptionButton(const QString& caption, QWidget* parent)
    : VbToggle(controlstyle::shownAsText(caption), parent)
{
    // The group rule is ours (so Value false can be set from code).
    setAutoExclusive(false);
    setTouchStyle("QRadioButton");
}

void VbOptionButton::setValue(bool v)
{
    if (v == m_value)
        return;
    m_value = v;
    showState(v);
    if (!v)
        return;
    if (QWidget* box = parentWidget()) {
        for (VbOptionButton* other : box->findChildren<VbOptionButton*>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->m_value) {
                other->m_value = false;
                other->showState(false);
            }
        }
    }
    // Comes last, so a Click handler finds the siblings already cleared.
    raiseClick();
}

// Touching the chosen button asks for true again, which setValue ignores, so it stays chosen.
void VbOptionButton::nextCheckState() { setValue(true); }
