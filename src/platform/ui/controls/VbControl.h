#pragma once
// What every control of the program shares: Visible and Enabled
// as the control's own setting (not its form's), position and size in twips, the Index inside
// a control array, fore and back colour, SetFocus and the GotFocus/LostFocus events.
//
// A mixin over the Qt widget a control is built on: class CWButton : public VbControl<QWidget>.
// The control's object name is the name the program knows it by ("CWbtnRF", "CWbtnselect(7)");
// its accessible description follows it.
#include "platform/ui/controls/Accessibility.h"
#include "platform/ui/controls/FormFocus.h"
#include "platform/ui/controls/Twips.h"

#include <QColor>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <functional>

template <class Base>
class VbControl : public Base {
public:
    explicit VbControl(QWidget* parent = nullptr) : Base(parent) { accessibility::attach(this); }
    // For the widgets with a caption (labels, buttons, frames).
    VbControl(const QString& caption, QWidget* parent) : Base(caption, parent)
    {
        accessibility::attach(this);
    }

    // Focus moved to or away from this control inside its window. A switch to another window
    // or to a popup is not a focus change of the form: the form's focus stays where it was.
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

    bool Visible() const
    {
        return !(this->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                 this->testAttribute(Qt::WA_WState_Hidden));
    }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }

    // Element number inside a control array (-1 when the control is not in one).
    int Index() const { return m_index; }
    void setIndex(int i) { m_index = i; }

    // Geometry in twips. A value read back is the one set, as long as nothing else moved the
    // control since (2766 twips reads 2766, not the 2760 of its 184 pixels).
    int Left() const { return twipsOf(0, this->x()); }
    int Top() const { return twipsOf(1, this->y()); }
    int Width() const { return twipsOf(2, this->width()); }
    int Height() const { return twipsOf(3, this->height()); }
    void setLeft(int t) { Move(t, Top(), Width(), Height()); }
    void setTop(int t) { Move(Left(), t, Width(), Height()); }
    void setWidth(int t) { Move(Left(), Top(), t, Height()); }
    void setHeight(int t) { Move(Left(), Top(), Width(), t); }
    void Move(int left, int top, int width, int height)
    {
        m_tw[0] = left;
        m_tw[1] = top;
        m_tw[2] = width;
        m_tw[3] = height;
        m_twSet = true;
        this->setGeometry(twips::toPx(left), twips::toPx(top), twips::toPx(width), twips::toPx(height));
    }
    void Move(int left, int top) { Move(left, top, Width(), Height()); }

    QColor ForeColor() const { return this->palette().color(QPalette::Active, QPalette::WindowText); }
    void setForeColor(const QColor& c)
    {
        QPalette p = this->palette();
        for (auto g : {QPalette::Active, QPalette::Inactive})
            for (auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                p.setColor(g, r, c);
        this->setPalette(p);
        this->update();
    }
    QColor BackColor() const { return this->palette().color(QPalette::Active, QPalette::Window); }
    void setBackColor(const QColor& c)
    {
        QPalette p = this->palette();
        for (auto g : {QPalette::Active, QPalette::Inactive})
            for (auto r : {QPalette::Window, QPalette::Base, QPalette::Button})
                p.setColor(g, r, c);
        this->setPalette(p);
        this->setAutoFillBackground(true);
        this->update();
    }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The window system makes a touched window active after the touch has arrived.
        m_touchedInactive = !this->isActiveWindow();
        Base::mousePressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        Base::focusInEvent(e);
        const bool touched = m_touchedInactive && e->reason() == Qt::ActiveWindowFocusReason;
        m_touchedInactive = false;
        if ((isFormFocusChange(e) || (touched && formfocus::touchArrived(this))) && onGotFocus)
            onGotFocus();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Base::focusOutEvent(e);
        m_touchedInactive = false;
        if (e->reason() == Qt::ActiveWindowFocusReason)
            formfocus::windowLeft(this);
        if (isFormFocusChange(e) && onLostFocus)
            onLostFocus();
    }
    static bool isFormFocusChange(const QFocusEvent* e)
    {
        return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    }

private:
    int twipsOf(int i, int px) const
    {
        return (m_twSet && twips::toPx(m_tw[i]) == px) ? m_tw[i] : twips::fromPx(px);
    }
    bool m_touchedInactive = false;  // touched while its window was not active yet
    int m_index = -1;
    bool m_twSet = false;
    int m_tw[4] = {0, 0, 0, 0};
};
