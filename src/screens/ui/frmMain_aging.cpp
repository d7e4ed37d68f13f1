// The aging run's buttons, timer and clock on the analyzer screen. Its start and stop sequences
// are engine::agingStart and engine::agingStop (engine/AgingRun.h), run against both measurement
// screens through AnalyzerRunFace; the main field screen's button's work calls Aging_RF_Switch as
// this screen's does.
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "engine/AgingRun.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/AnalyzerRunFace.h"
#include "screens/ui/RunSwitch.h"

#include <QPointer>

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
    runswitch::changed(*CWBtAging, value, run::Kind::Aging, run::Who::AnalyzerTouch, run::Why::AgingAnalyzerTouch,
                       [this](bool on) { Aging_RF_Switch(on); });
}

void frmMain::Aging_RF_Switch(bool on)
{
    AnalyzerRunFace face(*this);
    if (on)
        engine::agingStart(face);
    else
        engine::agingStop(face);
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
