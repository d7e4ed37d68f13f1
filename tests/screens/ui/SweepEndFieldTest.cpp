// The sweep dialog's end fields on the operator's road: a carrier-1 end typed beyond what the
// band holds for the reference order is set back, and the single sweep that follows measures
// inside the receive band only and ends without an error.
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
    click(analyzer->CWbtngen);  // RF: the single sweep runs inside the press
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
