// Accessibility of the controls as assistive technology reads them (QAccessible, the source of
// AT-SPI): role, name, value and the description that carries the program's name for a control;
// the press and toggle actions run a touch's handlers.
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// QAccessible creates the interface on first request and keeps it for the widget, so callers must
// not delete it.
QAccessibleInterface* iface(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// Runs the event loop until done() holds (or 30 s have passed: only a lost event waits that
// long, a loaded machine only takes longer than an idle one).
bool settle(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    // done() is asked before any event runs, so a condition that holds already costs no wait.
    while (!done() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Makes a button owned by `host`. With a log, each handler appends one word to it, so the order
// and number of handler runs can be compared as a list; the handlers keep the bare pointer, so the
// log has to live as long as they can run. Without a log the handlers are left for the caller to
// set.
CWButton* button(QWidget* host, CWButton::Mode mode, QStringList* log = nullptr)
{
    auto* b = new CWButton(host);
    b->setMode(mode);
    b->setGeometry(0, 0, 120, 60);
    if (log) {
        b->onPress = [log] { *log << "Press"; };
        b->onValueChanged = [log](bool v) { *log << (v ? "VC1" : "VC0"); };
        b->onRelease = [log] { *log << "Release"; };
        b->onClick = [log] { *log << "Click"; };
    }
    return b;
}

struct Value {
    double current, minimum, maximum;
};

} // namespace

TEST(ControlsAccessibility, RoleNameValueAndDescription)
{
    struct Case {
        const char* name;  // the program's name, set as the object name
        std::function<QWidget*(QWidget*)> make;
        QAccessible::Role role;
        QString accessibleName;
        // Empty where the control must offer no value interface at all.
        std::optional<Value> value;
        bool checked = false;
    };
    // Each row builds one control and states what a reader should get. The latching button counts
    // as a check box, takes its name from the text of its present state (`ON`, as it is on) and
    // reports its value as 1 in a range of 0 to 1; the momentary one is a plain button named by
    // its caption and has no value.
    const Case cases[] = {
        {"CWbtnRF",
         [](QWidget* h) {
             auto* b = button(h, CWButton::Mode::Momentary);
             b->setCaption("RF ON");
             return b;
         },
         QAccessible::Button, "RF ON", std::nullopt},
        {"CWbtngen",
         [](QWidget* h) {
             auto* b = button(h, CWButton::Mode::Latching);
             b->setOnText("ON");
             b->setOffText("OFF");
             b->setValue(true);
             return b;
         },
         QAccessible::CheckBox, "ON", Value{1, 0, 1}, true},
        {"CWSlide1",
         [](QWidget* h) {
             auto* s = new CWSlide(h);
             s->SetMinMax(-10, 50);
             s->setValue(20);
             s->Pointers(2).setValue(45);  // a second mark is not the slide's value
             return s;
         },
         QAccessible::Slider, "", Value{20, -10, 50}},
        {"CWeditref",
         [](QWidget* h) {
             auto* e = new CWNumEdit(h);
             e->SetMinMax(-130, -60);
             e->setValue(-100);
             return e;
         },
         QAccessible::SpinBox, "", Value{-100, -130, -60}},
        {"CWGraph1", [](QWidget* h) { return new CWGraph(h); }, QAccessible::Graphic, "",
         std::nullopt},
        {"lbspu", [](QWidget* h) { return new VbLabel("SPU", h); }, QAccessible::StaticText, "SPU",
         std::nullopt},
        {"txtname", [](QWidget* h) { return new VbTextBox(h); }, QAccessible::EditableText, "",
         std::nullopt},
        {"CmbEqp", [](QWidget* h) { return new VbComboBox(h); }, QAccessible::ComboBox, "",
         std::nullopt},
        {"chkAuto",
         [](QWidget* h) {
             auto* c = new VbCheckBox(h);
             c->setCaption("Auto");
             c->setValue(1);
             return c;
         },
         QAccessible::CheckBox, "Auto", std::nullopt, true},
        {"optBand", [](QWidget* h) { return new VbOptionButton("Band 1", h); },
         QAccessible::RadioButton, "Band 1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        QWidget* w = c.make(&host);
        w->setObjectName(c.name);
        host.show();
        QAccessibleInterface* a = iface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), c.accessibleName);
        EXPECT_EQ(a->text(QAccessible::Description), c.name);
        EXPECT_EQ(bool(a->state().checked), c.checked);
        QAccessibleValueInterface* v = a->valueInterface();
        // Fails in both directions, for a missing interface and for one too many. Past it `v` and
        // `c.value` are set together, which makes the reads below valid.
        ASSERT_EQ(v != nullptr, c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(v->currentValue().toDouble(), c.value->current);
            EXPECT_DOUBLE_EQ(v->minimumValue().toDouble(), c.value->minimum);
            EXPECT_DOUBLE_EQ(v->maximumValue().toDouble(), c.value->maximum);
        }
    }
}

namespace {

// Declares no Q_OBJECT, so its meta-object still names the class Form; the name set in the
// constructor has to win over that.
class RenamedScreen : public Form {
public:
    RenamedScreen() { setObjectName("frmOwnName"); }
};

} // namespace

TEST(ControlsAccessibility, DescriptionFollowsTheProgramsName)
{
    QWidget host;
    // A named array gives its members the name with the index, `CWbtnselect(7)`. The unnamed one
    // leaves its label without a name, so the description is empty.
    ControlArray<CWButton> CWbtnselect{"CWbtnselect"};
    ControlArray<VbLabel> unnamed;
    auto* single = new CWNumEdit(&host);
    CWbtnselect.add(7, new CWButton(&host));
    unnamed.add(3, new VbLabel(&host));
    auto description = [](QWidget& w) { return iface(&w)->text(QAccessible::Description); };

    EXPECT_EQ(description(CWbtnselect(7)), "CWbtnselect(7)");
    EXPECT_EQ(CWbtnselect(7).objectName(), "CWbtnselect(7)");
    EXPECT_EQ(description(unnamed(3)), "");
    EXPECT_EQ(description(*single), "");
    single->setObjectName("CWeditfreq");  // a rename after the interface exists
    EXPECT_EQ(description(*single), "CWeditfreq");

    // A form goes by its class (the class that declares Q_OBJECT) unless it names itself.
    EXPECT_EQ(description(*forms::get<Form>()), "Form");
    EXPECT_EQ(description(*forms::get<RenamedScreen>()), "frmOwnName");
    forms::unload<Form>();
    forms::unload<RenamedScreen>();
}

TEST(ControlsAccessibility, PressAndToggleActionsRunTheTouchHandlersOnce)
{
    struct Case {
        const char* what;
        std::function<QAbstractButton*(QWidget*, QStringList*)> stock;  // else a CWButton
        CWButton::Mode mode;
        QString action;
        QStringList log;
        bool valueAfter;
    };
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const auto checkBox = [](QWidget* h, QStringList* log) -> QAbstractButton* {
        auto* c = new VbCheckBox(h);
        c->onClick = [log] { *log << "Click"; };
        return c;
    };
    const auto option = [](QWidget* h, QStringList* log) -> QAbstractButton* {
        auto* o = new VbOptionButton("Band 1", h);
        o->onClick = [log] { *log << "Click"; };
        return o;
    };
    // The push button falls back, so VC0 comes between Release and Click; the toggle button stays
    // on and has no VC0. The empty mode in the last two rows goes unused, since a stock control is
    // built by its own function.
    const Case cases[] = {
        {"push button, press", nullptr, CWButton::Mode::Momentary, press,
         {"Press", "VC1", "Release", "VC0", "Click"}, false},
        {"toggle button, press", nullptr, CWButton::Mode::Latching, press,
         {"Press", "VC1", "Release", "Click"}, true},
        {"toggle button, toggle", nullptr, CWButton::Mode::Latching, toggle,
         {"Press", "VC1", "Release", "Click"}, true},
        {"check box, toggle", checkBox, {}, toggle, {"Click"}, true},
        {"option button, toggle", option, {}, toggle, {"Click"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        QStringList log;
        QWidget* w = c.stock ? static_cast<QWidget*>(c.stock(&host, &log))
                             : button(&host, c.mode, &log);
        host.show();
        QAccessibleActionInterface* a = iface(w)->actionInterface();
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->actionNames().contains(c.action));
        a->doAction(c.action);
        // The handlers may run from the event loop after doAction has returned, so the log is
        // awaited. The wait ends at the expected length, the short pause after it lets surplus
        // entries arrive, and the exact comparison then catches them.
        EXPECT_TRUE(settle([&] { return log.size() >= c.log.size(); }));
        QTest::qWait(20);  // nothing more follows
        EXPECT_EQ(log, c.log);
        const QAccessible::State state = iface(w)->state();
        // A control that cannot be checked must not report itself checked, whatever its value.
        EXPECT_EQ(bool(state.checked), c.valueAfter && state.checkable);
        if (auto* b = qobject_cast<CWButton*>(w)) {
            EXPECT_EQ(b->Value(), c.valueAfter);
            EXPECT_FALSE(b->isDown());
            // A finger on a button in the same state runs the very same handlers.
            QStringList touched;
            QWidget other;
            CWButton* t = button(&other, c.mode, &touched);
            other.show();
            // The point is the middle of the 120 by 60 button. This second button is fresh, so
            // both runs start from off.
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(60, 30));
            EXPECT_EQ(touched, log);
        }
    }
}

TEST(ControlsAccessibility, ADisabledOrHiddenButtonIgnoresThePressAsItIgnoresAFinger)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        QWidget host;
        QStringList log;
        CWButton* b = button(&host, CWButton::Mode::Latching, &log);
        host.show();
        if (hidden)
            b->hide();
        else
            b->setEnabled(false);
        QAccessibleActionInterface* a = iface(b)->actionInterface();
        // For the disabled button the press is also missing from the offered actions. It is
        // requested below all the same, so the refusal does not rest on the list alone.
        if (!hidden) {
            EXPECT_FALSE(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        a->doAction(QAccessibleActionInterface::pressAction());
        // An empty log right after the call would prove little, as handlers could still follow
        // from the event loop; the pause gives them time.
        QTest::qWait(30);
        EXPECT_TRUE(log.isEmpty());
        EXPECT_FALSE(b->Value());
    }
}

TEST(ControlsAccessibility, PressEndsAHoldRepeatLoop)
{
    // A hold-repeat handler steps while the button is held, processing events; the press of
    // an assistive technology releases the button as a quick touch does.
    QWidget host;
    CWButton* b = button(&host, CWButton::Mode::Momentary);
    host.show();
    int steps = 0;
    bool released = false;
    // The handler stays in its loop until the button is up, so the release has to arrive while the
    // press is still being handled. If it waited for the handler to return, the loop would run on
    // to its 30 s bound.
    b->onPress = [&] {
        QElapsedTimer t;
        t.start();
        while (b->isDown() && t.elapsed() < 30000) {  // bounded only against a lost release
            ++steps;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Stays false when the loop ended on its time bound with the button still down.
        released = !b->isDown();
    };
    iface(b)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(settle([&] { return released; }));
    // One step at least shows that the button was already down when onPress began.
    EXPECT_GE(steps, 1);
}

TEST(ControlsAccessibility, SettingTheValueFollowsTheControlsRules)
{
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget*, int*)> make;  // counts the value-changed handler runs
        double set;
        double after;
        int handlerRuns;
    };
    // Returns a maker for the table. The start value is set before the handler is attached, so
    // building the control adds nothing to the count.
    const auto edit = [](bool enabled) {
        return [enabled](QWidget* h, int* runs) -> QWidget* {
            auto* e = new CWNumEdit(h);
            e->SetMinMax(0, 100);
            e->setValue(42);
            e->onValueChanged = [runs](double, double, bool) { ++*runs; };
            e->setEnabled(enabled);
            return e;
        };
    };
    const auto toggle = [](bool value) {
        return [value](QWidget* h, int* runs) -> QWidget* {
            CWButton* b = button(h, CWButton::Mode::Latching);
            b->setValue(value);
            b->onValueChanged = [runs](bool) { ++*runs; };
            return b;
        };
    };
    // The final value and the handler count are checked together: 150 ends at the limit 100 with
    // one run, the disabled edit keeps 42 and the slide 3 with none, and setting the value already
    // held runs no handler either.
    const Case cases[] = {
        {"numeric edit, beyond its limit", edit(true), 150, 100, 1},
        {"numeric edit, same value", edit(true), 42, 42, 0},
        {"numeric edit, disabled", edit(false), 50, 42, 0},
        {"slide, read only",
         [](QWidget* h, int*) -> QWidget* {
             auto* s = new CWSlide(h);
             s->setValue(3);
             return s;
         },
         7, 3, 0},
        {"toggle button, to on", toggle(false), 1, 1, 1},
        {"toggle button, already on", toggle(true), 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        int runs = 0;
        QWidget* w = c.make(&host, &runs);
        host.show();
        QAccessibleValueInterface* v = iface(w)->valueInterface();
        ASSERT_NE(v, nullptr);
        v->setCurrentValue(c.set);
        // In the rows where nothing may change this holds at once, so the pause after it is what
        // gives a late change the time to show. The result is not checked here; the two
        // comparisons below report the actual values.
        settle([&] { return runs >= c.handlerRuns && v->currentValue().toDouble() == c.after; });
        QTest::qWait(20);
        EXPECT_DOUBLE_EQ(v->currentValue().toDouble(), c.after);
        EXPECT_EQ(runs, c.handlerRuns);
    }
}
