// CWNumEdit: value-changed rule with limits, coercion, nesting, typed entry and formats.
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/NumEditFormat.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows the form active, so that focus moves as on the screen.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    // A failed ASSERT returns only from this helper, so the calling test carries on even if the
    // window never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// One recorded onValueChanged call. The defaulted equality compares the doubles exactly, so
// expected values must match to the last bit, as 1950.5 does.
struct Change {
    double value, previous;
    bool outOfRange;
    bool operator==(const Change&) const = default;
};

// The form must be declared first: edit and other are created as its children, and it deletes them
// when the fixture is destroyed.
struct NumEditFixture : ::testing::Test {
    QWidget form;
    CWNumEdit& edit = *new CWNumEdit(&form);
    QLineEdit& other = *new QLineEdit(&form);  // somewhere for the focus to go
    std::vector<Change> changes;
    void SetUp() override
    {
        other.move(0, 60);
        // The limits and the start value are set before the handler is attached, so every test
        // begins at 1930 within 700 to 3000 with an empty changes list.
        edit.SetMinMax(700, 3000);
        edit.setValue(1930);
        edit.onValueChanged = [this](double v, double p, bool o) { changes.push_back({v, p, o}); };
    }
};

} // namespace

TEST_F(NumEditFixture, SetFromCodeRunsOnceOnlyOnRealChange)
{
    edit.setValue(1950.5);
    edit.setValue(1950.5);
    // A fatal check, because the next line indexes the vector.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (Change{1950.5, 1930, false}));
}

TEST_F(NumEditFixture, ValueBeyondALimitStopsThereAndAtTheLimitNothingRuns)
{
    edit.setValue(3100);
    ASSERT_EQ(changes.size(), 1u);
    // 3100 is cut to the maximum 3000. The handler gets the value actually stored, and the flag
    // tells it that more was asked for.
    EXPECT_EQ(changes[0], (Change{3000, 1930, true}));
    // A step that cannot move the value raises nothing (a search stepping at a limit stops).
    edit.setValue(edit.Value() + 1);
    // The request for 3001 is cut back to 3000, which equals the current value, so being out of
    // range does not by itself raise a change.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(edit.Value(), 3000);
}

TEST_F(NumEditFixture, LimitChangeThatMovesTheValueCountsAsAChange)
{
    edit.setMinimum(1000);  // value stays inside: nothing
    EXPECT_TRUE(changes.empty());
    // 1930 lies above the new maximum and is pulled down to 1900. The next call then lifts 1900 to
    // its new minimum of 1950.
    edit.setMaximum(1900);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 1900);
    edit.SetMinMax(1950, 2000);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].value, 1950);
}

TEST_F(NumEditFixture, RangeCheckingOffTakesValuesAndLimitsAsTheyAre)
{
    edit.setRangeChecking(false);
    edit.SetMinMax(2110, 2155);
    EXPECT_TRUE(changes.empty());
    edit.setValue(1930);
    EXPECT_TRUE(changes.empty());  // same value
    edit.setValue(5000);
    EXPECT_EQ(edit.Value(), 5000);
    // Switching the check back on does not coerce what is already held: 5000 stays, although the
    // maximum is 2155.
    edit.setRangeChecking(true);
    EXPECT_EQ(edit.Value(), 5000);
}

TEST_F(NumEditFixture, HandlerThatRevertsNestsAndEndsOnThePreviousValue)
{
    // A refused value is put back from inside the handler, guarded so the nested run is quiet.
    int guard = 0, depth = 0, maxDepth = 0;
    // The outer run sees 2600 with previous 1930, sets guard and writes 1930 back. The nested run
    // sees 1930 with previous 2600, finds guard at 1 and only clears it.
    edit.onValueChanged = [&](double v, double previous, bool) {
        changes.push_back({v, previous, false});
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (guard == 1)
            guard = 0;
        else if (v > 2500) {
            guard = 1;
            edit.setValue(previous);
        }
        // Lowered on the way out, so a maxDepth of 2 shows that the second run happened inside the
        // first and not after it.
        --depth;
    };
    edit.setValue(2600);
    EXPECT_EQ(edit.Value(), 1930);
    EXPECT_EQ(maxDepth, 2);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], (Change{1930, 2600, false}));
}

TEST_F(NumEditFixture, TypedValueIsTakenAtEnterAndFiltersRunPerKey)
{
    showActive(form);
    edit.setFocus();
    // With everything selected, the first typed key replaces the shown 1930 instead of being
    // inserted into it.
    edit.selectAll();
    QString seen;
    edit.onKeyPress = [&](int& k) {
        // Recorded before the filter acts, so dropped keys appear in seen too, including Enter as
        // 13.
        seen += QChar(k);
        if (k < 47 || k > 57)
            k = 0;  // digits and "/" only, as the frequency fields
    };
    QTest::keyClicks(&edit, "19a55");
    EXPECT_TRUE(changes.empty());  // nothing until the entry is taken
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(seen, QString("19a55") + QChar(13));
    // Enter was dropped by the filter: the value is taken when the focus leaves, before the
    // LostFocus handler runs.
    EXPECT_TRUE(changes.empty());
    // 99 cannot be mistaken for a real count, so it would reveal that the LostFocus handler never
    // ran.
    size_t seenAtLostFocus = 99;
    edit.onLostFocus = [&] { seenAtLostFocus = changes.size(); };
    other.setFocus();
    EXPECT_EQ(seenAtLostFocus, 1u);
    ASSERT_EQ(changes.size(), 1u);
    // The letter was dropped on the way in, leaving 1955 from "19a55".
    EXPECT_EQ(changes[0].value, 1955);
}

TEST_F(NumEditFixture, EnterTakesTheTypedValueAndBadTextRestoresTheShownValue)
{
    edit.setFormatString(".0");
    showActive(form);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, "2110.5");
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 2110.5);
    edit.selectAll();
    QTest::keyClicks(&edit, "abc");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(changes.size(), 1u);
    // "abc" holds no number, so the field returns to the last accepted value, shown through its
    // format.
    EXPECT_EQ(edit.text().toStdString(), "2110.5");
}

TEST(ControlsNumEditFormat, PatternsShowTheirDigits)
{
    struct Row {
        const char* pattern;
        double value;
        const char* shown;
    };
    // The rows cover rounding (-60.26 gives -60.3), a leading zero that ".0" does not spell out, a
    // negative that rounds to zero and loses its sign, quoted text copied as it stands, and an
    // empty pattern.
    const Row rows[] = {
        {".0", 1950.04, "1950.0"},
        {".0", -0.04, "0.0"},
        {".0", 0.5, "0.5"},
        {".00", 43, "43.00"},
        {".0 \"dBc\"", -100, "-100.0 dBc"},
        {".0 \"dBm\"", -60.26, "-60.3 dBm"},
        {"###0.0", 2110, "2110.0"},
        {"0", 1930.6, "1931"},
        {".0\"dB\"", 5, "5.0dB"},
        {"", 1234.5, "1234.5"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NumEditFormat(r.pattern).format(r.value).toStdString(), r.shown) << r.pattern << " " << r.value;
}

TEST(ControlsNumEditFormat, ParseTakesTheLeadingNumber)
{
    EXPECT_EQ(NumEditFormat::parse(" -100.0 dBc"), -100.0);
    // Reading stops at the slash and nothing is divided, so the result is 12 and not 2.4.
    EXPECT_EQ(NumEditFormat::parse("12/5"), 12.0);
    EXPECT_EQ(NumEditFormat::parse(".5"), 0.5);
    // Text without a number gives an empty optional rather than 0, which is itself a valid value.
    EXPECT_FALSE(NumEditFormat::parse("dBc").has_value());
    EXPECT_FALSE(NumEditFormat::parse("-").has_value());
    EXPECT_FALSE(NumEditFormat::parse("").has_value());
}

TEST(ControlsNumEdit, FormatShowsUnitTextAndFocusLeavesValueUntouched)
{
    QWidget form;
    CWNumEdit& ref = *new CWNumEdit(&form);
    QLineEdit& other = *new QLineEdit(&form);
    other.move(0, 60);
    ref.SetMinMax(-200, -40);
    ref.setFormatString(".0 \"dBc\"");
    ref.setValue(-100);
    EXPECT_EQ(ref.text().toStdString(), "-100.0 dBc");
    int runs = 0;
    ref.onValueChanged = [&](double, double, bool) { ++runs; };
    // A new format rewrites only the text. The value stays at -100, so no handler runs.
    ref.setFormatString(".0 \"dBm\"");
    EXPECT_EQ(ref.text().toStdString(), "-100.0 dBm");
    EXPECT_EQ(runs, 0);
    // Leaving the field without typing re-reads its own text: no change.
    showActive(form);
    // Focus is parked elsewhere before the counters are attached, so they count just the one round
    // trip below.
    other.setFocus();
    int gotFocus = 0, lostFocus = 0;
    ref.onGotFocus = [&] { ++gotFocus; };
    ref.onLostFocus = [&] { ++lostFocus; };
    ref.setFocus();
    other.setFocus();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(gotFocus, 1);
    EXPECT_EQ(lostFocus, 1);
}

TEST_F(NumEditFixture, TouchingAButtonTakesTheTypedValueFirst)
{
    // The operator types a frequency and then touches a button whose handler reads it.
    auto* button = new CWButton(&form);
    button->setGeometry(200, 0, 120, 56);
    showActive(form);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, "2000");
    // 0 lies outside the limits of 700 to 3000, so it can only mean that the press handler did not
    // run.
    double seenByPress = 0;
    button->onPress = [&] { seenByPress = edit.Value(); };
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 28));
    EXPECT_EQ(seenByPress, 2000);
    // The entry is taken once, by the touch, and not a second time later in the click.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 2000);
}
