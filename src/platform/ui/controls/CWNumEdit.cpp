/*
 * Keeps a number in m_value and shows it as formatted text in a line edit. Typed text stays mere
 * text until Enter or a focus change inside the form sends it through commitTyped() to apply(),
 * which setValue() uses too. There it is limited to the range, stored, shown and reported, in that
 * order.
 */
#include "platform/ui/controls/CWNumEdit.h"

#include "platform/ui/controls/ControlStyle.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

CWNumEdit::CWNumEdit(QWidget* parent) : VbControl<QLineEdit>(parent)
{
    setFont(controlstyle::controlFont(15, true));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    showValue();
}

void CWNumEdit::setValue(double v) { apply(v); }

void CWNumEdit::apply(double v)
{
    // NaN compares false with both limits and would slip through the range check, so the old value
    // is shown again instead.
    if (std::isnan(v)) {
        showValue();
        return;
    }
    bool outOfRange = false;
    if (m_rangeChecking) {
        if (v < m_min) {
            v = m_min;
            outOfRange = true;
        } else if (v > m_max) {
            v = m_max;
            outOfRange = true;
        }
    }
    // Compared after limiting: with maximum 10 and value 10, a typed 12 becomes 10, the text is
    // put back and no event is raised.
    if (v == m_value) {
        showValue();
        return;
    }
    const double previous = m_value;
    // Stored and shown before the handlers run, so a handler that reads the control gets the new
    // value.
    m_value = v;
    showValue();
    accessibility::valueChanged(this, v);
    QPointer<CWNumEdit> self(this);
    if (onValueChanged)
        onValueChanged(v, previous, outOfRange);
    if (self)
        emit ValueChanged(v, previous, outOfRange);
}

void CWNumEdit::setMinimum(double v)
{
    m_min = v;
    if (m_rangeChecking && m_value < m_min)
        apply(m_min);
}

void CWNumEdit::setMaximum(double v)
{
    m_max = v;
    if (m_rangeChecking && m_value > m_max)
        apply(m_max);
}

void CWNumEdit::SetMinMax(double min, double max)
{
    m_min = min;
    m_max = max;
    // Both limits are already in place, so apply() moves the old value to the nearer one and
    // reports it as out of range.
    if (m_rangeChecking && (m_value < m_min || m_value > m_max))
        apply(m_value);
}

void CWNumEdit::setFormatString(const QString& f)
{
    m_format = NumEditFormat(f);
    showValue();
}

void CWNumEdit::showValue() { setText(m_format.format(m_value)); }

void CWNumEdit::commitTyped()
{
    const auto typed = NumEditFormat::parse(text());
    // Text that does not parse is dropped and the last value returns.
    if (!typed) {
        showValue();
        return;
    }
    apply(*typed);
}

void CWNumEdit::keyPressEvent(QKeyEvent* e)
{
    const int code = keyascii::filter(e, onKeyPress);
    if (code == 13) {
        commitTyped();
        selectAll();
        e->accept();
        return;
    }
    // Escape discards the typed text; m_value was not touched while typing.
    if (code == 27) {
        showValue();
        selectAll();
        e->accept();
        return;
    }
    keyascii::forward(e, code, [this](QKeyEvent* k) { VbControl<QLineEdit>::keyPressEvent(k); });
}

void CWNumEdit::focusInEvent(QFocusEvent* e)
{
    VbControl<QLineEdit>::focusInEvent(e);
    // On a touch screen a tap means "type a new value": the first key replaces the old one.
    QPointer<CWNumEdit> self(this);
    // Deferred until the current event is done, as a mouse press that gives the focus would
    // otherwise clear the selection. By then the edit may be gone or have lost the focus.
    QTimer::singleShot(0, this, [self] {
        if (self && self->hasFocus())
            self->selectAll();
    });
}

void CWNumEdit::focusOutEvent(QFocusEvent* e)
{
    // The typed value is taken before the LostFocus handler runs; a switch to another window
    // (a message box) leaves it typed until the focus moves on inside the form.
    QPointer<CWNumEdit> self(this);
    if (isFormFocusChange(e))
        commitTyped();
    // The commit may run a handler that deletes this edit, hence the check before the base class
    // is called.
    if (self)
        VbControl<QLineEdit>::focusOutEvent(e);
}

void CWNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    VbControl<QLineEdit>::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    QPointer<CWNumEdit> self(this);
    if (onClick)
        onClick();
    if (self)
        emit Click();
}
