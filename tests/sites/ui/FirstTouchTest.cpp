// The first touch on a screen whose window another window had the activation from: the window
// system delivers the touch first and makes the window active after it. That touch counts as a
// focus change of the form, as every later one does: the list row selects its record, the
// editor's field turns amber.
#include "screens/ui/FieldFixture.h"

#include "common/TestSupport.h"
#include "screens/ui/ParamKeypad.h"
#include "screens/ui/frmParameter.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QTest>

namespace {

const QColor kAmber(255, 192, 0);

class FirstTouch : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        testsupport::writeAll(cardb::filePath(),
                              "car\tA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                              "car\tB\t 2120\t 40\t 2160\t 40\t 2080\tFalse\tB2\t0\r\n");
    }

    void touch(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    // Another window has the activation (a window of another program, or none after a dialog
    // closed without a window manager to hand it back).
    void activationElsewhere()
    {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(frame()->isActiveWindow());
    }

    // A touch on `w` of the inactive window, then the window system's activation of it.
    void touchInactive(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
        settle();
    }

    QWidget other;
};

TEST_F(FirstTouch, TheFirstTouchOnAListRowSelectsItsRecord)
{
    touch(&field()->CWbtnselect(0));
    FrmSelect* list = forms::get<FrmSelect>();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(cardb::selectedCarrier().value(1), "A");
    activationElsewhere();
    touchInactive(&list->txt_F1(1));
    EXPECT_EQ(cardb::selectedCarrier().value(1), "B");
    EXPECT_EQ(list->txt_name(1).BackColor(), kAmber);
    EXPECT_NE(list->txt_name(0).BackColor(), kAmber) << "the row that had the focus lost it";
}

TEST_F(FirstTouch, TheFirstTouchOnAnEditorFieldTurnsItAmber)
{
    touch(&field()->CWbtnselect(0));
    touch(&forms::get<FrmSelect>()->CWBtn_char(31));  // New
    frmParameter* par = forms::frmParameter_();
    ASSERT_TRUE(par->isVisible());
    touch(par->txtname);
    ASSERT_EQ(keypad::backColor(par->txtname), kAmber);
    activationElsewhere();
    touchInactive(&par->CWeditfreq(1));
    EXPECT_EQ(keypad::backColor(&par->CWeditfreq(1)), kAmber);
    EXPECT_NE(keypad::backColor(par->txtname), kAmber) << "the field that had the focus lost it";
}

} // namespace
