// CWButton: the value-changed rule (code and touch), nesting, and the press/release sequence
// that the hold-repeat handlers rely on.
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlArray.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Recorder {
    QStringList log;
    void attach(CWButton& b)
    {
        b.onValueChanged = [this](bool v) { log << (v ? "VC1" : "VC0"); };
        b.onPress = [this] { log << "Press"; };
        b.onRelease = [this] { log << "Release"; };
        b.onClick = [this] { log << "Click"; };
    }
};

} // namespace

TEST(ControlsButton, SetFromCodeRunsHandlerOnceOnlyOnRealChange)
{
    CWButton b;
    Recorder r;
    r.attach(b);
    int signalCount = 0;
    QObject::connect(&b, &CWButton::ValueChanged, [&](bool) { ++signalCount; });

    b.setValue(true);
    b.setValue(true);  // same value: nothing
    b.setValue(false);
    EXPECT_EQ(r.log, QStringList({"VC1", "VC0"}));
    EXPECT_EQ(signalCount, 2);
    EXPECT_FALSE(b.Value());
}

TEST(ControlsButton, NestedSetFromInsideHandlerRunsAtOnce)
{
    // The handler undoes the change (as a guard does for a local touch in remote mode): the
    // nested change runs inside the first call, and the button ends where the handler put it.
    CWButton b;
    QStringList log;
    bool undo = true;
    b.onValueChanged = [&](bool v) {
        log << QString("in %1").arg(v);
        if (undo) {
            undo = false;
            b.setValue(!v);
        }
        log << QString("out %1 now %2").arg(v).arg(b.Value());
    };
    b.setValue(true);
    EXPECT_EQ(log, QStringList({"in 1", "in 0", "out 0 now 0", "out 1 now 0"}));
    EXPECT_FALSE(b.Value());
}

TEST(ControlsButton, TouchOnLatchingButtonTogglesAndRunsHandlerOnce)
{
    CWButton b;
    b.resize(120, 60);
    b.show();
    Recorder r;
    r.attach(b);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(r.log, QStringList({"Press", "VC1", "Release", "Click"}));
    r.log.clear();
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(r.log, QStringList({"Press", "VC0", "Release", "Click"}));
}

TEST(ControlsButton, MomentaryButtonIsOnWhileHeld)
{
    CWButton b;
    b.setMode(CWButton::Mode::Momentary);
    b.resize(120, 60);
    b.show();
    Recorder r;
    r.attach(b);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(b.isDown());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(r.log, QStringList({"Press", "VC1", "Release", "VC0", "Click"}));

    // Released away from the button: no Click, but the button still lets go.
    r.log.clear();
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(500, 30));
    EXPECT_EQ(r.log, QStringList({"Press", "VC1", "Release", "VC0"}));
}

TEST(ControlsButton, HoldLoopInsideValueChangedEndsAtTheNestedRelease)
{
    // The up/down buttons' pattern: Press clears a flag, ValueChanged(true) steps and then
    // loops processing window events until Release sets the flag.
    CWButton b;
    b.setMode(CWButton::Mode::Momentary);
    b.resize(120, 60);
    b.show();
    bool released = true;
    int steps = 0, passes = 0;
    QStringList log;
    b.onPress = [&] { released = false; };
    b.onRelease = [&] { released = true; log << "Release"; };
    b.onValueChanged = [&](bool v) {
        log << (v ? "VC1" : "VC0");
        if (!v)
            return;
        ++steps;
        QTimer::singleShot(0, &b, [&] { QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 30)); });
        while (!released && passes < 1000) {
            QCoreApplication::processEvents();
            ++passes;
        }
        log << "loop end";
    };
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_TRUE(released);
    EXPECT_LT(passes, 1000);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(log, QStringList({"VC1", "Release", "VC0", "loop end"}));
}

TEST(ControlsButton, DisablingAHeldButtonEndsThePress)
{
    // A handler that disables its own button while it is held would otherwise never see the
    // release, and a hold loop waiting for it would never end.
    CWButton b;
    b.setMode(CWButton::Mode::Momentary);
    b.resize(120, 60);
    b.show();
    QStringList log;
    b.onRelease = [&] { log << "Release"; };
    b.onValueChanged = [&](bool v) {
        log << (v ? "VC1" : "VC0");
        if (v)
            b.setEnabled(false);
    };
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_FALSE(b.isDown());
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(log, QStringList({"VC1", "Release", "VC0"}));
    // A disabled button takes no touch.
    log.clear();
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_TRUE(log.isEmpty());
}

TEST(ControlsButton, TextsFollowTheValue)
{
    CWButton b;
    b.setOffText("Zoom In");
    b.setOnText("Zoom Out");
    EXPECT_EQ(b.Caption(), "Zoom In");
    b.setValue(true);
    EXPECT_EQ(b.Caption(), "Zoom Out");
    b.setCaption("ALC");
    EXPECT_EQ(b.OnText(), "ALC");
    EXPECT_EQ(b.OffText(), "ALC");
}

TEST(ControlsButton, ControlArrayHandsTheIndexToOneHandler)
{
    QWidget form;
    ControlArray<CWButton> select;
    for (int i = 0; i <= 2; ++i)
        select.add(i, new CWButton(&form));
    QStringList log;
    select.on(&CWButton::onValueChanged, [&](int index, bool v) { log << QString("%1:%2").arg(index).arg(v); });
    select.add(7, new CWButton(&form));  // added after the binding: still routed
    std::vector<int> focused;
    select.on(&CWButton::onGotFocus, [&](int index) { focused.push_back(index); });  // a shared event

    select(2).setValue(true);
    select(7).setValue(true);
    select(7).setValue(false);
    EXPECT_EQ(log, QStringList({"2:1", "7:1", "7:0"}));
    EXPECT_EQ(select(7).Index(), 7);
    EXPECT_EQ(select.LBound(), 0);
    EXPECT_EQ(select.UBound(), 7);
    EXPECT_FALSE(select.contains(5));
    select(1).onGotFocus();
    EXPECT_EQ(focused, std::vector<int>{1});
}
