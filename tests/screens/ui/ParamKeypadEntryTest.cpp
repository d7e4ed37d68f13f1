// The on-screen keyboard in the running program: the parameter editor is a child screen of the
// main window, opened from the analyzer screen, and touched through the window as a finger
// touches it. A key never takes the focus, so a half-typed number stays in its field until
// Enter or until the operator moves on.
#include "FieldFixture.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/frmParameter.h"

#include <QApplication>
#include <QTest>

namespace {

class ParamKeypadEntry : public FieldFixture {
protected:
    // A touch: press and release at the widget's middle, delivered to its window as the window
    // system delivers a pointer.
    static void touch(QWidget* w)
    {
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, w->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        clk::Do_Events();
    }

    // The editor's measurement panel, as the operator opens it: ANALYZER, then its PARAMETER.
    frmParameter* openEditor()
    {
        touch(&field()->CWbtnselect(1));
        settle();
        touch(&forms::get<frmMain>()->CWbtnselect(0));
        settle();
        return forms::frmParameter_();
    }

    void key(frmParameter* par, const char* name) { touch(par->keyboard->key(name)); }
};

TEST_F(ParamKeypadEntry, DigitsStayInTheFieldUntilEnter)
{
    frmParameter* par = openEditor();
    ASSERT_TRUE(par->isVisible());
    CWNumEdit& f1 = par->CWeditfreq(1);
    const double before = f1.Value();
    quiet();

    touch(&f1);
    ASSERT_EQ(QApplication::focusWidget(), &f1);
    key(par, "Img_backs");  // the touch selected the value: backspace clears it
    EXPECT_EQ(f1.text().toStdString(), "");
    for (const char* k : {"Img_2", "Img_1"})
        key(par, k);
    EXPECT_EQ(f1.text().toStdString(), "21");
    EXPECT_EQ(f1.Value(), before);  // nothing taken yet
    EXPECT_EQ(QApplication::focusWidget(), &f1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();

    for (const char* k : {"Img_2", "Img_0", "Img_dot", "Img_5"})
        key(par, k);
    EXPECT_EQ(f1.text().toStdString(), "2120.5");
    EXPECT_EQ(f1.Value(), before);
    key(par, "Img_ent");  // Enter takes it and moves on
    EXPECT_EQ(f1.Value(), 2120.5);
    EXPECT_NE(QApplication::focusWidget(), &f1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
}

} // namespace
