#pragma once
// The numeric edit of the forms: Value with Minimum/Maximum, a display format,
// and ValueChanged(value, previous value, out of range). Setting Value from code, a limit change
// that moves the value inside the limits, and a typed value (taken when Enter is pressed or the
// focus leaves) all run ValueChanged at once, nested, and only when the value really changes.
//
// With RangeChecking on (the default) a value beyond the limits is set to the nearer limit
// (out of range = true); with it off, values and limits are taken as they are.
#include "platform/ui/controls/KeyAscii.h"
#include "platform/ui/controls/NumEditFormat.h"
#include "platform/ui/controls/VbControl.h"

#include <QLineEdit>
#include <functional>

class CWNumEdit : public VbControl<QLineEdit> {
    Q_OBJECT
public:
    explicit CWNumEdit(QWidget* parent = nullptr);

    double Value() const { return m_value; }
    void setValue(double v);

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    void setMinimum(double v);
    void setMaximum(double v);
    void SetMinMax(double min, double max);

    bool RangeChecking() const { return m_rangeChecking; }
    void setRangeChecking(bool on) { m_rangeChecking = on; }

    QString FormatString() const { return m_format.pattern(); }
    void setFormatString(const QString& f);

    std::function<void(double value, double previousValue, bool outOfRange)> onValueChanged;
    // A typed character (KeyAscii, by reference: 0 drops it).
    keyascii::Handler onKeyPress;
    std::function<void()> onClick;

signals:
    void ValueChanged(double value, double previousValue, bool outOfRange);
    void Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void apply(double v);
    void commitTyped();
    void showValue();

    double m_value = 0;
    double m_min = -1e300;
    double m_max = 1e300;
    bool m_rangeChecking = true;
    NumEditFormat m_format;
};
