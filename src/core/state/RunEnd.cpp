#include "core/state/RunEnd.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"

namespace runend {

namespace {

// Without the screens' hooks (the link's own tests) the analyzer screen's button counts as on
// while a run is on.
bool analyzerOn() { return hook::read(hooks().analyzerRfButtonOn, G.Rf_On == 1); }
bool fieldOn() { return hook::read(hooks().fieldRfButtonOn, false); }

// The analyzer screen's RF handler is the one that takes Remote_Btn_Token (the field screen's
// hands over to it): the token is set only when that handler is about to run, so none is left
// behind to pass a later local touch off as the program's own.
void analyzerHandlerToRun()
{
    if (G.Remote_Mode == 1 && analyzerOn())
        G.Remote_Btn_Token = 1;
}

void fieldButtonOff()
{
    analyzerHandlerToRun();
    hook::call(hooks().fieldRfButtonOff);
}

void analyzerButtonOff()
{
    analyzerHandlerToRun();
    hook::call(hooks().rfButtonOff);
}

} // namespace

void switchRfOff()
{
    if (G.Rf_On == 1) {
        if (G.Analyzer_On == 0 && fieldOn())
            fieldButtonOff();
        else if (analyzerOn())
            analyzerButtonOff();
        return;
    }
    if (fieldOn())
        fieldButtonOff();
    if (analyzerOn())
        analyzerButtonOff();
}

} // namespace runend
