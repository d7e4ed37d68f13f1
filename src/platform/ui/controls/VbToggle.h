#pragma once
// What the check box and the option button share: Value (of type V) and Click, which runs when
// Value really changes, at once; Caption; the controls' font with an indicator a finger can hit;
// and Value kept in step when the Qt side changes the checked state (setChecked,
// setCheckState). Each control says how a value shows (display), what the Qt side shows
// (displayed), how Value changes (setValue) and declares the Click signal.
//
// class VbCheckBox : public VbToggle<VbCheckBox, QCheckBox, int>
#include "platform/ui/controls/ControlStyle.h"
#include "platform/ui/controls/VbControl.h"

#include <QPointer>
#include <QString>
#include <functional>

template <class Derived, class Base, class V>
class VbToggle : public VbControl<Base> {
public:
    using VbControl<Base>::VbControl;

    V Value() const { return m_value; }
    QString Caption() const { return controlstyle::captionOf(this->text()); }
    void setCaption(const QString& c) { this->setText(controlstyle::shownAsText(c)); }

    std::function<void()> onClick;

protected:
    // The controls' font and the indicator's size; `control` is the Qt class the style sheet
    // names ("QCheckBox").
    void setTouchStyle(const char* control)
    {
        this->setFont(controlstyle::controlFont(14));
        this->setStyleSheet(QString("%1::indicator { width: %2px; height: %2px; }")
                                .arg(QLatin1String(control))
                                .arg(controlstyle::kTouchIndicatorPx));
    }

    // Shows v without taking it for a change from the Qt side.
    void showState(V v)
    {
        m_updating = true;
        derived().display(v);
        m_updating = false;
    }

    // onClick, then the Click signal unless onClick deleted the control.
    void raiseClick()
    {
        QPointer<Derived> self(&derived());
        if (onClick)
            onClick();
        if (self)
            emit self->Click();
    }

    void checkStateSet() override
    {
        VbControl<Base>::checkStateSet();
        // setCheckState/setChecked called on the Qt side: keep Value and its event in step.
        if (m_updating)
            return;
        const V v = derived().displayed();
        if (v != m_value) {
            showState(m_value);
            derived().setValue(v);
        }
    }

    V m_value{};

private:
    Derived& derived() { return static_cast<Derived&>(*this); }
    bool m_updating = false;
};
