// The aging run's buttons, timer and clock on the analyzer screen. The run is the awaited
// sequence engine::agingRun (engine/AgingRun.h), which the run's owner drives against both
// measurement screens through AnalyzerRunFace; both screens' buttons ask the owner and show what
// it announces (ScreenHooks).
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "engine/AgingRun.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/AnalyzerRunFace.h"
#include "screens/ui/RunSwitch.h"

#include <QPointer>

namespace {

// The run's sequence with its face, which lives as long as it does.
coro::Task<> agingSequence(QPointer<frmMain> screen, bool twice)
{
    AnalyzerRunFace face(*screen);
    co_await engine::agingRun(face, twice);
}

} // namespace

void frmMain::buildAging()
{
    Timer_Aging = new PTimer(this);
    Timer_Aging->setEnabled(false);
    Timer_Aging->setInterval(1000);
    Timer_Aging->onTimer = [this] { Timer_Aging_Timer(); };
    CWBtAging->onValueChanged = [this](bool v) { CWBtAging_ValueChanged(v); };
}

void frmMain::CWBtAging_ValueChanged(bool value)
{
    runswitch::touched(*CWBtAging, value, [this] { return startAging(run::Who::AnalyzerTouch); },
                       run::Why::AgingAnalyzerTouch);
}

bool frmMain::startAging(run::Who who)
{
    // A run started through this screen's button or by the client goes through both screens'
    // buttons: its frames go out twice.
    const bool twice = who != run::Who::FieldTouch;
    const QPointer<frmMain> self(this);
    return run::owner().startSequence(run::Kind::Aging, who, [self, twice] { return agingSequence(self, twice); });
}

void frmMain::Timer_Aging_Timer()
{
    agingClock.tick();
    if (!agingClock.limitReached(G.Aging_Time))
        return;
    Timer_Aging->setEnabled(false);
    QPointer<frmMain> self(this);
    run::owner().stop(run::Why::AgingEnd);
    if (self)
        Aging_time_reset();
}

void frmMain::Aging_time_reset() { agingClock.reset(); }
