#include "sites/ui/OtherScreens.h"

#include "platform/ui/Form.h"
#include "screens/ui/frmMainTop.h"

namespace otherscreens {

void showDataMngPage(int) { forms::get<frmMainTop>()->Show(); }

void analyzerFrequencyMode() {}

} // namespace otherscreens
