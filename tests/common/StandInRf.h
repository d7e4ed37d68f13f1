#pragma once
// The analyzer screen's RF switch without the run it starts, for tests of what only reads the
// RF state or ends it: a touch of the switch asks the run's owner as the screen's does, and the
// work the owner runs with it stays out.
#include "core/state/RunOwner.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"

#include <utility>

namespace testsupport {

// The RF state on or off as a touch of the analyzer screen's switch asks the owner (the switch
// shows it already), with no work passed.
inline void touchAsksTheOwner(frmMain* analyzer, bool on)
{
    if (on)
        run::owner().start(analyzer->runKind(), run::Who::AnalyzerTouch);
    else
        run::owner().stop(run::Why::AnalyzerTouch);
}

// From now on the switch's touch and the owner's RF on and off change the RF state alone.
inline void rfWorkStandsAside()
{
    run::Switches s = run::owner().switches();
    s.analyzer.work = nullptr;
    run::owner().setSwitches(std::move(s));
    if (!forms::loaded<frmMain>())
        return;
    frmMain* analyzer = forms::get<frmMain>();
    analyzer->CWbtngen->onValueChanged = [analyzer](bool on) { touchAsksTheOwner(analyzer, on); };
}

// The switch touched on (or off) alone, as if a run were on.
inline void rfSwitchAlone(bool on = true)
{
    frmMain* analyzer = forms::get<frmMain>();
    rfWorkStandsAside();
    analyzer->CWbtngen->setValue(on);
}

} // namespace testsupport
