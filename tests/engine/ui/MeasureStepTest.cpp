// The measurement step and the result display through the analyzer screen: decoding of the
// unit's replies into read-outs, records and log rows, the frame rules by count, the display
// clamp and carrier read-outs, the alarm beep, the level gate, the reverse and ALC reactions.
#include "engine/ui/RfFixture.h"
#include "common/AwaitedRun.h"
#include "engine/MeasureRun.h"
#include "screens/ui/AnalyzerMeasureFace.h"
#include "core/state/RunOwner.h"

#include <QColor>

// Drives single measurement steps, or the display calls Show_IM_Result and Show_Carrier_Levels
// directly, and checks what they leave in G, on the labels, in the log rows and in the frames
// sent. stepWith scripts the unit's reply on the port, arms the RF state without the switch's work
// and awaits one step, so a test sets the carrier levels its step depends on. The tests on ALC,
// the time axis and the single order use runFor instead, because they need a whole run. G, the
// port script and the labels carry over between steps of one test, so later checks build on
// earlier steps.
class MeasureStepTest : public RfFixture {
protected:
    // One measurement step of the analyzer screen's run.
    engine::Trap measureStep()
    {
        AnalyzerMeasureFace face(*analyzer);
        return testsupport::runThroughFor(engine::measureStep(face)).value();
    }

    // One step with the RF button on (a run in progress), the unit answering every measure
    // command with these carrier and IM words.
    void stepWith(int c1, int c2, std::vector<int> im, int reverse = 0, int alc = 0)
    {
        // The script stays on the port after this step. Words missing from im repeat its last one,
        // so im may be empty only when no order is measured.
        port.measureData = [=](int, int n) { return measureData(n, c1, c2, im, reverse, alc); };
        armButton();
        ASSERT_FALSE(measureStep().has_value());
    }
};

TEST_F(MeasureStepTest, ReplyDecodedIntoTheAnalyzerReadouts)
{
    G.Tx_Level_Set = {43, 43};
    G.Log_Rows = std::make_shared<engine::LogRows>();
    // Carrier words are hundredths of a dBm: 4500 is 45.0. An IM word counts tenths down from
    // 0xFFFF: 0xFBB3 is 64435 - 65535 = -1100, or -110.0 dBm. Less the carrier mean of 44.0 this
    // gives -154.0 dBc.
    stepWith(4500, 4300, {0xFBB3, 0xFBB3, 0xFBB3});
    EXPECT_FLOAT_EQ(G.Meas_Val[7], 45.0f);
    EXPECT_FLOAT_EQ(G.Meas_Val[9], 43.0f);
    EXPECT_FLOAT_EQ(G.Avg_Carrier_dBm, 44.0f);
    EXPECT_FLOAT_EQ(G.Meas_Val[12], -154.0f);
    EXPECT_EQ(analyzer->lblpower(1).Caption(), "45.0");
    EXPECT_EQ(analyzer->lblpower(2).Caption(), "43.0");
    // 2 x 2110 - 2170 = 2050; the next orders step down by the 60 MHz spacing to 1990 and 1930.
    // Order 9 would fall at 1870, below the receive band, so the fourth slot stays empty.
    EXPECT_EQ(analyzer->lblimfreq(0).Caption(), "IM 3 2050.0MHz");
    EXPECT_EQ(analyzer->lblimfreq(1).Caption(), "IM 5 1990.0MHz");
    EXPECT_EQ(analyzer->lblimfreq(2).Caption(), "IM 7 1930.0MHz");
    EXPECT_EQ(analyzer->lblimfreq(3).Caption(), "No Detect");
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-154.0");
    // The caption ends in a space, which belongs to the expected text.
    EXPECT_EQ(analyzer->lblimdbm(0).Caption(), "-110.0 ");
    EXPECT_EQ(analyzer->lblimdbc(3).Caption(), "");
    EXPECT_EQ(analyzer->lblimdbm(3).Caption(), "");
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].endsWith(",2110.0,2170.0,45.0,43.0,3,2050.0,-154.00,-110.0")) << rows[0].toStdString();
    EXPECT_TRUE(rows[2].endsWith(",7,1930.0,-154.00,-110.0"));
    // Slot_Max and Slot_Min count slots from 1, the labels from 0. After a single step both
    // extremes equal that step's level.
    EXPECT_FLOAT_EQ(G.Slot_Max[1], -154.0f);
    EXPECT_FLOAT_EQ(G.Slot_Min[1], -154.0f);

    // The unit in dBm: the level label shows dBm, the other label dBc; the log stays in dBc.
    G.Unit_dBm = 1;
    stepWith(4500, 4300, {0xFBB3});
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-110.0");
    EXPECT_EQ(analyzer->lblimdbm(0).Caption(), "-154.0 ");
    EXPECT_TRUE(logRows().last().endsWith(",-154.00,-110.0"));

    // An offset adds to the dBc level.
    G.Unit_dBm = 0;
    G.Level_Offset = 2.5f;
    stepWith(4500, 4300, {0xFBB3});
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-151.5");
}

TEST_F(MeasureStepTest, FrameRulesByCount)
{
    // len is the frame's length byte, 5 + 2 x index, and index is the number of frequencies sent,
    // which stops at 4: six orders still give 5 + 8 = 13.
    struct Case {
        const char* name;
        short count;
        int len, index;
        int shown;  // result slots with a level
    };
    const Case cases[] = {
        {"no order", 0, 5, 0, 0},
        {"two orders", 2, 9, 2, 2},
        {"four orders", 4, 13, 4, 4},
        {"six orders: four measured, none shown", 6, 13, 4, 0},
    };
    G.Tx_Level_Set = {43, 43};
    // Im_Freq holds the count at [0], the first order at [1] and each order's frequency at the
    // order's own number. Frequencies up to order 13 are filled in for every case, so the count
    // alone makes the difference.
    G.Im_Freq = {};
    G.Im_Freq[1] = 3;
    for (int o = 3; o <= 13; o += 2)
        G.Im_Freq[static_cast<std::size_t>(o)] = 2100.0f - 10.0f * o;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G.Im_Freq[0] = c.count;
        // A marker below each level the replies give: with a mean of 43 the four words decode to
        // -153, -163, -173 and -183 dBc, so a slot still at -200 got no result.
        G.Slot_Max.fill(-200);
        // The old text proves that the step itself empties a label without a result.
        for (int s = 0; s <= 3; ++s)
            analyzer->lblimdbc(s).setCaption("x");
        unit.clearLog();
        stepWith(4300, 4300, {0xFBB3, 0xFB4F, 0xFAEB, 0xFA87});
        const auto sent = framesOf(0x09);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].len, c.len);
        EXPECT_EQ(sent[0].index, c.index);
        EXPECT_EQ(static_cast<int>(sent[0].data.size()), 2 * c.index);
        if (c.index >= 1) {
            // Frequencies travel in tenths of a MHz, high byte first.
            EXPECT_EQ(sent[0].data[0] * 256 + sent[0].data[1], 20700);  // order 3 at 2070.0 MHz
        }
        for (int s = 0; s <= 3; ++s) {
            EXPECT_EQ(analyzer->lblimdbc(s).Caption().isEmpty(), s >= c.shown) << s;
            EXPECT_EQ(analyzer->lblimfreq(s).Caption() == "No Detect", s >= c.shown) << s;
        }
        // This follows the orders measured, not those shown: with six orders the four slots still
        // take their levels while the labels stay empty.
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(G.Slot_Max[static_cast<std::size_t>(s)] > -200.0f, s <= c.index) << s;
    }

    // Receive band 2 with no order: no command at all.
    G.Dual_Rx = 1;
    G.Screen_Mode = 0;
    G.Im_Freq[0] = 1;
    G.Im_Freq2 = {};
    unit.clearLog();
    stepWith(4300, 4300, {0xFBB3});
    EXPECT_EQ(framesOf(0x09).size(), 1u);
    EXPECT_TRUE(framesOf(0x11).empty());
    // With one: 0x11 after band 1, its result in slot 4.
    G.Im_Freq2[0] = 1;
    G.Im_Freq2[1] = 3;
    G.Im_Freq2[3] = 800.0f;
    unit.clearLog();
    // The script ignores the command byte, so both bands get the same words: -110.0 - 43.0 =
    // -153.0 dBc.
    stepWith(4300, 4300, {0xFBB3});
    ASSERT_EQ(framesOf(0x11).size(), 1u);
    EXPECT_EQ(analyzer->lblimfreq(4).Caption(), "IM 3 800.0MHz");
    EXPECT_EQ(analyzer->lblimdbc(4).Caption(), "-153.0");
    ASSERT_TRUE(G.Log_Rows2);
    EXPECT_EQ(G.Log_Rows2->size(), 1);
}

TEST_F(MeasureStepTest, ShortWrongOrLateRepliesShowNothing)
{
    G.Tx_Level_Set = {43, 43};
    G.Log_Rows = std::make_shared<engine::LogRows>();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"too short", [&] { port.measureData = [](int, int) { return std::vector<uint8_t>{1, 0x10}; }; }},
        {"another command",
         [&] {
             port.replyCommand = 0x0B;
             port.measureData = [](int, int n) { return measureData(n, 4500, 4300, {0xFBB3}); };
         }},
        {"late",
         [&] {
             // This undoes the previous case's script, since the cases share one port. With
             // measureData null the simulated unit answers itself, and the injected fault can
             // delay that answer.
             port.replyCommand = -1;
             port.measureData = nullptr;
             unit.injectFault({SimFault::Kind::Delay, 1, 0x09, 3000});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.responder.seen.clear();
        analyzer->lblimdbc(0).setCaption("x");
        c.arrange();
        armButton();
        EXPECT_FALSE(measureStep().has_value());
        EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "x");
        EXPECT_EQ(G.Log_Rows->size(), 0);
        // A failed exchange may leave these set; they go back to the state of a working link so
        // that the next case is judged alone.
        G.Comm_Fail = 0;
        G.Comm_Err_Shown = 0;
        G.Reply_Ok = 1;
    }
}

TEST_F(MeasureStepTest, DisplayClampAndCarrierReadouts)
{
    G.Tx_Level_Set = {43, 43};
    G.Log_Rows = std::make_shared<engine::LogRows>();
    G.Hist_State = HistState::Started;
    armButton();
    ASSERT_FALSE(analyzer->Show_IM_Result(1, 0, 3, 2050.0f, -60.0f).has_value());
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-60.0");
    // -60.0 is still shown as it is, but -59.9 above it and -200.1 below the range both become
    // -198.0, on the label, in the history and in the log.
    ASSERT_FALSE(analyzer->Show_IM_Result(1, 0, 3, 2050.0f, -59.9f).has_value());
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-198.0");
    // 2050.25 also checks that a second decimal of the frequency is kept, while 2050.0 is written
    // with one.
    ASSERT_FALSE(analyzer->Show_IM_Result(1, 0, 3, 2050.25f, -200.1f).has_value());
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "-198.0");
    EXPECT_EQ(history, (QStringList{"3 2050.0 -60", "3 2050.0 -198", "3 2050.25 -198"}));
    EXPECT_EQ(G.Hist_State, HistState::Records);
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].contains(",3,2050.0,-198.00,"));
    EXPECT_TRUE(rows[2].contains(",3,2050.25,-198.00,"));

    struct Carrier {
        float set, measured;
        const char* shown;
    };
    // The rows sit on the edges: 8.0 and 50.0 are still shown, 7.9 and 50.1 are not. A set level
    // of 15.0 reads "OFF" whatever was measured, and 15.1 counts as on.
    const Carrier carriers[] = {{43, 7.9f, "over"}, {43, 8.0f, "8.0"},   {43, 50.0f, "50.0"},
                                {43, 50.1f, "over"}, {15.0f, 43, "OFF"}, {15.1f, 43, "43.0"}};
    for (const Carrier& c : carriers) {
        G.Tx_Level_Set = {c.set, c.set};
        G.Meas_Val[7] = c.measured;
        G.Meas_Val[9] = c.measured;
        analyzer->Show_Carrier_Levels(1);
        EXPECT_EQ(analyzer->lblpower(1).Caption(), c.shown) << c.measured;
        EXPECT_EQ(analyzer->lblpower(2).Caption(), c.shown) << c.measured;
    }
    // Level labels showing "OFF" and "over" go into the log row as they are.
    G.Tx_Level_Set = {15.0f, 43.0f};
    G.Meas_Val[9] = 50.1f;
    analyzer->Show_Carrier_Levels(1);
    ASSERT_FALSE(analyzer->Show_IM_Result(1, 0, 3, 2050.0f, -120.0f).has_value());
    EXPECT_TRUE(logRows().last().contains(",2110.0,2170.0,OFF,over,3,2050.0,-120.00,"))
        << logRows().last().toStdString();
}

TEST_F(MeasureStepTest, FieldScreenReadoutsAndExtremes)
{
    useField();
    G.Tx_Level_Set = {43, 43};
    G.Top_Unit_dBm = 0;
    // The extremes start at the opposite ends, maximum at -200 and minimum at -60, so the first
    // level replaces both.
    G.Top_Max_dBc = G.Bar_Start;
    G.Top_Min_dBc = G.Bar_Stop;
    G.Bar_Ref = -160;
    stepWith(4500, 4300, {0xFBB3});
    VbLabel& big = field->lblimdbc(0);
    EXPECT_EQ(big.Caption(), "-154.0");
    EXPECT_EQ(big.ForeColor(), QColor(255, 0, 0)) << "above the bar's reference";
    EXPECT_EQ(field->lblimfreq(2).Caption(), "3:");
    EXPECT_EQ(field->lblimfreq(0).Caption(), "2050.0");
    EXPECT_EQ(field->lblpower(1).Caption(), "45.0");
    EXPECT_EQ(analyzer->lblpower(1).Caption(), "OFF") << "the analyzer's label is left alone";
    // 46 is the distance of -154 from the bar's start at -200, and 140 the bar's span.
    EXPECT_EQ(fieldExtreme(0), (std::pair<QString, int>{"-154.0", 3953}));  // 260 + 46 x 11240 / 140
    EXPECT_EQ(fieldExtreme(1), (std::pair<QString, int>{"-154.0", 3953}));
    EXPECT_EQ(field->txt_Delta->Text(), "0.0");
    EXPECT_DOUBLE_EQ(fieldPointer(1), -154.0);
    EXPECT_DOUBLE_EQ(fieldPointer(4), -154.0);

    G.Bar_Ref = -100;
    stepWith(4500, 4300, {0xFDA7});  // -60.0 dBm: -104.0 dBc
    EXPECT_EQ(big.ForeColor(), QColor(47, 47, 151));
    EXPECT_EQ(field->txt_max->Text(), "-104.0");
    // The maximum rose to -104.0 while the minimum stayed at -154.0 from the step before.
    EXPECT_EQ(field->txt_Delta->Text(), "50.0");
    stepWith(4500, 4300, {0xFFFF});  // 0.0 dBm: clamped
    EXPECT_EQ(big.Caption(), "-198.0");
    // The clamped level counts as a minimum. 260 + 2 x 11240 / 140 is 420.6, so the position is
    // rounded, not cut.
    EXPECT_EQ(fieldExtreme(1), (std::pair<QString, int>{"-198.0", 421}));

    // The extremes in dBm against the slide's scale.
    G.Top_Unit_dBm = 1;
    // The same bounds shifted by the 43 dBm carriers, again seeded at opposite ends; -110 then
    // lies 47 above -157.
    G.Top_Max_dBm = 43 - 200;
    G.Top_Min_dBm = 43 - 60;
    field->txt_slide_unit->setText("dBm");
    field->CWSlide1->SetMinMax(-157, -17);
    field->txt_max->setText(QString());
    stepWith(4300, 4300, {0xFBB3});
    EXPECT_EQ(fieldExtreme(0), (std::pair<QString, int>{"-110.0", 260 + 47 * 11240 / 140}));
    EXPECT_DOUBLE_EQ(fieldPointer(1), -110.0);

    // No result: the read-out shows the empty level.
    G.Im_Freq[0] = 0;
    // The empty word list is allowed here because the command asks for no frequency.
    stepWith(4300, 4300, {});
    EXPECT_EQ(big.Caption(), "_ _ _._");
}

TEST_F(MeasureStepTest, AlarmBeepOnlyForTheFirstOrderAboveTheThresholdAndAtMostEvery500ms)
{
    G.Cmd_Unsupported = 1;
    G.Sound_Set = 0;
    analyzer->CWeditref->setValue(-100);
    armButton();
    auto show = [&](int slot, float level) {
        ASSERT_FALSE(analyzer->Show_IM_Result(1, slot, 3, 2050.0f, level).has_value());
    };
    show(0, -100.0f);
    EXPECT_EQ(beeps, 0) << "at the threshold";
    // Each call passes order 3, so it is the slot that decides which result counts as the first
    // order.
    show(1, -90.0f);
    EXPECT_EQ(beeps, 0) << "not the first order";
    show(0, -90.0f);
    EXPECT_EQ(beeps, 1);
    clk::advance(300);
    show(0, -90.0f);
    EXPECT_EQ(beeps, 1) << "within 500 ms";
    // 600 ms after the last beep. The silent call at 300 ms did not restart the wait, or this one
    // would be silent too.
    clk::advance(300);
    show(0, -90.0f);
    EXPECT_EQ(beeps, 2);
    G.Cmd_Unsupported = 0;
    // Moves past the 500 ms limit, so the silence can come only from Cmd_Unsupported.
    clk::advance(600);
    show(0, -90.0f);
    EXPECT_EQ(beeps, 2) << "the unit gives the alarm itself";
}

TEST_F(MeasureStepTest, LevelGateDecodesNothing)
{
    // One carrier at 15.0 is enough to close the gate. The 1.0 is a marker that decoding this
    // reply would overwrite with -154.0.
    G.Tx_Level_Set = {15.0f, 43};
    G.Meas_Val[12] = 1.0f;
    analyzer->lblimdbc(0).setCaption("x");
    stepWith(4500, 4300, {0xFBB3});
    EXPECT_FLOAT_EQ(G.Meas_Val[12], 1.0f);
    EXPECT_EQ(analyzer->lblimdbc(0).Caption(), "");
    EXPECT_EQ(analyzer->lblimfreq(0).Caption(), "No Detect");
    G.Tx_Level_Set = {15.1f, 15.1f};
    stepWith(4500, 4300, {0xFBB3});
    EXPECT_FLOAT_EQ(G.Meas_Val[12], -154.0f);
}

TEST_F(MeasureStepTest, ReverseReportAfterATripDecodesNothing)
{
    G.Tx_Level_Set = {43, 43};
    G.Reverse_Tripped = 1;
    G.Meas_Val[12] = 1.0f;
    // The trip flag is used up by this step: it is cleared, the reply is not decoded and the timer
    // starts. The next step gets the same report with the flag at 0 and decodes again.
    stepWith(4500, 4300, {0xFBB3}, 1);
    EXPECT_EQ(G.Reverse_Tripped, 0);
    EXPECT_FLOAT_EQ(G.Meas_Val[12], 1.0f);
    EXPECT_TRUE(frame->Timer_Reverse->Enabled());
    stepWith(4500, 4300, {0xFBB3}, 1);
    EXPECT_FLOAT_EQ(G.Meas_Val[12], -154.0f) << "later steps decode while the timers count";
    stepWith(4500, 4300, {0xFBB3}, 0);
    EXPECT_FALSE(frame->Timer_Reverse->Enabled());
}

TEST_F(MeasureStepTest, AlcErrorInRemoteModeSwitchesRfOffWithoutAsking)
{
    G.Remote_Mode = 1;  // the client's RF ON and OFF
    port.measureData = [](int, int n) { return measureData(n, 4300, 4300, {0xFBB3}, 0, 1); };
    runFor(4000);
    // runEnded is set by runFor's own stop timer, so false means that the run was over before the
    // 4000 ms.
    EXPECT_FALSE(runEnded) << "the ALC report ended the run";
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    EXPECT_EQ(G.Remote_Msg, "ERROR! ALC Not Available!");
    EXPECT_TRUE(box.responder.seen.isEmpty()) << "no remote-exit question";
    EXPECT_EQ(frames().back().command, 0x05);
}

TEST_F(MeasureStepTest, TimeAxisInTimeMode)
{
    useAnalyzer(1);
    std::vector<double> positions;
    PTimer sample;
    sample.setInterval(100);
    sample.onTimer = [&] { positions.push_back(G.Time_Pos); };
    sample.setEnabled(true);
    runFor(2200);
    sample.setEnabled(false);
    // One sample every 100 ms over 2200 ms gives about 22; the bound leaves some room.
    ASSERT_GE(positions.size(), 20u);
    EXPECT_DOUBLE_EQ(positions.front(), 0.0) << "before the first step";
    EXPECT_GT(positions.back(), 0.3f);
    EXPECT_LT(positions.back(), 0.6f);
    EXPECT_DOUBLE_EQ(G.Time_Pos, 0.0) << "RF off sets it to 0";
}

TEST_F(MeasureStepTest, SingleOrderChosenInTheList)
{
    analyzer->Cmbim->AddItem("IM 5");
    // Entry 0 is the "ALL" that useAnalyzer put in, so the added order is entry 1.
    analyzer->Cmbim->setListIndex(1);
    runFor(2500);
    const auto measures = framesOf(0x09);
    ASSERT_FALSE(measures.empty());
    for (const SentFrame& f : measures) {
        SCOPED_TRACE(testing::Message() << "measure frame " << (&f - measures.data()));
        EXPECT_EQ(f.index, 1);
        // 3 x 2110 - 2 x 2170 = 1990.0 MHz, in tenths. The loop includes the run's first measure
        // frame, so the choice must hold from the start.
        EXPECT_EQ(f.data[0] * 256 + f.data[1], 19900);
    }
    // A single order is shown in the first slot, whereas with "ALL" IM 5 stands in the second.
    EXPECT_EQ(analyzer->lblimfreq(0).Caption(), "IM 5 1990.0MHz");
}
