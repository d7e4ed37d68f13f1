#pragma once
// The Data Mng pages as the other screens reach them.
#include "core/state/Globals.h"

// Shows the history copy page frmDatacpy, the history delete page frmDatadel or the carrier and
// site deletion page frmCardel (loading it at its first showing); nothing for the field screen.
void showDataMngPage(SelectReturn page);
