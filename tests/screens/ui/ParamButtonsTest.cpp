// The up/down buttons' hold repeat on the virtual clock: one step at the press, nothing for 2 s,
// then a hold step every 0.1 s (plus the handling) until the release.
#include "ParamFixture.h"

namespace {

class ParamButtonsTest : public ParamFixture {};

TEST_F(ParamButtonsTest, HoldRepeatsAfterTwoSecondsEveryTenthUntilTheRelease)
{
    usePlan(0, 2110.0, 2170.0);
    par->ChkEqu->setValue(0);
    par->CWeditpower(1).setValue(10.0);
    showEditor();

    struct Step {
        qint64 ms;
        double value;
    };
    std::vector<Step> steps;
    const qint64 t0 = clk::elapsedMs();
    QObject::connect(&par->CWeditpower(1), &CWNumEdit::ValueChanged, par,
                     [&](double v) { steps.push_back({clk::elapsedMs() - t0, v}); });
    CWButton* up = &par->CWBtn_power_Inc(1);
    PTimer release;
    release.setInterval(2550);
    release.onTimer = [&] {
        release.setEnabled(false);
        QTest::mouseRelease(up, Qt::LeftButton);
    };
    release.setEnabled(true);

    QTest::mousePress(up, Qt::LeftButton);  // returns once released
    const qint64 released = clk::elapsedMs() - t0;
    clk::advance(1000);

    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0].ms, 0);
    EXPECT_EQ(steps[0].value, 10.25);
    EXPECT_GT(steps[1].ms, 2000);
    EXPECT_LE(steps[1].ms, 2020);
    for (std::size_t k = 1; k < steps.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        EXPECT_EQ(steps[k].value, 10.25 + 5.0 * double(k));
        if (k > 1) {
            EXPECT_GE(steps[k].ms - steps[k - 1].ms, 100);
            EXPECT_LE(steps[k].ms - steps[k - 1].ms, 110);
        }
        EXPECT_LT(steps[k].ms, 2550);
    }
    EXPECT_EQ(steps.size(), 7u);  // the press and the hold steps of 2.01 .. 2.52 s
    EXPECT_LT(released, 2550 + 110);  // noticed after the wait that follows the last step
    EXPECT_EQ(par->Search.Btn_Released, 1);
}

} // namespace
