// The on-screen keyboard: each key types its character into the field that has the focus, with
// the lasting Shift; the keys never take the focus; Enter moves on like Tab and the field left
// applies itself (an OFF box its level).
#include "ParamFixture.h"

#include "screens/ui/ParamKeyboard.h"
#include "screens/ui/ParamKeypad.h"

namespace {

class ParamKeyboardTest : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        usePlan(0, 2110.0, 2170.0);
        for (int k = 1; k <= 2; ++k)
            par->CWeditpower(k).SetMinMax(15, 44);
        showEditor();
    }
    KeyImage* key(const char* name) { return par->keyboard->key(name); }
    // A touch of a layout or shift key.
    void touch(const char* name)
    {
        QTest::mousePress(key(name), Qt::LeftButton);
        QTest::mouseRelease(key(name), Qt::LeftButton);
        clk::Do_Events();
    }
    // A touch of a key that types; true when the key showed pressed while held.
    bool press(const char* name)
    {
        KeyImage* k = key(name);
        QTest::mousePress(k, Qt::LeftButton);
        const bool framed = k->BorderStyle() == 1;
        QTest::mouseRelease(k, Qt::LeftButton);
        clk::Do_Events();
        return framed && k->BorderStyle() == 0;
    }
};

TEST_F(ParamKeyboardTest, KeysTypeTheirCharacterWithTheLastingShift)
{
    par->txtname->show();
    QTest::mouseClick(par->txtname, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), par->txtname);
    EXPECT_FALSE(key("Img_A")->isHidden());  // a text field chose the letters
    EXPECT_EQ(par->keyboard->Shift_On, 0);

    struct Case {
        const char* key;
        short shift;
        const char* typed;
    };
    const Case cases[] = {
        {"Img_A", 0, "a"},      {"Img_Q", 0, "q"},     {"Img_M", 0, "m"},     {"Img_underl", 0, "-"},
        {"Img_dot", 0, "."},    {"Img_space", 0, " "}, {"Img_A", 1, "A"},     {"Img_Z", 1, "Z"},
        {"Img_underl", 1, "_"}, {"Img_dot", 1, "."},   {"Img_space", 1, " "}, {"Img_7", 1, "7"},
        {"Img_0", 0, "0"},      {"Img_L", 0, "l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (par->keyboard->Shift_On != c.shift)
            touch(c.shift ? "Img_up" : "Img_upon");
        const bool digit = QChar(c.key[4]).isDigit();
        if (digit != key("Img_A")->isHidden())
            touch(digit ? "Img_num" : "Img_eng");  // the layout the key is on
        EXPECT_EQ(key("Img_up")->isHidden(), c.shift == 1);
        EXPECT_EQ(key("Img_upon")->isHidden(), c.shift == 0);
        par->txtname->clear();
        EXPECT_TRUE(press(c.key));
        EXPECT_EQ(par->txtname->text(), QString(c.typed));
        EXPECT_EQ(QApplication::focusWidget(), par->txtname);  // the key did not take it
        EXPECT_EQ(par->keyboard->Shift_On, c.shift);           // no one-shot
    }
    par->txtname->setText("ab");
    press("Img_backs");
    EXPECT_EQ(par->txtname->text(), "a");
}

TEST_F(ParamKeyboardTest, EnterMovesOnAndTheFieldLeftAppliesItself)
{
    par->ChkEqu->setValue(1);
    par->CWeditpower(1).setValue(40.0);
    par->CWeditpower(2).setValue(40.0);

    // A frequency: digits only, no layout key; Enter takes the value and moves to P1.
    QTest::mouseClick(&par->CWeditfreq(1), Qt::LeftButton);
    EXPECT_TRUE(key("Img_A")->isHidden());
    EXPECT_FALSE(key("Img_1")->isHidden());
    EXPECT_TRUE(key("Img_eng")->isHidden());
    EXPECT_TRUE(key("Img_num")->isHidden());
    EXPECT_EQ(keypad::backColor(&par->CWeditfreq(1)), QColor(255, 192, 0));
    for (const char* k : {"Img_2", "Img_1", "Img_2", "Img_0", "Img_dot", "Img_5"})
        press(k);
    EXPECT_EQ(par->CWeditfreq(1).text(), "2120.5");
    press("Img_ent");
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2120.5);
    EXPECT_EQ(keypad::backColor(&par->CWeditfreq(1)), QColor(Qt::white));
    EXPECT_EQ(QApplication::focusWidget(), &par->CWeditpower(1));

    // P1's OFF box: the level edit hands the focus to it; typed digits replace "OFF" and Enter
    // sets the level (P2 follows: the user's change) and switches the carrier on.
    par->TxtOff(1).show();
    par->setFocus();
    QTest::mouseClick(&par->CWeditpower(1), Qt::LeftButton);
    clk::Do_Events();
    ASSERT_EQ(QApplication::focusWidget(), &par->TxtOff(1));
    EXPECT_EQ(keypad::backColor(&par->TxtOff(1)), QColor(255, 192, 0));
    press("Img_3");
    press("Img_5");
    EXPECT_EQ(par->TxtOff(1).Text(), "35");
    press("Img_ent");
    EXPECT_EQ(par->CWeditpower(1).Value(), 35.0);
    EXPECT_EQ(par->CWeditpower(2).Value(), 35.0);
    EXPECT_FALSE(par->TxtOff(1).isVisibleTo(par));
    EXPECT_EQ(QApplication::focusWidget(), &par->CWeditfreq(2));
}

} // namespace
