#include "logbook/ui/DataMngPages.h"

#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "logbook/ui/frmDatadel.h"

void showDataMngPage(int page)
{
    Form* f = nullptr;
    switch (page) {
    case 1:
        f = forms::get<frmDatacpy>();
        break;
    case 2:
        f = forms::get<frmDatadel>();
        break;
    case 3:
        f = forms::get<frmCardel>();
        break;
    default:
        return;
    }
    if (f)
        f->Show();
}
