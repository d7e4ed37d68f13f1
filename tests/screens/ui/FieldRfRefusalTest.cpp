// The main field screen's RF button refused, with the measurement engine behind it: a stored
// carrier beyond the band is shown as stored and refused by the button's own check, and every
// refusal of a start leaves the screen showing RF off.
#include "FieldFixture.h"
#include "common/AwaitedRun.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class FieldRfRefusal : public FieldFixture {
protected:
    bool startProgram() const override { return false; }

    // The program started with a carrier and its site selected; the engine is the real one.
    void start(const char* f1, const char* f2)
    {
        select(f1, " 43", f2, " 43", " 2050.0");
        frmMDI::Start();
        settle(2);
        quiet();
    }

    // A press of the RF button, then program time until the run it started has ended: a start
    // that is not refused runs the measurement until a second press a moment later ends it.
    void pressRf()
    {
        QPointer<frmMainTop> f = field();
        QTimer::singleShot(1000, f, [f] {
            if (f && run::owner().fieldRfOn())
                QTest::mouseClick(f->CWbtnRF, Qt::LeftButton);
        });
        QTest::mouseClick(f->CWbtnRF, Qt::LeftButton);
        // The press returns once the start is under way; a refused one ends with its off pass,
        // then its message.
        testsupport::untilRfRunEnds();
    }

    // What on the screen looks as if RF were on, by name: empty when it all shows RF off.
    std::string rfOnLook() const
    {
        frmMainTop* f = field();
        QStringList on;
        auto check = [&on](bool looksOn, const char* what) {
            if (looksOn)
                on << what;
        };
        check(run::owner().fieldRfOn(), "RF state");
        check(f->Image1->isVisibleTo(f), "lamp");
        check(f->lblRFOn->isVisibleTo(f) || f->Timer_RFOut->Enabled(), "RF ON blink");
        check(f->lbl_Time_field->isVisibleTo(f) || f->Timer_rf_field->Enabled(), "RF clock");
        check(!f->CWbtnRF->isEnabled(), "RF button held");
        check(f->CWbtnselect(7).isEnabled() || f->CWbtnselect(7).Value(), "REC");
        for (int i = 0; i <= 6; ++i)
            check(!f->CWbtnselect(i).isEnabled(), "navigation held");
        check(G.Rf_On != 0, "carriers");
        on.removeDuplicates();
        return on.join(", ").toStdString();
    }

    bool carriersSwitchedOn() const
    {
        for (const auto& c : commands())
            if (c.first == 0x02 && c.second == 1)  // an HPA on
                return true;
        return false;
    }
};

// F1 2100 or F2 2180 on WCDMA (carriers 2110 to 2170): the editor keeps its clamp, the read-out
// shows the record, and the RF button refuses.
TEST_F(FieldRfRefusal, StoredCarrierBeyondTheBandIsShownAndRefused)
{
    struct Case {
        const char *f1, *f2;
        int carrier;
        const char* shown;
        double held;
    };
    const Case cases[] = {{" 2100.0", " 2140.0", 1, "2100.0", 2110.0},
                          {" 2120.0", " 2180.0", 2, "2180.0", 2170.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        start(c.f1, c.f2);
        EXPECT_EQ(field()->lblfreq(c.carrier).Caption().toStdString(), c.shown);
        EXPECT_EQ(forms::get<frmMain>()->lblfreq(c.carrier).Caption().toStdString(), c.shown);
        EXPECT_EQ(forms::frmParameter_()->CWeditfreq(c.carrier).Value(), c.held);

        pressRf();
        ASSERT_EQ(box.responder.seen.size(), 1);
        EXPECT_EQ(box.responder.seen[0].text, "Out of range the frequency band.");
        EXPECT_EQ(box.responder.seen[0].style, 16);
        EXPECT_EQ(box.responder.seen[0].title, "Frequency ERROR");
        EXPECT_EQ(rfOnLook(), "");
        EXPECT_FALSE(carriersSwitchedOn());
    }
}

// Each refusal of a start by the engine's checks: the screen shows RF off while the message
// waits for the operator, after it and a second later; no carrier went on.
TEST_F(FieldRfRefusal, RefusedStartLeavesTheScreenShowingRfOff)
{
    struct Case {
        const char* why;
        std::function<void()> cause;
        const char* message;
    };
    const Case cases[] = {
        {"sweep range", [] {
             G.Cfg_Applying = 1;
             forms::frmswppara_()->CWeditswpfreq(1).setValue(2170);
             forms::frmswppara_()->CWeditswpfreq(2).setValue(2110);
             G.Cfg_Applying = 0;
         }, "Out of range the frequency band."},
        {"band", [] { G.Unit_Band = "GSM"; }, "Input is WCDMA and not matched! Current bandwidth of KTRN Rudodiru is set GSM"},
        {"link", [] { G.Reply_Ok = 0; }, "RS-232C communication error\r\nResponse timeout ("},
        {"same carriers", [] {
             G.Cfg_Applying = 1;
             forms::frmParameter_()->CWeditfreq(1).setValue(2170);
             G.Cfg_Applying = 0;
         }, "CHECK! Set Frequencies, Carrier1 and Carrier2!"},
        {"no IM order", [] {
             G.Cfg_Applying = 1;
             forms::frmParameter_()->CWeditfreq(1).setValue(2169);
             G.Cfg_Applying = 0;
         }, "IM order out of range the frequency band."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        start(" 2110.0", " 2170.0");
        c.cause();
        std::string whileAsked = "not asked";
        box.responder.during = [&](const dialogs::Request&) { whileAsked = rfOnLook(); };
        pressRf();
        ASSERT_EQ(box.responder.seen.size(), 1);
        EXPECT_TRUE(box.responder.seen[0].text.startsWith(c.message)) << messages().join("|").toStdString();
        EXPECT_EQ(whileAsked, "");  // the message waits with the screen showing RF off
        EXPECT_EQ(rfOnLook(), "");
        settle(2);
        EXPECT_EQ(rfOnLook(), "");
        EXPECT_FALSE(carriersSwitchedOn());
    }
}

} // namespace

// The RF press right after the program's start, before the analyzer screen was ever shown: the
// run is the analyzer screen's all the same, and the carriers go on and off again.
TEST_F(FieldRfRefusal, APressBeforeTheAnalyzerScreenWasShownRunsTheMeasurement)
{
    start(" 2110.0", " 2170.0");
    forms::unload<frmMain>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(forms::loaded<frmMain>());
    pressRf();
    testsupport::untilRfRunEnds();
    EXPECT_TRUE(box.responder.seen.isEmpty()) << messages().join("|").toStdString();
    EXPECT_TRUE(carriersSwitchedOn());
    EXPECT_EQ(rfOnLook(), "");
    EXPECT_FALSE(unit.state().hpaOn[1] || unit.state().hpaOn[2]);
}
