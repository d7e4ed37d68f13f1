// The parameter editor's levels and switches: the level follow of the carrier-2 switch, the OFF
// boxes, the offset limit, what any text in a number field comes to, the ALC switch.
#include "ParamFixture.h"

#include "core/ui/Keys.h"

#include <QLineEdit>
#include <cmath>

namespace {

class ParamLevelsTest : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        usePlan(0, 2110.0, 2170.0);
        for (int k = 1; k <= 2; ++k)
            par->CWeditpower(k).SetMinMax(15, 44);  // model type 0
        showEditor();
    }
    void levels(double p1, double p2)
    {
        par->CWeditpower(1).setValue(p1);
        par->CWeditpower(2).setValue(p2);
    }
    // A field the user leaves with Enter on the on-screen keyboard (Tab).
    void leave()
    {
        Key_Down(9);
        Key_Up(9);
        clk::Do_Events();
    }
};

// While ChkEqu is checked the other level follows the user's changes, never a write from code.
TEST_F(ParamLevelsTest, OnlyTheUsersChangeCarriesTheOtherLevel)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        double p1, p2;
    };
    const Case cases[] = {
        // The analyzer screen's parameter button and a carrier record write P1, then P2.
        {"code writes 43.0 / 40.0", [this] { levels(43.0, 40.0); }, 43.0, 40.0},
        {"typed P1", [this] {
             QTest::mouseClick(&par->CWeditpower(1), Qt::LeftButton);
             par->CWeditpower(1).selectAll();
             QTest::keyClicks(&par->CWeditpower(1), "38.5");
             QTest::keyClick(&par->CWeditpower(1), Qt::Key_Return);
         }, 38.5, 38.5},
        {"typed P2, left with Tab", [this] {
             QTest::mouseClick(&par->CWeditpower(2), Qt::LeftButton);
             par->CWeditpower(2).selectAll();
             QTest::keyClicks(&par->CWeditpower(2), "41");
             leave();
         }, 41.0, 41.0},
        {"P1 up button", [this] {
             tap(&par->CWBtn_power_Inc(1));
         }, 40.25, 40.25},
        {"P2 down button", [this] {
             tap(&par->CWBtn_power_Dec(2));
         }, 39.75, 39.75},
        {"P1 from its OFF box", [this] {
             par->TxtOff(1).show();
             QTest::mouseClick(&par->CWeditpower(1), Qt::LeftButton);  // hands on to the box
             clk::Do_Events();
             QTest::keyClicks(&par->TxtOff(1), "36");
             leave();
         }, 36.0, 36.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        par->ChkEqu->setValue(1);
        levels(40.0, 40.0);
        levels(43.0, 40.0);  // a stored pair: both kept
        ASSERT_EQ(par->CWeditpower(1).Value(), 43.0);
        ASSERT_EQ(par->CWeditpower(2).Value(), 40.0);
        levels(40.0, 40.0);
        c.change();
        EXPECT_EQ(par->CWeditpower(1).Value(), c.p1);
        EXPECT_EQ(par->CWeditpower(2).Value(), c.p2);
        EXPECT_FALSE(par->TxtOff(1).isVisibleTo(par));
        par->setFocus();
        clk::Do_Events();
    }

    // Unchecked, no level follows the other.
    par->ChkEqu->setValue(0);
    par->TxtOff(2).hide();
    levels(40.0, 40.0);
    par->setLevelByUser(1, 42.0);
    EXPECT_EQ(par->CWeditpower(2).Value(), 40.0);
}

TEST_F(ParamLevelsTest, CarrierTwoSwitchAndOffBoxes)
{
    levels(40.0, 40.0);
    par->ChkEqu->setValue(0);
    EXPECT_EQ(par->ChkEqu->Caption(), "P2=OFF");
    EXPECT_EQ(par->CWeditpower(2).Value(), 15.0);
    EXPECT_TRUE(par->TxtOff(2).isVisibleTo(par));
    EXPECT_EQ(par->TxtOff(2).Text(), "OFF");
    EXPECT_EQ(par->CWeditpower(1).Value(), 40.0);

    // The up button brings carrier 2 back at its level; at the lower limit the down button
    // switches it off again.
    tap(&par->CWBtn_power_Inc(2));
    EXPECT_FALSE(par->TxtOff(2).isVisibleTo(par));
    EXPECT_EQ(par->CWeditpower(2).Value(), 15.0);
    tap(&par->CWBtn_power_Dec(2));
    EXPECT_TRUE(par->TxtOff(2).isVisibleTo(par));
    EXPECT_EQ(par->CWeditpower(2).Value(), 15.0);

    // Leaving the box with "OFF" keeps the carrier off.
    QTest::mouseClick(&par->TxtOff(2), Qt::LeftButton);
    leave();
    EXPECT_TRUE(par->TxtOff(2).isVisibleTo(par));

    par->ChkEqu->setValue(1);
    EXPECT_EQ(par->ChkEqu->Caption(), "P2=P1");
    EXPECT_EQ(par->CWeditpower(2).Value(), 40.0);
    EXPECT_FALSE(par->TxtOff(2).isVisibleTo(par));

    par->Chk_Auto_IM->setValue(0);
    EXPECT_EQ(par->Chk_Auto_IM->Caption(), "Auto OFF");
    par->Chk_Auto_IM->setValue(1);
    EXPECT_EQ(par->Chk_Auto_IM->Caption(), "Auto IM");
}

TEST_F(ParamLevelsTest, OffsetWarnsAbove50DbmAndKeepsItsValue)
{
    par->CWeditpower(1).SetMinMax(10, 47);  // model type 2
    levels(45.0, 45.0);
    par->CWeditoffset(1).setValue(5.0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(G.Level_Offset, 5.0f);
    par->CWeditpower(1).setFocus();
    par->CWeditoffset(1).setValue(5.1);
    const std::vector<Message> warned = {
        {"INPUT OFFSET Value exceeds Output Power Range (50dBm) \r\n(Keep : Output Power Level + OFFSET < 50dB)", 48,
         "OFFSET ERROR"}};
    EXPECT_EQ(messages(), warned);
    EXPECT_EQ(par->CWeditoffset(1).Value(), 5.1);
    EXPECT_EQ(G.Level_Offset, 5.1f);
    EXPECT_EQ(par->focusWidget(), &par->CWeditoffset(1));
}

// Whatever text a number field holds when it is taken (typed, pasted), the store gets a number
// within the field's limits, or keeps its value; an OFF box takes the text's leading number.
TEST_F(ParamLevelsTest, AnyTextInANumberFieldEndsAsANumberWithinItsLimits)
{
    struct Case {
        const char* text;
        double f1, p1, offset, p2;  // where F1, P1, the offset and P2 (from its OFF box) end
    };
    // Before: F1 2140.0 (2110-2170, F2 2170.0), P1 40.00 (15-44), offset 2.0 (-50-50), P2 off.
    // An edit takes the leading number and its limits, or keeps its value when there is none;
    // F1 at F2 is refused and comes back.
    const double largest = 44.0;
    const Case cases[] = {
        {"abc", 2140.0, 40.0, 2.0, 15.0},
        {"4x", 2110.0, 15.0, 4.0, 15.0},
        {"", 2140.0, 40.0, 2.0, 15.0},
        {"1e999", 2110.0, 15.0, 1.0, largest},
        {"99999999999999999999", 2140.0, 44.0, 50.0, largest},
        {"-7", 2110.0, 15.0, -7.0, 15.0},
        {"41.5", 2110.0, 41.5, 41.5, 41.5},
    };
    auto take = [](QLineEdit& field, const char* text) {
        field.setText(QString::fromUtf8(text));
        QTest::keyClick(&field, Qt::Key_Return);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        usePlan(0, 2140.0, 2170.0);
        par->ChkEqu->setValue(1);
        levels(40.0, 40.0);
        par->CWeditoffset(1).setValue(2.0);
        par->ChkEqu->setValue(0);
        ASSERT_TRUE(par->TxtOff(2).isVisibleTo(par));

        take(par->CWeditfreq(1), c.text);
        take(par->CWeditpower(1), c.text);
        take(par->CWeditoffset(1), c.text);
        showEditor();  // active again after a warning's dialog
        QTest::mouseClick(&par->TxtOff(2), Qt::LeftButton);
        par->TxtOff(2).setText(QString::fromUtf8(c.text));
        leave();

        EXPECT_EQ(par->CWeditfreq(1).Value(), c.f1);
        EXPECT_EQ(par->CWeditpower(1).Value(), c.p1);
        EXPECT_EQ(par->CWeditoffset(1).Value(), c.offset);
        EXPECT_EQ(G.Level_Offset, static_cast<float>(c.offset));
        EXPECT_EQ(par->CWeditpower(2).Value(), c.p2);
        EXPECT_FALSE(par->TxtOff(2).isVisibleTo(par));
        par->setFocus();
        clk::Do_Events();
    }
}

TEST_F(ParamLevelsTest, AlcSwitchAndItsCaptionButton)
{
    par->CWButton1->setValue(true);
    EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC ON");
    EXPECT_EQ(analyzer->lblindalc->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(G.Alc_Saved, 0);
    QTest::mouseClick(par->CWbtnalc, Qt::LeftButton);
    EXPECT_FALSE(par->CWButton1->Value());
    EXPECT_EQ(analyzer->lblindalc->Caption(), "ALC OFF");
    EXPECT_EQ(analyzer->lblindalc->ForeColor(), QColor(255, 255, 0));
    EXPECT_EQ(G.Alc_Saved, 1);
    EXPECT_EQ(G.Alc_Off, 1);
    QTest::mouseClick(par->CWbtnalc, Qt::LeftButton);
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_EQ(G.Alc_Off, 0);
}

} // namespace
