#include "app/FormWiring.h"

#include "core/state/Hooks.h"
#include "core/ui/CoreFormHooks.h"
#include "logbook/ui/LogbookHooks.h"
#include "remote/ui/RemoteHooks.h"
#include "faultloc/ui/FaultlocHooks.h"
#include "screens/ui/ScreenHooks.h"
#include "sites/ui/SiteHooks.h"

void installFormHooks()
{
    installCoreFormHooks();
    installScreenHooks();
    installSiteHooks();
    installLogbookHooks();
    installFaultlocHooks();
    installRemoteHooks();
    // What the program cannot do without: every screen goes back to the main field screen.
    hook::require(hooks().showFieldScreen, "showFieldScreen");
}
