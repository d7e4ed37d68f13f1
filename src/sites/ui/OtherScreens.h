#pragma once
// Screens of other subsystems that the carrier/site list and the record editor show, in one
// place until those screens are built.

namespace otherscreens {

// The Data Mng page the carrier/site list returns to: 1 the history copy page frmDatacpy,
// 2 the history delete page frmDatadel, 3 the carrier/site delete page frmCardel (the history
// subsystem's pages).
void showDataMngPage(int page);

// The analyzer screen's frequency-mode button, element 0 of frmMain.CWbtnmode, pressed (its
// handler puts the analyzer screen into frequency mode).
void analyzerFrequencyMode();

} // namespace otherscreens
