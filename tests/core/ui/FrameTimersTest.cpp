// The main window's soft power-up ramp and PC-beep rate limiter.
#include "core/ui/FrameFixture.h"
#include "common/AwaitedRun.h"
#include "common/StandInRf.h"
#include "screens/PowerRamp.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

// Level frames (0x03) of one carrier as dBm x 10, in order.
static std::vector<int> levelsSent(const std::vector<std::vector<uint8_t>>& frames, int carrier)
{
    std::vector<int> out;
    for (const auto& f : frames)
        if (f.size() > 6 && f[4] == carrier)
            out.push_back((f[5] << 8) | f[6]);
    return out;
}

class PowerRampTest : public FrameFixture {
protected:
    // Starts the ramp as the RF sequence does, then runs `seconds` of it; after every second the
    // measurement loop's pass sends the levels when they changed.
    void ramp(float wanted1, float wanted2, short spuTime, int seconds)
    {
        G.Tx_Level = {wanted1, wanted2};
        G.Tx_Level_Set = {powerramp::kStartDbm, powerramp::kStartDbm};
        G.Spu_Time = spuTime;
        G.Spu_Count = 0;
        frame->Timer_spu->setEnabled(true);
        for (int s = 0; s < seconds; ++s) {
            clk::advance(1000);
            if (G.Level_Dirty == 1)
                testsupport::runThrough(sent::carrierLevels());
        }
    }
};

TEST_F(PowerRampTest, EqualLevelsRiseInFiveStepsAndStop)
{
    ramp(43.0f, 43.0f, 5, 10);
    const auto frames = framesOf(0x03);
    const std::vector<int> steps{246, 292, 338, 384, 430};
    EXPECT_EQ(levelsSent(frames, 1), steps);
    EXPECT_EQ(levelsSent(frames, 2), steps);
    EXPECT_FALSE(frame->Timer_spu->Enabled());
    EXPECT_EQ(G.Spu_Count, 0);
    EXPECT_EQ(G.Tx_Level_Set[0], 43.0f);
    EXPECT_EQ(G.Tx_Level_Set[1], 43.0f);
}

TEST_F(PowerRampTest, EachCarrierRisesToItsOwnLevel)
{
    ramp(43.0f, 40.0f, 5, 8);
    const auto frames = framesOf(0x03);
    EXPECT_EQ(levelsSent(frames, 1), (std::vector<int>{246, 292, 338, 384, 430}));
    EXPECT_EQ(levelsSent(frames, 2), (std::vector<int>{240, 280, 320, 360, 400}));
    EXPECT_EQ(G.Tx_Level_Set[1], 40.0f);
    EXPECT_EQ(unit.state().levelDbm[2], 40.0);
}

TEST_F(PowerRampTest, LastStepStopsTheIndicatorRestoresAlcAndTheReadouts)
{
    frmMainTop* field = forms::get<frmMainTop>();
    frmParameter* par = forms::frmParameter_();
    par->CWButton1->setValue(false);  // the ramp had switched ALC off
    G.Alc_Saved = 1;
    field->lbspu->setForeColor(Qt::black);
    // RF is on through the engine while the ramp runs (the indicator's blink stops without it).
    // (the switch alone: the measurement it would run has tests of its own)
    testsupport::rfSwitchAlone();
    field->Timer2->setEnabled(true);
    field->lbltimespu->show();
    for (int i : {0, 1, 4})
        field->Label2(i).setEnabled(false);
    field->lblimdbc(0).setEnabled(false);
    field->lblimdbm(0).setEnabled(false);

    ramp(43.0f, 43.0f, 3, 2);
    EXPECT_FALSE(par->CWButton1->Value());
    EXPECT_TRUE(field->Timer2->Enabled());
    clk::advance(1000);
    EXPECT_TRUE(par->CWButton1->Value());
    EXPECT_EQ(G.Alc_Dirty, 1);
    EXPECT_EQ(G.Level_Dirty, 1);
    EXPECT_EQ(field->lbspu->ForeColor(), QColor(192, 192, 192));
    EXPECT_FALSE(field->Timer2->Enabled());
    EXPECT_FALSE(field->lbltimespu->Visible());
    for (int i : {0, 1, 4})
        EXPECT_TRUE(field->Label2(i).Enabled()) << i;
    EXPECT_TRUE(field->lblimdbc(0).Enabled());
    EXPECT_TRUE(field->lblimdbm(0).Enabled());
}

TEST_F(PowerRampTest, EndsExactlyOnTheWantedLevels)
{
    // Steps that a 32-bit float cannot add up exactly still end on the wanted level.
    for (short n : {3, 7, 9, 11}) {
        SCOPED_TRACE(testing::Message() << n << " steps");
        std::array<float, 2> set{20.0f, 20.0f};
        const std::array<float, 2> wanted{43.3f, 27.1f};
        short count = 0;
        int ticks = 0;
        while (!powerramp::advance(set, wanted, n, count))
            ++ticks;
        EXPECT_EQ(ticks + 1, n);
        EXPECT_EQ(set, wanted) << n;
    }
}

TEST_F(PowerRampTest, AnalyzerScreenFreezesTheRampAndTheFieldScreenContinuesIt)
{
    G.Tx_Level = {43.0f, 43.0f};
    G.Tx_Level_Set = {20.0f, 20.0f};
    G.Spu_Time = 5;
    frame->Timer_spu->setEnabled(true);
    clk::advance(2000);
    EXPECT_EQ(G.Spu_Count, 2);
    G.Analyzer_On = 1;
    clk::advance(3000);
    EXPECT_EQ(G.Spu_Count, 2);
    EXPECT_FLOAT_EQ(G.Tx_Level_Set[0], 29.2f);
    G.Analyzer_On = 0;
    clk::advance(3000);
    EXPECT_EQ(G.Tx_Level_Set[0], 43.0f);
    EXPECT_FALSE(frame->Timer_spu->Enabled());
}

TEST_F(FrameFixture, AlarmBeepSoundsAtMostOnceEveryHalfSecond)
{
    int beeps = 0;
    hooks().beep = [&] { ++beeps; };
    frame->Alarm_Beep();
    clk::advance(200);
    frame->Alarm_Beep();
    EXPECT_EQ(beeps, 1);
    clk::advance(400);
    EXPECT_FALSE(frame->Timer_beep->Enabled());
    frame->Alarm_Beep();
    EXPECT_EQ(beeps, 2);
}
