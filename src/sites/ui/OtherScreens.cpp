/*
 * Forwards screen requests to the code that owns them, keeping no state.
 */
#include "sites/ui/OtherScreens.h"

#include "logbook/ui/DataMngPages.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"

namespace otherscreens {

// Without the leading :: this would call itself endlessly.
void showDataMngPage(int page) { ::showDataMngPage(page); }

void analyzerFrequencyMode()
{
    forms::get<frmMain>()->CWbtnmode(0).setValue(true);
}

} // namespace otherscreens
