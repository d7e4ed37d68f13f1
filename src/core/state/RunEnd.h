#pragma once
// The one way a run is ended from outside its own handlers (a failing link, the close, the reverse
// alarm, a remote client, the end of remote control): through the measurement screens' RF
// buttons, as the operator's RF off does, each switch the program's own change while a client is
// connected (Remote_Btn_Token).
namespace runend {

// While a run is on (Rf_On 1) the active screen's RF button ends it: the main field screen's,
// whose handler hands the switch to the analyzer screen's (frmMain.CWbtngen, the program's RF
// switch, whose handler runs the off sequence) and then shows its RF-off face; the analyzer
// screen's when that screen is active or the field screen's is off. With no run on, a button can
// still be on (a start still preparing, or the field screen's after the analyzer screen's alone
// stopped the run): each one that is on goes off, the field screen's first. Returns when the
// handlers have returned: in frequency and time mode the carriers are off then; a sweep only
// takes the stop request and switches them off at the end of its cycle.
void switchRfOff();

} // namespace runend
