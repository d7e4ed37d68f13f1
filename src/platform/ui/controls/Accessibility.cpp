#include "platform/ui/controls/Accessibility.h"

#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/MenuItemAccessible.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// A touch at `point` of w, posted to the widget under the finger there: a control's own inner
// widget (a graph's plot) where it has one.
void touchAt(QWidget* w, QPoint point)
{
    if (QWidget* inner = w->childAt(point)) {
        point = inner->mapFrom(w, point);
        w = inner;
    }
    const QPointF local(point);
    const QPointF global = w->mapToGlobal(local);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

// A CWButton: a push button, or a toggle (check) button when it latches. Pressing it through
// accessibility is a tap: the same press and release, and so the same handlers, as a finger's.
class ButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ButtonAccessible(CWButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        return latching() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (latching()) {
            s.checkable = true;
            s.checked = button()->Value();
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->Caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
            if (latching())
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || (action == toggleAction() && latching()))
            button()->tap();
        else
            QAccessibleWidget::doAction(action);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && latching())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The state of a latching button, 0 or 1. Asking for the other state taps the button.
    QVariant currentValue() const override { return int(button()->Value()); }
    void setCurrentValue(const QVariant& v) override
    {
        if (v.toBool() != button()->Value())
            button()->tap();
    }
    QVariant maximumValue() const override { return 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    CWButton* button() const { return static_cast<CWButton*>(widget()); }
    bool latching() const { return button()->ButtonMode() == CWButton::Mode::Latching; }
};

// A CWSlide: a slider the program only writes; its value (pointer 1) can be read, not set.
class SlideAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SlideAccessible(CWSlide* s) : QAccessibleWidget(s, QAccessible::Slider) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return slide()->Value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return slide()->Maximum(); }
    QVariant minimumValue() const override { return slide()->Minimum(); }
    QVariant minimumStepSize() const override { return {}; }

private:
    CWSlide* slide() const { return static_cast<CWSlide*>(widget()); }
};

// A CWNumEdit: a spin box whose value is set as a typed one is, with its limits and its
// ValueChanged rule, where the operator could type.
class NumEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NumEditAccessible(CWNumEdit* e) : QAccessibleWidget(e, QAccessible::SpinBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return edit()->Value(); }
    void setCurrentValue(const QVariant& v) override
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && edit()->isEnabled() && !edit()->isReadOnly())
            edit()->setValue(d);
    }
    QVariant maximumValue() const override { return edit()->Maximum(); }
    QVariant minimumValue() const override { return edit()->Minimum(); }
    QVariant minimumStepSize() const override { return {}; }

private:
    CWNumEdit* edit() const { return static_cast<CWNumEdit*>(widget()); }
};


// A VbOptionButton: an option (radio) button. Qt would call it a check box, as it keeps the
// group rule itself instead of Qt's auto-exclusion.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(VbOptionButton* o) : QAccessibleWidget(o, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = option()->Value();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return option()->Caption().remove(QLatin1Char('&'));  // as shown: no mnemonic mark
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    // As a touch does: a click, which chooses the button.
    void doAction(const QString& action) override
    {
        if (action == toggleAction() || action == pressAction()) {
            if (widget()->isEnabled())
                option()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    VbOptionButton* option() const { return static_cast<VbOptionButton*>(widget()); }
};

// The dynamic property that marks a picture acting on a touch (attachTouch).
const char* const kTouchProperty = "pimTouch";

// A widget that acts on a touch without being a painted control: a key image (a push button),
// or a label (static text) while it has a click handler. Its press action is the touch.
class TouchAccessible : public QAccessibleWidget {
public:
    TouchAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (auto* l = qobject_cast<QLabel*>(widget()))
                return l->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled() && actsOnTouch())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (widget()->isEnabled() && actsOnTouch()) {
                if (auto* g = qobject_cast<CWGraph*>(widget()))
                    touchAt(g, g->clickPoint());
                else
                    accessibility::postTouch(widget());
            }
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    bool actsOnTouch() const
    {
        if (auto* l = qobject_cast<VbLabel*>(widget()))
            return l->actsOnClick();
        if (auto* g = qobject_cast<CWGraph*>(widget()))
            return g->actsOnClick();
        return true;
    }
};

// A CWGraph: one picture; the plot widget inside it is not shown as a control of its own. A graph
// with a click handler is pressed as a touch on its middle.
class GraphAccessible : public TouchAccessible {
public:
    explicit GraphAccessible(CWGraph* g) : TouchAccessible(g, QAccessible::Graphic) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* controlFactory(const QString&, QObject* o)
{
    if (auto* b = qobject_cast<CWButton*>(o))
        return new ButtonAccessible(b);
    if (auto* s = qobject_cast<CWSlide*>(o))
        return new SlideAccessible(s);
    if (auto* e = qobject_cast<CWNumEdit*>(o))
        return new NumEditAccessible(e);
    if (auto* g = qobject_cast<CWGraph*>(o))
        return new GraphAccessible(g);
    if (auto* r = qobject_cast<VbOptionButton*>(o))
        return new OptionAccessible(r);
    if (auto* l = qobject_cast<VbLabel*>(o))
        return new TouchAccessible(l, QAccessible::StaticText);
    if (o->isWidgetType() && o->property(kTouchProperty).toBool())
        return new TouchAccessible(static_cast<QWidget*>(o), QAccessible::Button);
    if (auto* a = qobject_cast<QAction*>(o); a && MenuItemAccessible::ownerOf(a))
        return new MenuItemAccessible(a);
    return nullptr;
}

} // namespace

namespace accessibility {

void attach(QWidget* w)
{
    static const bool installed = (QAccessible::installFactory(&controlFactory), true);
    (void)installed;
    QObject::connect(w, &QObject::objectNameChanged, w,
                     [w](const QString& name) { w->setAccessibleDescription(name); });
    if (!w->objectName().isEmpty())
        w->setAccessibleDescription(w->objectName());
}

void attachTouch(QWidget* w)
{
    w->setProperty(kTouchProperty, true);
    attach(w);
}

void postTouch(QWidget* w) { touchAt(w, w->rect().center()); }

void valueChanged(QWidget* w, const QVariant& value)
{
    QAccessibleValueChangeEvent e(w, value);
    QAccessible::updateAccessibility(&e);
}

void checkedChanged(QWidget* w)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(w, changed);
    QAccessible::updateAccessibility(&e);
}

void nameChanged(QWidget* w)
{
    QAccessibleEvent e(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

} // namespace accessibility
