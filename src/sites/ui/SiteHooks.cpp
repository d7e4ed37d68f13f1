#include "sites/ui/SiteHooks.h"

#include "core/state/Hooks.h"
#include "core/state/Readouts.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/frmParameter.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/CableEditor.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/RecordEditor.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QSlider>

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

// What the data log and the reports record of the settings: the settings screen's fields as they
// stand, and the equipment manager's filter bandwidth.
void readSettingsTexts(logbook::SettingsTexts& t)
{
    frmsysinfo* s = forms::get<frmsysinfo>();
    t.bandwidth = s->txt_bw->Text();
    t.rfOnTime = s->txt_rf->Text();
    t.interval = s->txt_inter->Text();
    t.os = s->lblos->Caption();
    t.limit = vb::CStr(s->CWNum_gp->Value());
    t.alcOn = s->CWbtalc2->Value();
    if (forms::loaded<frmEQPmanager>())
        t.filterBw = forms::get<frmEQPmanager>()->Cmbfilterbw->Text();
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
    h.settingsTexts = [](logbook::SettingsTexts& t) { readSettingsTexts(t); };
    // The settings screen as the field screen opens it and the measurement reads it.
    h.showSettings = [] { forms::get<frmsysinfo>()->Show(); };
    h.loadSettings = [] { forms::get<frmsysinfo>()->Hide(); };
    h.passFailLimit = [] { return forms::get<frmsysinfo>()->CWNum_gp->Value(); };
    h.alarmVolume = [] { return forms::get<frmsysinfo>()->Slidesnd->value(); };
    // The parameter editor hosts the record editor's carrier and site panels and the cable panel.
    h.buildParameterPanels = [](frmParameter& editor) {
        new RecordEditor(editor);
        new CableEditor(editor);
    };
    h.activateParameterPanels = [](frmParameter& editor) {
        editor.findChild<RecordEditor*>(QString(), Qt::FindDirectChildrenOnly)->activate();
        CableEditor::of(editor)->activate();
    };
}
