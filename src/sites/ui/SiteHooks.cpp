#include "sites/ui/SiteHooks.h"

#include "core/state/Hooks.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbFrame.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/frmEQPmanager.h"

namespace {

// The main window's Settings menu: page 0 "KTRN Management", page 1 "Self Test".
void showEquipmentManager(int page)
{
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    eqp->Show();
    if (page == 0) {
        eqp->Frame1->setVisible(true);
        eqp->Frame2->setVisible(false);
        eqp->CWbtnselftest->setVisible(false);
        eqp->Frame1->setLeft(30);
        eqp->Frame1->setTop(120);
        return;
    }
    eqp->setCaption("Self Test");
    hook::call(hooks().windowSet);
    eqp->Frame1->setVisible(false);
    eqp->Frame2->setVisible(true);
    eqp->CWbtnselftest->setVisible(true);
    eqp->Frame2->setLeft(60);
    eqp->Frame2->setTop(120);
}

} // namespace

void installSiteHooks()
{
    Hooks& h = hooks();
    // The band-plan routines reach the equipment manager's list (loading the manager, as
    // touching its list does).
    h.equipmentList = []() -> EquipmentList* { return forms::get<frmEQPmanager>(); };
    h.loadEquipmentManager = [] { forms::get<frmEQPmanager>(); };
    h.unloadEquipmentManager = [] { forms::unload<frmEQPmanager>(); };
    h.showEquipmentManager = [](int page) { showEquipmentManager(page); };
    // The main field screen's list buttons: the carrier list, or the site list with its panel.
    h.showSelectList = [](bool sitePanel) { forms::get<FrmSelect>()->Open(sitePanel, true); };
    // What the data log and the reports read of the selection.
    h.selectedCarrier = [] { return cardb::selectedCarrier(); };
    h.selectedSite = [] { return cardb::selectedSite(); };
}
