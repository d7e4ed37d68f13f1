#include "logbook/ui/LogbookHooks.h"

#include "core/state/Hooks.h"
#include "logbook/DataLog.h"
#include "logbook/ui/DataMngPages.h"
#include "logbook/ui/HistoryMenu.h"
#include "logbook/ui/frmPrint.h"
#include "logbook/ui/frmhistory.h"

void installLogbookHooks()
{
    Hooks& h = hooks();
    h.historyStart = [] { historymenu::start(); };
    h.historyStop = [] { historymenu::stop(); };
    h.writeHistory = [](short order, const QString& imFreq, float level) {
        historymenu::Write_History(order, imFreq, level);
    };
    // Shown again while loaded it comes forward with what its last load took.
    h.showPrintForm = [] {
        if (frmPrint* f = forms::get<frmPrint>()) {
            f->Show();
            f->raise();
            f->activateWindow();
        }
    };
    h.unloadPrintForm = [] { forms::unload<frmPrint>(); };
    h.writeDataLog = [] { logbook::Write_Data_Log(); };
    h.showHistory = [] { showHistoryViewer(); };
    // The main field screen's Data button: the history copy page, over the field screen.
    h.showDataCopy = [] { showDataMngPage(SelectReturn::HistoryCopy); };
    // The carrier/site list's return to the Data Mng page it was opened from.
    h.showDataMngPage = [](SelectReturn page) { showDataMngPage(page); };
}

void showHistoryViewer()
{
    if (frmhistory* f = forms::get<frmhistory>())
        f->Show();
}
