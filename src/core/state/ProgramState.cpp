/*
 * Clears the shared variables first, then has each module drop its own state.
 */
#include "core/state/ProgramState.h"

#include "core/config/Config.h"
#include "core/link/SerialLink.h"
#include "core/util/AppExit.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/state/RunReadings.h"
#include "core/util/MessageBox.h"

void resetProgramState()
{
    G = {};
    runReadings().reset();
    resetHooks();
    run::owner().reset();
    seriallink::resetState();
    messagebox::clearPending();
    appexit::resetClose();
    // After the owner's reset: this calls its setLeaving(false), and no earlier watcher is left to
    // hear of it.
    leaving::end();
    config::resetDamaged();
}
