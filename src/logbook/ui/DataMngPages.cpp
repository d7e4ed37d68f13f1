/*
 * Turns a SelectReturn value into the matching Data Mng form and shows it.
 */
#include "logbook/ui/DataMngPages.h"

#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "logbook/ui/frmDatadel.h"

void showDataMngPage(SelectReturn page)
{
    Form* f = nullptr;
    switch (page) {
    case SelectReturn::HistoryCopy:
        f = forms::get<frmDatacpy>();
        break;
    case SelectReturn::HistoryDelete:
        f = forms::get<frmDatadel>();
        break;
    case SelectReturn::RecordDelete:
        f = forms::get<frmCardel>();
        break;
    // Values without a Data Mng page end here, before any form is fetched.
    default:
        return;
    }
    if (f)
        f->Show();
}
