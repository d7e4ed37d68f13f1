#include "platform/ui/controls/VbOptionButton.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QPointer>

VbOptionButton::VbOptionButton(QWidget* parent) : VbOptionButton(QString(), parent) {}

VbOptionButton::VbOptionButton(const QString& caption, QWidget* parent)
    : VbControl<QRadioButton>(controlstyle::shownAsText(caption), parent)
{
    // The group rule is ours (so Value false can be set from code).
    setAutoExclusive(false);
    setFont(controlstyle::controlFont(14));
    setStyleSheet(QString("QRadioButton::indicator { width: %1px; height: %1px; }").arg(controlstyle::kTouchIndicatorPx));
}

void VbOptionButton::showState(bool v)
{
    m_updating = true;
    setChecked(v);
    m_updating = false;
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
    QPointer<VbOptionButton> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}

void VbOptionButton::nextCheckState() { setValue(true); }

void VbOptionButton::checkStateSet()
{
    VbControl<QRadioButton>::checkStateSet();
    if (m_updating)
        return;
    const bool v = isChecked();
    if (v != m_value) {
        showState(m_value);
        setValue(v);
    }
}
