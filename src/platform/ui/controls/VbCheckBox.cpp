#include "platform/ui/controls/VbCheckBox.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QPointer>

VbCheckBox::VbCheckBox(QWidget* parent) : VbControl<QCheckBox>(parent)
{
    setFont(controlstyle::controlFont(14));
    setStyleSheet(QString("QCheckBox::indicator { width: %1px; height: %1px; }").arg(controlstyle::kTouchIndicatorPx));
    setTristate(false);
}

void VbCheckBox::showState(int v)
{
    m_updating = true;
    setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    m_updating = false;
}

void VbCheckBox::setValue(int v)
{
    if (v < 0 || v > 2 || v == m_value)
        return;
    m_value = v;
    showState(v);
    QPointer<VbCheckBox> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}

void VbCheckBox::nextCheckState() { setValue(m_value == 1 ? 0 : 1); }

void VbCheckBox::checkStateSet()
{
    VbControl<QCheckBox>::checkStateSet();
    // setCheckState/setChecked called on the Qt side: keep Value and its event in step.
    if (m_updating)
        return;
    const Qt::CheckState s = checkState();
    const int v = s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
    if (v != m_value) {
        showState(m_value);
        setValue(v);
    }
}
