#pragma once
// The analyzer screen's RF switch without the run it starts, for tests of what only reads the
// switch or ends it: the switch's handler and the work the run's owner runs with it stay out.
#include "core/state/RunOwner.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"

#include <utility>

namespace testsupport {

// From now on the switch changes alone: a touch, or the owner putting it on or off.
inline void rfWorkStandsAside()
{
    run::Switches s = run::owner().switches();
    s.analyzer.work = nullptr;
    run::owner().setSwitches(std::move(s));
    if (forms::loaded<frmMain>())
        forms::get<frmMain>()->CWbtngen->onValueChanged = nullptr;
}

// The switch put on (or off) alone, as if a run were on.
inline void rfSwitchAlone(bool on = true)
{
    frmMain* analyzer = forms::get<frmMain>();
    rfWorkStandsAside();
    analyzer->CWbtngen->setValue(on);
}

} // namespace testsupport
