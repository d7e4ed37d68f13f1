// The equipment manager's settings page: the load, the equipment list and the Band 1 / Band 2
// choice, the time-axis and aging lists, SET with the band change and restart, CLOSE and the
// unload.
#include "sites/ui/frmEQPmanager.h"

#include "core/band/BandCatalog.h"
#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "platform/SerialPortBase.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/EqpSettings.h"

#include <algorithm>

namespace {

void fill(VbComboBox* list, const QStringList& entries)
{
    list->Clear();
    for (const QString& e : entries)
        list->AddItem(e);
}

// Runs a list's Click handler when a selection by code left the index as it was.
void select(VbComboBox* list, int index, const std::function<void()>& click)
{
    const int before = list->ListIndex();
    if (list->setListIndex(index) && before == index && click)
        click();
}

} // namespace

void frmEQPmanager::Form_Load()
{
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    G.Eqp_Form_Open = 1;
    Captions_Set();
    fill(CmbEqp, bandcatalog::listNames());
    fill(cmbsound, eqpsettings::soundChoices());
    // A damaged Sound_Set (not 0 or 1) means the sound is off, as any value but 0 does.
    cmbsound->setListIndex(eqpsettings::soundIndex(G.Sound_Set));
    fill(cmbTime, eqpsettings::timeAxes());
    fill(cmbUnit, eqpsettings::units());
    Select_Time_Axis(eqpsettings::timeAxisIndex(G.Time_Axis));
    fill(cmbAging, eqpsettings::agingTimes());
    cmbAging->setListIndex(0);
    const int position = bandcatalog::loadPositionOf(G.Eqp_Band.trimmed());
    if (position >= 0)
        setListIndex(position);
    fill(Cmbfilterbw, eqpsettings::filterBandwidths());
    Cmbfilterbw->setListIndex(G.Band_Width);
    const bool dual = G.Dual_Mode == "DUAL";
    showDualChoice(dual);
    if (dual)
        optband(G.Band_Set == "BAND1" ? 0 : 1).setValue(true);
    CmbEqp->setEnabled(false);
}

void frmEQPmanager::Form_Unload(int& cancel)
{
    G.Eqp_Form_Open = 0;
    G.Level_Offset = static_cast<float>(vb::Val(txtoffset->Text()));
    txtoffset->hide();
    if (Rssi_Was_Running == 1)
        forms::get<frmMainTop>()->Timer_rssi->setEnabled(true);
    Rssi_Was_Running = 0;
}

int frmEQPmanager::ListIndex() const { return CmbEqp->ListIndex(); }

void frmEQPmanager::setListIndex(int position) { select(CmbEqp, position, [this] { CmbEqp_Click(); }); }

bool frmEQPmanager::Band1Chosen() const { return optband(0).Value(); }

void frmEQPmanager::Select_Time_Axis(int index) { select(cmbTime, index, [this] { cmbTime_Click(); }); }

void frmEQPmanager::showDualChoice(bool dual)
{
    for (int k = 0; k < 2; ++k) {
        optband(k).setVisible(dual);
        lblimbw(k + 2).setVisible(dual);
    }
}

void frmEQPmanager::CmbEqp_Click()
{
    Dual_Name_Parse(CmbEqp->Text());
    if (G.Dual_Band_Code != bandcatalog::kSingleBand) {
        Band_Range_Text(G.Dual_Band_Code, 2);
        Band_Range_Text(G.Dual_Band_Code2, 3);
    }
    showDualChoice(G.Dual_Mode == "DUAL");
}

void frmEQPmanager::Dual_Name_Parse(const QString& name)
{
    const eqpsettings::DualName parsed = eqpsettings::parseDualName(name);
    G.Dual_Mode = parsed.dual ? "DUAL" : "SINGLE";
    if (parsed.code1)
        G.Dual_Band_Code = *parsed.code1;
    if (parsed.code2)
        G.Dual_Band_Code2 = *parsed.code2;
}

void frmEQPmanager::Band_Range_Text(short code, short index)
{
    if (const auto range = bandcatalog::dualBandRange(code); range && lblimbw.contains(index))
        lblimbw(index).setCaption(*range);
}

void frmEQPmanager::lblimbw_Click(int index)
{
    if (index == 2)
        optband(0).setValue(true);
    else if (index == 3)
        optband(1).setValue(true);
}

void frmEQPmanager::cmbTime_Click()
{
    G.Time_Axis = eqpsettings::timeAxisOf(cmbTime->Text());
    // The min/max annotations of the band-1 graphs; the next measurement writes them again.
    if (!forms::loaded<frmMain>())
        return;
    frmMain* main = forms::get<frmMain>();
    for (CWGraph* graph : {main->CWGraph1, main->CWGraph2})
        if (graph)
            for (int k = 1; k <= std::min(4, graph->AnnotationCount()); ++k)
                graph->Annotations(k).setCaption("");
}

void frmEQPmanager::cmbAging_Change() { G.Aging_Time = static_cast<short>(cmbAging->ListIndex()); }

bool frmEQPmanager::applySettings()
{
    G.Band_Set = "BAND1";
    if (G.Dual_Mode == "DUAL")
        G.Band_Set = optband(0).Value() ? "BAND1" : "BAND2";
    G.Eqp_Band = CmbEqp->Text();
    if (Cmbfilterbw->ListIndex() >= 0)
        G.Band_Width = static_cast<short>(Cmbfilterbw->ListIndex());
    short unit = cmbUnit->ListIndex() == 0 ? 1 : 0;
    forms::get<frmMain>()->Change_Unit(unit);

    // The instrument port again, with the start-up's line settings.
    G.Flush_Rx = 0;
    seriallink::port().close();
    if (!seriallink::openInstrumentPort())
        return false;
    G.Flush_Rx = 1;
    pan232Status->setCaption("COM PORT ACTIVATED!");

    G.Sound_Set = static_cast<short>(std::max(cmbsound->ListIndex(), 0));
    forms::get<frmMainTop>()->lbaud->setForeColor(G.Sound_Set == 1 ? QColor(192, 192, 192)
                                                                   : QColor(Qt::black));
    return true;
}

void frmEQPmanager::CWbtnset_ValueChanged(int index, bool value)
{
    if (index != 0 || !value)
        return;
    const QString oldBandSet = G.Band_Set;
    const QString oldEqp = G.Eqp_Band;
    if (!applySettings())
        pan232Status->setCaption("CHECK COM PORT!");

    if (!eqpsettings::bandChanged(G.Dual_Mode, G.Eqp_Band, oldEqp, G.Band_Set, oldBandSet))
        return;
    // Only a Yes changes the band: No, and no answer at all (a dialog already open), bring the
    // old band back.
    if (Message_Box(eqpsettings::bandChangeQuestion(), msgstyle::YesNo, "Database Store Confirmation") != Answer::Yes) {
        G.Eqp_Band = oldEqp.trimmed();
        const bool band1 = oldBandSet.trimmed() == "BAND1";
        G.Band_Set = band1 ? "BAND1" : "BAND2";
        optband(band1 ? 0 : 1).setValue(true);
        return;
    }
    Message_Box(eqpsettings::restartWarning(G.Eqp_Band), msgstyle::Warning, "PROGRAM RESTART");
    G.Eqp_Band = G.Eqp_Band.trimmed();
    if (const auto plan = bandcatalog::planOfEntry(CmbEqp->ListIndex(), optband(0).Value()))
        Band_Plan_Set(*plan);
    Save_Config(0, 3);
    // Queued: this handler and the button that called it return before the manager goes.
    frmMDI::Restart_Program();
}

void frmEQPmanager::CWbtnclose_ValueChanged(bool value)
{
    if (!value)
        return;
    G.Self_Test_Busy = 0;
    Hide();
    // A hidden manager is no longer the active screen: showing it again, even with no other
    // screen between, is a new activation.
    if (forms::activeForm() == this)
        forms::setActive(nullptr);
}
