// The sweep dialog's end fields on the operator's road: an end typed beyond what the band holds
// for the reference order, or behind its start, is set back, and the sweep that follows measures
// inside the receive band only and ends without an error: at its single sweep's end, at RF off,
// and at a close of the main window.
#include "common/AwaitedRun.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/AnalyzerRunFixture.h"
#include "screens/ui/frmswppara.h"

namespace {

class SweepEndField : public AnalyzerRunFixture {
protected:
    // Types `text` into a field as the operator does: a touch, everything selected, the digits,
    // Enter.
    static void type(QWidget* w, const QString& text)
    {
        click(w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }
    // The same, left with Tab to the next field.
    static void typeTab(QWidget* w, const QString& text)
    {
        click(w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Tab);
    }

    // Sweep mode, SWEEP SET, carrier-1 start 2130 (IM 5 first in band: the dialog computes the
    // ends 2133 and 2165), then each carrier's end typed behind its start: both are set back.
    void typeEndsBehindTheStarts()
    {
        click(&analyzer->CWbtnmode(2));
        click(analyzer->CWbtnswppara);
        swp = forms::frmswppara_();
        ASSERT_TRUE(swp->isVisible());
        // Tab moves the focus inside the active window only.
        swp->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(swp->window()));
        typeTab(&swp->CWeditswpfreq(1), "2130");
        ASSERT_EQ(swp->CWeditswpfreq(1).Value(), 2130.0);
        ASSERT_EQ(swp->CmbSWPIM->Text(), "IM  5");
        ASSERT_EQ(swp->CWeditswpfreq(0).Value(), 2133.0);
        ASSERT_EQ(swp->CWeditswpfreq(2).Value(), 2170.0);
        ASSERT_EQ(swp->CWeditswpfreq(3).Value(), 2165.0);

        typeTab(&swp->CWeditswpfreq(0), "2120");
        EXPECT_EQ(swp->CWeditswpfreq(0).Value(), 2133.0) << "carrier 1's end below its start is set back";
        EXPECT_EQ(swp->CWeditswpfreq(0).text(), "2133");
        typeTab(&swp->CWeditswpfreq(3), "2172");
        EXPECT_EQ(swp->CWeditswpfreq(3).Value(), 2165.0) << "carrier 2's end above its start is set back";
        EXPECT_EQ(swp->CWeditswpfreq(3).text(), "2165");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        click(swp->CWbtnclose);
        ASSERT_FALSE(swp->isVisible());
    }

    // Presses RF as a finger does, lifted 50 ms later while the run goes on;
    // returns when the run is over. A run still going after `guardMs` of program time fails the
    // test and is ended as only a test can end it (its RF button is greyed then).
    void runUntilOver(qint64 guardMs = 120000)
    {
        CWButton* rf = analyzer->CWbtngen;
        PTimer guard;
        guard.setInterval(static_cast<int>(guardMs));
        guard.onTimer = [&] {
            guard.setEnabled(false);
            ADD_FAILURE() << "the sweep did not end";
            rf->setValue(false);
            G.Sweep_Stop_Req = 1;
            G.Sweep_Done = 1;
        };
        PTimer lift;
        lift.setInterval(50);
        lift.onTimer = [&] {
            lift.setEnabled(false);
            QTest::mouseRelease(rf, Qt::LeftButton, {}, rf->rect().center());
        };
        guard.setEnabled(true);
        lift.setEnabled(true);
        QTest::mousePress(rf, Qt::LeftButton, {}, rf->rect().center());
        testsupport::untilRfRunEnds();
        guard.setEnabled(false);
        if (lift.Enabled()) {
            lift.setEnabled(false);
            QTest::mouseRelease(rf, Qt::LeftButton, {}, rf->rect().center());
        }
    }

    // The amplifiers (1, 2) switched off by frames (0x02, data 0) among the unit's log entries
    // from `from` on.
    std::vector<int> hpasOffSince(std::size_t from) const
    {
        std::vector<int> off;
        const auto& log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].bytes.size() > 7 && log[i].bytes[3] == 0x02 && log[i].bytes[5] == 0)
                off.push_back(log[i].bytes[4]);
        return off;
    }
    // Both amplifiers were switched off by frames and are off at the unit.
    void expectHpasOff() const
    {
        const std::vector<int> off = hpasOffSince(0);
        EXPECT_NE(std::find(off.begin(), off.end(), 1), off.end()) << "HPA 1 off frame";
        EXPECT_NE(std::find(off.begin(), off.end(), 2), off.end()) << "HPA 2 off frame";
        EXPECT_FALSE(unit.state().hpaOn[1]);
        EXPECT_FALSE(unit.state().hpaOn[2]);
    }

    // The IM frequencies (MHz) of the measure commands the unit received, and the carrier-1
    // frequencies it was set to.
    void sentFrequencies(std::vector<int>& im, std::vector<int>& carrier1) const
    {
        for (const auto& r : unit.log()) {
            if (r.bytes.size() < 8)
                continue;
            const int word = (r.bytes[5] << 8 | r.bytes[6]) / 10;
            if (r.bytes[3] == 0x09 || r.bytes[3] == 0x11)
                im.push_back(word);
            else if (r.bytes[3] == 0x01 && r.bytes[4] == 1)
                carrier1.push_back(word);
        }
    }

    frmswppara* swp = nullptr;
};

} // namespace

// WCDMA, carriers 2110 and 2170 MHz: IM 3 (2 x F1 - F2) stays in the receive band up to
// F1 2115 MHz (2060 MHz); 2300 typed as the carrier-1 end would put it at 2062 MHz and beyond.
TEST_F(SweepEndField, AnEndBeyondTheBandIsSetBackAndTheSingleSweepEndsInBand)
{
    startAnalyzer(plans()[0], QTime(10, 0, 0));
    click(&analyzer->CWbtnmode(2));  // sweep
    ASSERT_TRUE(analyzer->CWbtnmode(2).Value());
    click(analyzer->CWbtnswppara);  // SWEEP SET
    frmswppara* swp = forms::frmswppara_();
    ASSERT_TRUE(swp->isVisible());
    ASSERT_EQ(swp->CmbSWPIM->Text(), "IM  3");
    const double f1End = swp->CWeditswpfreq(0).Value();
    ASSERT_EQ(f1End, 2115.0);
    const double f2End = swp->CWeditswpfreq(3).Value();

    type(&swp->CWeditswpfreq(0), "2300");
    EXPECT_EQ(swp->CWeditswpfreq(0).Value(), f1End) << "the end beyond the band is set back";
    EXPECT_EQ(swp->CWeditswpfreq(0).text(), "2115");
    type(&swp->CWeditswpfreq(3), "2000");
    EXPECT_EQ(swp->CWeditswpfreq(3).Value(), f2End) << "the carrier-2 end likewise";
    // An end inside the range is taken.
    type(&swp->CWeditswpfreq(0), "2113");
    EXPECT_EQ(swp->CWeditswpfreq(0).Value(), 2113.0);
    type(&swp->CWeditswpfreq(0), "2115");
    click(swp->CWbtnclose);
    ASSERT_FALSE(swp->isVisible());

    click(analyzer->CWbtnswpsingle);
    ASSERT_TRUE(analyzer->CWbtnswpsingle->Value());
    unit.clearLog();
    box.responder.seen.clear();
    PTimer guard;
    guard.setInterval(60000);
    guard.onTimer = [&] {
        guard.setEnabled(false);
        ADD_FAILURE() << "the single sweep did not end";
        click(analyzer->CWbtngen);
    };
    guard.setEnabled(true);
    click(analyzer->CWbtngen);  // RF: the single sweep runs until it ends
    testsupport::untilRfRunEnds();
    guard.setEnabled(false);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    EXPECT_FALSE(analyzer->CWbtngen->Value());
    std::vector<int> im, carrier1;
    sentFrequencies(im, carrier1);
    ASSERT_FALSE(im.empty());
    for (int e : im) {
        EXPECT_GE(e, G.Rx_Start);
        EXPECT_LE(e, G.Rx_Stop);
    }
    ASSERT_FALSE(carrier1.empty());
    EXPECT_EQ(*std::max_element(carrier1.begin(), carrier1.end()), 2115);
    // Both legs were swept: carrier 1 up to its end, carrier 2 down to its end.
    EXPECT_EQ(analyzer->CWGraph3->Plots(1).PointCount(), 6);
    EXPECT_EQ(analyzer->CWGraph3->Plots(2).PointCount(), int(2170 - f2End + 1));
}

// The ends typed behind their starts are set back; the single sweep runs carrier 1 from 2130 up to
// 2133 and carrier 2 from 2170 down to 2165, then switches RF off with the amplifiers and leaves
// the RF buttons and Quit usable: a second single sweep runs and ends the same way.
TEST_F(SweepEndField, EndsTypedBehindTheirStartsAreSetBackAndTheSingleSweepEnds)
{
    startAnalyzer(plans()[0], QTime(10, 0, 0));
    typeEndsBehindTheStarts();
    click(analyzer->CWbtnswpsingle);
    ASSERT_TRUE(analyzer->CWbtnswpsingle->Value());

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(testing::Message() << "single sweep " << run);
        unit.clearLog();
        box.responder.seen.clear();
        runUntilOver();

        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        EXPECT_EQ(G.Rf_On, 0);
        expectHpasOff();
        EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        EXPECT_TRUE(field()->CWbtnRF->isEnabled());
        EXPECT_TRUE(analyzer->CWbtnswppara->isEnabled());
        EXPECT_TRUE(frame()->mnuquit->isEnabled());
        std::vector<int> im, carrier1;
        sentFrequencies(im, carrier1);
        ASSERT_FALSE(carrier1.empty());
        EXPECT_EQ(*std::min_element(carrier1.begin(), carrier1.end()), 2130);
        EXPECT_EQ(*std::max_element(carrier1.begin(), carrier1.end()), 2133);
        EXPECT_EQ(analyzer->CWGraph3->Plots(1).PointCount(), 4);
        EXPECT_EQ(analyzer->CWGraph3->Plots(2).PointCount(), 6);
    }
}

// A continuous sweep with those ends: RF off (the operator's RF button) is served at the end of
// the cycle. A close of the main window ends the sweep at the point in flight, not at the end of
// its cycle, waits for the run's off frames, then sends both HPA-off pairs of its own and ends
// the program: no measurement frame follows them.
TEST_F(SweepEndField, RfOffAndACloseEndTheContinuousSweepWithEndsTypedBehindTheirStarts)
{
    startAnalyzer(plans()[0], QTime(10, 0, 0));
    typeEndsBehindTheStarts();
    ASSERT_FALSE(analyzer->CWbtnswpsingle->Value());

    struct Case {
        const char* what;
        bool close;
    };
    for (const Case c : {Case{"RF off", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.what);
        unit.clearLog();
        box.responder.seen.clear();
        std::vector<int> closeHpaOff;
        std::size_t closeFrom = 0;
        PTimer stop;
        // Two and a half cycles of ten points at 100 ms; the close in the middle of a cycle.
        stop.setInterval(c.close ? 4300 : 5000);
        stop.onTimer = [&] {
            stop.setEnabled(false);
            if (!c.close) {
                click(analyzer->CWbtngen);
                return;
            }
            closeFrom = unit.log().size();
            frame()->close();
        };
        stop.setEnabled(true);
        runUntilOver();
        stop.setEnabled(false);
        if (c.close) {
            ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
            closeHpaOff = hpasOffSince(closeFrom);
        }

        EXPECT_FALSE(analyzer->CWbtngen->Value());
        expectHpasOff();
        std::vector<int> im, carrier1;
        sentFrequencies(im, carrier1);
        ASSERT_FALSE(im.empty());
        EXPECT_EQ(*std::max_element(carrier1.begin(), carrier1.end()), 2133);
        if (c.close) {
            EXPECT_EQ(exitCodes, std::vector<int>{0});
            int measures = 0;
            for (std::size_t i = closeFrom; i < unit.log().size(); ++i)
                if (unit.log()[i].bytes.size() > 3 && unit.log()[i].bytes[3] == 0x09)
                    ++measures;
            EXPECT_LE(measures, 1) << "the sweep went on measuring after the close";
            // The sweep's own off sequence after the point in flight, then the close's own pairs.
            EXPECT_EQ(closeHpaOff, (std::vector<int>{1, 2, 1, 2})) << "the run's and the close's HPA-off frames";
            bool hpaOff = false;
            for (const auto& r : unit.log()) {
                if (r.bytes.size() > 7 && r.bytes[3] == 0x02 && r.bytes[5] == 0)
                    hpaOff = true;
                EXPECT_FALSE(hpaOff && r.bytes.size() > 3 && r.bytes[3] == 0x09) << "a measurement after an HPA-off frame";
            }
        } else {
            // The run ended with its cycle's last point (carriers 2130 and 2165, IM 5 at 2060 MHz),
            // then the closing step put the carriers back at their starts (IM 5 at 2050 MHz).
            ASSERT_GE(im.size(), 2u);
            EXPECT_EQ(im[im.size() - 2], 3 * 2130 - 2 * 2165);
            EXPECT_EQ(im.back(), 3 * 2130 - 2 * 2170);
            EXPECT_TRUE(exitCodes.empty());
            EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
            EXPECT_TRUE(analyzer->CWbtngen->isEnabled());
        }
    }
}
