// A measurement screen shows a run as on until its off order has ended: the main field screen its
// "RF ON", warning triangle, RF-on clock and locked navigation (EXIT, ANALYZER, CARRIER, SITE,
// DTP, VSWR, DATA), the analyzer screen in time mode its "POWER ON", locked return, parameter and
// sweep-mode buttons. On the user's road: a run started and stopped by a client over a socket or
// by real clicks on the screen's RF button, or a client's run ended by the client's loss or by
// the unit's fault (its ALC error), the unit at the line's pace or slowed to 1.5 s a reply before
// the stop. As each HPA-off frame reaches the unit the screen still shows the run;
// the screen shows RF off only with both amplifiers off, after the last HPA-off frame. The RF
// switch of the whole program (the analyzer screen's, which the run's owner sets for either
// screen) shows the run on as well until then, also after the click that asked the stop, and
// both aging buttons and the band button stay locked.
// With PIM_UNLOCK_FIGURES set, the moment each screen unlocked against the last HPA-off frame
// goes to standard output.
#include "RunOfKind.h"
#include "core/link/SerialLink.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/FrmSelect.h"

#include <QAction>
#include <QApplication>

#include <iostream>
#include <optional>
#include <string>

namespace {

// What ends the run: the client's SET RF OFF, a click on the screen's RF button (the run started
// by a click too), the client's loss, the unit's ALC error.
enum class Road { Line, Touch, ClientLost, Fault };

struct StopCase {
    const char* name;
    bool field;    // the main field screen, else the analyzer screen in time mode
    Road road;
    int replyMs;   // the unit's reply delay from before the stop on (0: the line's pace alone)
    bool touch() const { return road == Road::Touch; }
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

frmMainTop* field() { return forms::get<frmMainTop>(); }
frmMain* analyzer() { return forms::get<frmMain>(); }

// The main field screen shows a run: "RF ON" blinking, the warning triangle, the RF-on clock,
// every navigation button but REC locked.
bool fieldShowsTheRun()
{
    frmMainTop* f = field();
    bool locked = f->Timer_RFOut->Enabled() && !f->Image1->isHidden() && !f->lbl_Time_field->isHidden() &&
                  !f->CWBtAging->isEnabled();
    for (int i = 0; i <= 6; ++i)
        locked = locked && !f->CWbtnselect(i).isEnabled();
    for (QWidget* w : {static_cast<QWidget*>(f->CWbtpfd), static_cast<QWidget*>(f->CWButton2),
                       static_cast<QWidget*>(f->CWbtdata)})
        locked = locked && !w->isEnabled();
    return locked;
}

// The analyzer screen shows a time run: "POWER ON" blinking, its return, parameter and sweep-mode
// buttons and the Quit menu locked.
bool analyzerShowsTheRun()
{
    frmMain* a = analyzer();
    return a->lblindpower->Caption() == "POWER ON" && a->Timer_RFOut->Enabled() && !a->CWbtnreturn->isEnabled() &&
           !a->CWbtnselect(0).isEnabled() && !a->CWbtnmode(2).isEnabled() && !a->CWBtAging->isEnabled() &&
           !a->CWBtUL->isEnabled() && !forms::get<frmMDI>()->mnuquit->isEnabled();
}

// Watches the screen in use from the stop on: what it showed as each HPA-off frame reached the
// unit, and the program time at which it first showed RF off (any change of a control's enabled
// or shown state, and every tick of the script).
class UnlockWatch : public QObject {
public:
    explicit UnlockWatch(bool fieldScreen) : m_field(fieldScreen) { qApp->installEventFilter(this); }
    ~UnlockWatch() override { qApp->removeEventFilter(this); }

    bool showsTheRun() const { return m_field ? fieldShowsTheRun() : analyzerShowsTheRun(); }
    void look()
    {
        if (!m_unlockedAt && !showsTheRun())
            m_unlockedAt = clk::elapsedMs();
    }
    void frame(const uint8_t* b, std::size_t n)
    {
        if (n <= 5 || b[3] != 0x02 || b[5] != 0)
            return;
        shownAtHpaOff.push_back(showsTheRun());
        switchAtHpaOff.push_back(analyzer()->CWbtngen->Value());
        lastHpaOffMs = clk::elapsedMs();
    }
    std::optional<qint64> unlockedAt() const { return m_unlockedAt; }

    std::vector<bool> shownAtHpaOff;
    std::vector<bool> switchAtHpaOff;  // the RF switch on
    qint64 lastHpaOffMs = -1;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange || e->type() == QEvent::HideToParent ||
            e->type() == QEvent::Hide)
            look();
        return false;
    }

private:
    bool m_field;
    std::optional<qint64> m_unlockedAt;
};

// The program with one carrier and one site in its list, and the road to choose them.
class FieldScreenRoad : public RunOfKindFixture {
protected:
    FieldScreenRoad() : RunOfKindFixture(83) {}

    void SetUp() override
    {
        testsupport::writeAll(box.file("CARSEL.INI"), "car\tCarA\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n"
                                                 "site\tNorth\tfa\tsa\tu\tA1_N1\t\t\t\t\r\n");
        RunOfKindFixture::SetUp();
    }

    void TearDown() override
    {
        adapter().onWrite = nullptr;
        RunOfKindFixture::TearDown();
    }

    // CARRIER, its first row, Back; SITE, its first row, Back: the field screen's RF button is
    // usable with a carrier and a site chosen. `beforeLastBack` runs just before the site list's
    // Back.
    script::Task chooseCarrierAndSite(std::function<void()> beforeLastBack = {})
    {
        for (int list = 0; list < 2; ++list) {
            co_await script::pause(1000);
            clickLater(&field()->CWbtnselect(list == 0 ? 0 : 4));
            const bool shown = co_await script::until{[] { return forms::get<FrmSelect>()->isVisible(); }, 10000};
            CO_ASSERT(shown, "the list did not show");
            FrmSelect* l = forms::get<FrmSelect>();
            clickLater(list == 0 ? static_cast<QWidget*>(&l->txt_name(0)) : &l->txt_site(0));
            co_await script::pause(1000);
            if (list == 1 && beforeLastBack)
                beforeLastBack();
            clickLater(l->CWbtnclose);
            const bool back = co_await script::until{[] { return field()->isVisible(); }, 10000};
            CO_ASSERT(back, "the field screen did not come back");
        }
        const bool usable = co_await script::until{[] { return field()->CWbtnRF->isEnabled(); }, 10000};
        CO_ASSERT(usable, "the RF button is not usable with a carrier and a site chosen");
    }
};

class ScreensShowTheRun : public FieldScreenRoad, public ::testing::WithParamInterface<StopCase> {
protected:
    // The screen's RF button.
    QWidget* rfButton() const
    {
        return GetParam().field ? static_cast<QWidget*>(field()->CWbtnRF) : analyzer()->CWbtngen;
    }

    // The screen in use (the analyzer screen in time mode), and the run on and measuring.
    script::Task startTheRun()
    {
        const StopCase& c = GetParam();
        if (c.touch()) {
            if (c.field) {
                co_await chooseCarrierAndSite();
                if (HasFailure())
                    co_return;
                // The screen's activation after the list's Back is over.
                co_await script::pause(3000);
            } else {
                clickLater(&field()->CWbtnselect(1));  // ANALYZER
                co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
                CO_ASSERT(G.Analyzer_On == 1, "the analyzer screen did not come");
                clickLater(&analyzer()->CWbtnmode(1));  // time mode
                co_await script::until{[] { return analyzer()->CWbtnmode(1).Value(); }, 10000};
            }
            clickLater(rfButton());
        } else {
            co_await connect();
            if (HasFailure())
                co_return;
            std::vector<QByteArray> lines{"SET SCR 1", "SET MOD 1"};
            if (c.field)
                lines = {"SET SCR 0"};
            lines.push_back("SET RF ON");
            co_await commands(lines);
            if (HasFailure())
                co_return;
        }
        const int steps = stepFrames();
        const bool measuring = co_await script::until{
            [this, steps] { return carriersOn(RunKind::Time) && stepFrames() >= steps + 3; }, 30000};
        CO_ASSERT(measuring, "the run did not measure");
        CO_ASSERT(c.field ? fieldShowsTheRun() : analyzerShowsTheRun(), "the screen does not show the run");
    }

    script::Task check()
    {
        const StopCase& c = GetParam();
        co_await startTheRun();
        if (HasFailure())
            co_return;

        // The unit slows down; the stop comes while one of the run's exchanges waits for its reply.
        unit.setReplyDelayMs(c.replyMs);
        const std::size_t from = frames();
        co_await script::until{[this, from] { return frames() > from && seriallink::exchangeActive(); }, 20000};
        UnlockWatch watch(c.field);
        adapter().onWrite = [&watch](const uint8_t* b, std::size_t n) { watch.frame(b, n); };
        const qint64 stopAt = clk::elapsedMs();
        switch (c.road) {
        case Road::Touch:
            clickLater(rfButton());
            break;
        case Road::Line: {
            const QByteArray off = co_await client.ask("SET RF OFF", 60000);
            EXPECT_EQ(off, "1") << "the client's stop";
            break;
        }
        case Road::ClientLost:
            client.close();
            break;
        case Road::Fault:
            unit.setAlcError(true);
            break;
        }
        const bool shownOff = co_await script::until{[this, &watch] {
            watch.look();
            return watch.unlockedAt().has_value() && carriersOff();
        }, 60000};
        adapter().onWrite = nullptr;
        CO_ASSERT(shownOff, "the run did not end with the screen showing RF off");
        const qint64 unlockedAt = *watch.unlockedAt();

        // Both amplifiers went off with the screen still showing the run.
        CO_ASSERT(watch.shownAtHpaOff.size() == 2u, watch.shownAtHpaOff.size() << " HPA-off frames in the stop");
        EXPECT_TRUE(watch.shownAtHpaOff[0]) << "the screen showed RF off before the first HPA-off frame";
        EXPECT_TRUE(watch.shownAtHpaOff[1]) << "the screen showed RF off before the last HPA-off frame, "
                                            << watch.lastHpaOffMs - unlockedAt << " ms before it";
        EXPECT_GE(unlockedAt, watch.lastHpaOffMs) << "the screen unlocked before the last HPA-off frame";
        EXPECT_TRUE(watch.switchAtHpaOff[0]) << "the RF switch showed off before the first HPA-off frame";
        EXPECT_TRUE(watch.switchAtHpaOff[1]) << "the RF switch showed off before the last HPA-off frame";
        EXPECT_TRUE(carriersOff()) << "an amplifier on once the screen showed RF off";
        if (qEnvironmentVariableIsSet("PIM_UNLOCK_FIGURES"))
            std::cout << "UNLOCK " << c.name << ": stop at 0, last HPA-off frame at "
                      << watch.lastHpaOffMs - stopAt << " ms, screen unlocked at " << unlockedAt - stopAt
                      << " ms (" << unlockedAt - watch.lastHpaOffMs << " ms after the last HPA-off frame)\n";

        // The run ended and the screen shows it whole.
        unit.setReplyDelayMs(0);
        unit.setAlcError(false);
        const bool idle = co_await script::until{[] { return run::owner().state() == run::State::Idle; }, 30000};
        EXPECT_TRUE(idle) << "the run's owner";
        EXPECT_FALSE(analyzer()->CWbtngen->Value()) << "the RF switch after the run";
        if (c.field) {
            frmMainTop* f = field();
            EXPECT_FALSE(f->Timer_RFOut->Enabled());
            EXPECT_TRUE(f->lblRFOn->isHidden());
            EXPECT_TRUE(f->Image1->isHidden());
            EXPECT_TRUE(f->lbl_Time_field->isHidden());
            for (int i = 0; i <= 6; ++i)
                EXPECT_TRUE(f->CWbtnselect(i).isEnabled()) << "CWbtnselect(" << i << ")";
        } else {
            frmMain* a = analyzer();
            EXPECT_EQ(a->lblindpower->Caption(), "POWER OFF");
            EXPECT_TRUE(a->CWbtnreturn->isEnabled());
            EXPECT_TRUE(a->CWbtnmode(2).isEnabled());
        }
    }
};

// A touch of the field screen's RF button that lands while the screen still activates after the
// site list's Back (its band query waits for the slow unit's reply): no run starts on the
// half-activated screen, and the activation ends with the screen usable. The next touch starts
// the run, which keeps every navigation button locked, SETTING included, until its stop.
class FieldActivation : public FieldScreenRoad {
protected:
    script::Task check()
    {
        co_await chooseCarrierAndSite([this] { unit.setReplyDelayMs(1500); });
        if (HasFailure())
            co_return;
        const bool activating = co_await script::until{[] { return seriallink::exchangeActive(); }, 10000};
        CO_ASSERT(activating, "the screen's activation asked the unit nothing");
        clickLater(field()->CWbtnRF);
        const bool activated = co_await script::until{[] { return !field()->activationUnderWay(); }, 60000};
        CO_ASSERT(activated, "the screen's activation did not end");
        EXPECT_EQ(run::owner().state(), run::State::Idle) << "a run started on the half-activated screen";
        EXPECT_FALSE(carriersOn(RunKind::Time)) << "an amplifier on from the touch during the activation";
        EXPECT_TRUE(field()->CWbtnselect(5).isEnabled()) << "SETTING after the activation";
        unit.setReplyDelayMs(0);

        clickLater(field()->CWbtnRF);
        const int steps = stepFrames();
        const bool measuring = co_await script::until{
            [this, steps] { return carriersOn(RunKind::Time) && stepFrames() >= steps + 3; }, 30000};
        CO_ASSERT(measuring, "the touched run did not measure");
        co_await script::pause(3000);
        EXPECT_TRUE(fieldShowsTheRun()) << "the field screen does not show the run";
        EXPECT_FALSE(field()->CWbtnselect(5).isEnabled()) << "SETTING usable during the run";
        clickLater(field()->CWbtnRF);
        const bool idle = co_await script::until{[] { return run::owner().state() == run::State::Idle; }, 30000};
        CO_ASSERT(idle, "the run did not end");
        EXPECT_TRUE(carriersOff());
        EXPECT_TRUE(field()->CWbtnselect(5).isEnabled()) << "SETTING after the run";
    }
};

} // namespace

TEST_F(FieldActivation, ATouchDuringTheActivationStartsNothingAndTheNextRunIsLocked) { play(check(), 300000); }

TEST_P(ScreensShowTheRun, UntilTheLastHpaOffFrame) { play(check(), 300000); }

INSTANTIATE_TEST_SUITE_P(
    Roads, ScreensShowTheRun,
    ::testing::Values(StopCase{"FieldClientLinePace", true, Road::Line, 0},
                      StopCase{"FieldClientSlow", true, Road::Line, 1500},
                      StopCase{"FieldTouchLinePace", true, Road::Touch, 0},
                      StopCase{"FieldTouchSlow", true, Road::Touch, 1500},
                      StopCase{"FieldClientLostSlow", true, Road::ClientLost, 1500},
                      StopCase{"FieldFaultSlow", true, Road::Fault, 1500},
                      StopCase{"AnalyzerTimeClientLinePace", false, Road::Line, 0},
                      StopCase{"AnalyzerTimeClientSlow", false, Road::Line, 1500},
                      StopCase{"AnalyzerTimeTouchLinePace", false, Road::Touch, 0},
                      StopCase{"AnalyzerTimeTouchSlow", false, Road::Touch, 1500},
                      StopCase{"AnalyzerTimeClientLostSlow", false, Road::ClientLost, 1500},
                      StopCase{"AnalyzerTimeFaultSlow", false, Road::Fault, 1500}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });
