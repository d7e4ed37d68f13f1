#pragma once
// The Data Mng pages as the other screens reach them.

// Shows page 1 the history copy page frmDatacpy, 2 the history delete page frmDatadel or 3 the
// carrier and site deletion page frmCardel (loading it at its first showing).
void showDataMngPage(int page);
