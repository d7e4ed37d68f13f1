#include "sites/ui/OtherScreens.h"

#include "logbook/ui/DataMngPages.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"

namespace otherscreens {

void showDataMngPage(int page) { ::showDataMngPage(page); }

void analyzerFrequencyMode()
{
    frmMain* analyzer = forms::get<frmMain>();
    if (!analyzer->CWbtnmode(0).Value())
        analyzer->CWbtnmode(0).setValue(true);
    else
        analyzer->CWbtnmode_ValueChanged(0, true);
}

} // namespace otherscreens
