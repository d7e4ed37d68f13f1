// An exception that escapes a step of an awaited run other than the RF run's start and
// measurement (the aging run, the distance and VSWR measurements, the self test, the RF run's own
// off pass) ends the run as a run-time error does: its off frames reach the unit, then the alert
// ("Internal error", or "Out of memory" for a failed allocation), and the program goes on. Each
// run is started and stopped by clicks on its screen; the step that throws is one the run's own
// sequence calls (the owner's announcement that its carriers are on or off, the self test's
// report).
#include "DistFixture.h"
#include "common/MenuClick.h"
#include "common/OffAtDialog.h"
#include "core/state/RunOwner.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QTest>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

class EscapedException : public DistFixture {
protected:
    static void clickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    frmMain* showAnalyzer()
    {
        clickOn(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
        settle(1);
        return forms::get<frmMain>();
    }

    bool anyHpaOn() const
    {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] || s.hpaOn[2];
    }
};

enum class Throw {
    CarriersOn,   // the owner told that the run's carriers are on
    CarriersOff,  // the owner told that the off frames are out (the RF run's off pass)
    Report,       // the self test's report shown
};

struct Case {
    const char* what;
    Throw where;
    bool badAlloc;  // a failed allocation, else a plain exception
    bool carriers;  // the run switched carriers on: both HPA-off pairs before the alert
};

QString alertOf(bool badAlloc)
{
    return QString("The following error occured:\r\nError #") + (badAlloc ? "7" : "51") + "\r\n" +
           (badAlloc ? "Out of memory" : "Internal error") + "\r\nALERT! IF RF Signal is ON, Automatically Turn OFF.";
}

} // namespace

TEST_F(EscapedException, EndsEachRunAsARunTimeErrorDoes)
{
    const Case cases[] = {
        {"aging run", Throw::CarriersOn, false, true},
        {"distance to PIM", Throw::CarriersOn, true, true},
        {"VSWR line monitor", Throw::CarriersOn, false, true},
        {"self test", Throw::Report, true, false},
        {"the RF run's off pass", Throw::CarriersOff, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::string kind = c.what;
        // Each reply takes the line's time: a measurement step moves the program's clock.
        unit.setLinePace(true);

        // The run's screen, and what its Start is.
        CWButton* start = nullptr;
        frmMain* analyzer = nullptr;
        if (kind == "aging run") {
            // The settings screen's aging function on: the analyzer screen shows its aging button.
            forms::get<frmsysinfo>()->CWBtAging2->setValue(true);
            analyzer = showAnalyzer();
            start = analyzer->CWBtAging;
        } else if (kind == "distance to PIM") {
            start = openDist()->CWBtstart;
        } else if (kind == "VSWR line monitor") {
            start = openVswr()->CWBtstart;
        } else if (kind == "self test") {
            testsupport::chooseMenu(frame()->menuBar(), frame()->mnuselftest);
            settle(1);
            start = forms::get<frmEQPmanager>()->CWbtnselftest;
        } else {
            analyzer = showAnalyzer();
            start = analyzer->CWbtngen;
        }
        ASSERT_TRUE(start->isVisible() && start->isEnabled()) << "the run's Start cannot be pressed";

        // The step that throws, once; the unit's log as it was then.
        bool armed = true;
        std::size_t framesAtThrow = 0;
        const auto fail = [&] {
            if (!armed)
                return;
            armed = false;
            framesAtThrow = unit.log().size();
            if (c.badAlloc)
                throw std::bad_alloc();
            throw std::runtime_error("a step of the run failed");
        };
        if (c.where == Throw::CarriersOn)
            run::owner().watch([&](run::State s) {
                if (s == run::State::Running)
                    fail();
            });
        if (c.where == Throw::Report)
            hooks().selfTestResult = [&](int, const QString&) { fail(); };

        // What the unit did while each message waited.
        std::vector<testsupport::OffAtDialog> seen;
        box.responder.during = [&](const dialogs::Request& r) {
            seen.push_back({r.text, anyHpaOn(), testsupport::hpaOffFrames(unit, framesAtThrow)});
        };
        box.responder.seen.clear();

        clickOn(start);
        if (c.where == Throw::CarriersOff) {
            ASSERT_TRUE(testsupport::advanceUntil([this] { return unit.state().hpaOn[1] && unit.state().hpaOn[2]; },
                                                  60000))
                << "the run did not switch its carriers on";
            settle(2);
            run::owner().watchCarriersOff(fail);
            clickOn(analyzer->CWbtngen);
            ASSERT_TRUE(testsupport::untilRfRunEnds(120000)) << "the run did not end";
        } else {
            ASSERT_TRUE(testsupport::untilRunEnds(120000)) << "the run did not end";
        }
        settle(1);
        box.responder.during = nullptr;

        EXPECT_FALSE(armed) << "the step that throws was not reached";
        std::vector<testsupport::OffAtDialog> alerts;
        for (const testsupport::OffAtDialog& d : seen)
            if (d.text.startsWith("The following error occured:"))
                alerts.push_back(d);
        ASSERT_EQ(alerts.size(), 1u) << box.responder.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(alerts[0].text, alertOf(c.badAlloc));
        EXPECT_FALSE(alerts[0].hpaOn) << "an amplifier on while the alert waited";
        if (c.carriers) {
            // The off frames after the throw: both HPA-off pairs, in their order, before the alert.
            std::vector<std::pair<int, int>> pairs = alerts[0].off;
            if (pairs.size() > testsupport::kBothHpasOff.size())
                pairs.erase(pairs.begin(), pairs.end() - std::ptrdiff_t(testsupport::kBothHpasOff.size()));
            EXPECT_EQ(pairs, testsupport::kBothHpasOff) << "the off frames did not follow the exception";
        }
        EXPECT_FALSE(anyHpaOn());
        EXPECT_EQ(run::owner().state(), run::State::Idle);
        EXPECT_FALSE(run::owner().runOn());
        EXPECT_EQ(G.Rf_On, 0);
        EXPECT_TRUE(exitCodes.empty()) << "the program ended";
    }
}
