#include "sites/ui/OtherScreens.h"

#include "logbook/ui/DataMngPages.h"

namespace otherscreens {

void showDataMngPage(int page) { ::showDataMngPage(page); }

void analyzerFrequencyMode() {}

} // namespace otherscreens
