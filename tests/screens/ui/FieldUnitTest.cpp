// The unit switch of the main field screen's big read-out and its level bar.
#include "FieldFixture.h"
#include "platform/ui/controls/CWSlide.h"

namespace {

// What the switch moves: places, fonts and colours of both read-outs, the unit captions and
// the bar's scale and reference pointers.
struct Layout {
    // The values are copies, so a snapshot taken before a toggle stays as it was while the form's
    // controls change.
    QRect dbc, dbm;
    QFont dbcFont, dbmFont;
    QColor dbcColor, dbmColor;
    QString unitBig, unitSmall, unitBar;
    double low, high, ref2, ref3;

    // The braces fill the members in declaration order, so a new member must go at the matching
    // place in both lists, and into operator== as well, or a change in it goes unnoticed.
    static Layout of(frmMainTop* f)
    {
        return {f->lblimdbc(0).geometry(),       f->lblimdbm(0).geometry(),
                f->lblimdbc(0).font(),           f->lblimdbm(0).font(),
                f->lblimdbc(0).ForeColor(),      f->lblimdbm(0).ForeColor(),
                f->Label2(0).Caption(),          f->Label2(1).Caption(),
                f->txt_slide_unit->Text(),       f->CWSlide1->Minimum(),
                f->CWSlide1->Maximum(),          f->CWSlide1->Pointers(2).Value(),
                f->CWSlide1->Pointers(3).Value()};
    }
    // Doubles are compared exactly, so a toggle there and back must restore the very same scale
    // ends and reference values. Pointers 1, 4 and 5 and the extreme markers are not part of the
    // comparison.
    bool operator==(const Layout& o) const
    {
        return dbc == o.dbc && dbm == o.dbm && dbcFont == o.dbcFont && dbmFont == o.dbmFont &&
               dbcColor == o.dbcColor && dbmColor == o.dbmColor && unitBig == o.unitBig &&
               unitSmall == o.unitSmall && unitBar == o.unitBar && low == o.low && high == o.high &&
               ref2 == o.ref2 && ref3 == o.ref3;
    }
};

} // namespace

// Both levels are 43 dBm, so a dBm value here is the dBc value plus 43: the bar reference of
// -112.5 dBc becomes -69.5 dBm.
class FieldUnit : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        G.Tx_Level = {43.0f, 43.0f};
        G.Bar_Ref = -112.5f;
        activate();
        quiet();
    }
};

TEST_F(FieldUnit, TwiceReturnsToTheSameLayout)
{
    frmMainTop* f = field();
    const Layout start = Layout::of(f);
    // Unit_Toggle takes the unit by reference and writes the new one back, so the same variable
    // carries the state from one call to the next.
    short unit = 0;
    f->Unit_Toggle(unit);
    EXPECT_EQ(unit, 1);
    // Without this check, a toggle that moved nothing would still pass the final comparison with
    // the start.
    EXPECT_FALSE(Layout::of(f) == start);
    EXPECT_EQ(f->lblimdbm(0).geometry(), start.dbc);
    EXPECT_EQ(f->lblimdbc(0).geometry(), start.dbm);
    EXPECT_EQ(f->lblimdbm(0).ForeColor(), QColor(47, 47, 151));
    EXPECT_EQ(f->Label2(0).Caption(), "dBm");
    EXPECT_EQ(f->Label2(1).Caption(), "dBc");
    EXPECT_EQ(f->txt_slide_unit->Text(), "dBm");
    f->Unit_Toggle(unit);
    EXPECT_EQ(unit, 0);
    EXPECT_TRUE(Layout::of(f) == start);
}

TEST_F(FieldUnit, OtherArgumentsChangeNothing)
{
    frmMainTop* f = field();
    const Layout start = Layout::of(f);
    for (short u : {2, -1}) {
        SCOPED_TRACE(testing::Message() << "unit " << u);
        short unit = u;
        f->Unit_Toggle(unit);
        EXPECT_EQ(unit, u);
        EXPECT_TRUE(Layout::of(f) == start);
    }
}

// 43 and 43 dBm with the bar from -200 to -60 dBc: the dBm bar runs from -157 to -17; the
// extremes stand at their places, at or above the high end at 11500.
TEST_F(FieldUnit, BarInDbmAndItsMarkers)
{
    frmMainTop* f = field();
    G.Top_Max_dBm = -17.0f;
    G.Top_Min_dBm = -157.0f;
    // A value other than -200 shows that the toggle itself puts pointer 1 back to -200, which lies
    // below the dBm bar's low end of -157.
    f->CWSlide1->Pointers(1).setValue(-120);
    short unit = 0;
    f->Unit_Toggle(unit);
    EXPECT_EQ(f->CWSlide1->Minimum(), -157.0);
    EXPECT_EQ(f->CWSlide1->Maximum(), -17.0);
    EXPECT_EQ(f->CWSlide1->Pointers(1).Value(), -200.0);
    EXPECT_EQ(f->CWSlide1->Pointers(2).Value(), 43.0 - 112.5);
    EXPECT_EQ(f->CWSlide1->Pointers(4).Value(), -17.0);
    EXPECT_EQ(f->CWSlide1->Pointers(5).Value(), -157.0);
    EXPECT_EQ(f->txt_max->Left(), 11500);
    EXPECT_EQ(f->txt_min->Left(), 260);
    EXPECT_EQ(f->txt_max->Text(), "-17.0");
    EXPECT_EQ(f->txt_min->Text(), "-157.0");

    // The dBc extremes must be set before the toggle back, which places pointers and markers from
    // them.
    G.Top_Max_dBc = -130.0f;
    G.Top_Min_dBc = -150.0f;
    f->Unit_Toggle(unit);
    EXPECT_EQ(f->CWSlide1->Minimum(), -200.0);
    EXPECT_EQ(f->CWSlide1->Maximum(), -60.0);
    EXPECT_EQ(f->CWSlide1->Pointers(3).Value(), -112.5);
    // The marker's place is linear over the bar: -130 is 70 of the 140 dB above -200, so half of
    // the 11240 span is added to the left end at 260, giving 5880.
    EXPECT_EQ(f->txt_max->Left(), 260 + 11240 / 2);
    EXPECT_EQ(f->txt_max->Text(), "-130.0");
    EXPECT_EQ(f->txt_min->Text(), "-150.0");
}
