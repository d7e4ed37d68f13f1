#include "sites/ui/frmEQPmanager.h"

#include "core/band/BandCatalog.h"
#include "core/state/Globals.h"
#include "core/link/RfCommands.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/Twips.h"
#include "platform/ui/controls/VbFrame.h"

#include <QPointer>

namespace {

const char* const kRowTitles[] = {
    "HPA1 Output",       "HPA2 Output",       "HPA1 ON/OFF",       "HPA2 ON/OFF",
    "HPA1 Temperature",  "HPA2 Temperature",  "HPA1 Over Power",   "HPA2 Over Power",
    "HPA1 Temp. Status", "HPA2 Temp. Status", "Synthesizer1 Lock", "Synthesizer2 Lock",
    "Local OSC1 Lock",   "Local OSC2 Lock",   "HPA1 Reverse",      "HPA2 Reverse",
    "FAN Operating"};

const char* const kAgingTimes[] = {"Cont.",   "1 min.",  "2 min.",  "5 min.",
                                   "10 min.", "20 min.", "30 min.", "1 hour"};

} // namespace

frmEQPmanager::frmEQPmanager()
{
    buildSettingsFace();
    buildSelfTestFace();

    QPointer<frmEQPmanager> self(this);
    hooks().selfTestLabel = [self](int element, const QString& text) {
        if (self && self->lblrequest.contains(element))
            self->lblrequest(element).setCaption(text);
    };
    hooks().selfTestButtonEnabled = [self](bool on) {
        if (self)
            self->CWbtnselftest->setEnabled(on);
    };
}

void frmEQPmanager::buildSettingsFace()
{
    Frame1 = new VbFrame("KTRN Management", this);
    Frame1->setObjectName("Frame1");
    Frame1->Move(30, 120, 7000, 4000);
    auto* eqpTitle = new VbLabel("Equipment :", Frame1);
    eqpTitle->Move(240, 400, 1800, 360);
    CmbEqp = new VbComboBox(Frame1);
    CmbEqp->setObjectName("CmbEqp");
    CmbEqp->Move(2100, 360, 3600, 420);
    CmbEqp->onClick = [this] { CmbEqp_Click(); };
    optband.add(0, new VbOptionButton("Band 1 :", Frame1));
    optband.add(1, new VbOptionButton("Band 2 :", Frame1));
    optband(0).Move(2100, 960, 1500, 360);
    optband(1).Move(3700, 960, 1500, 360);
    optband(0).setValue(true);
    auto* agingTitle = new VbLabel("Aging Time :", Frame1);
    agingTitle->Move(240, 1600, 1800, 360);
    cmbAging = new VbComboBox(Frame1);
    cmbAging->setObjectName("cmbAging");
    cmbAging->Move(2100, 1560, 1800, 420);
    cmbAging->onChange = [this] { cmbAging_Change(); };
}

void frmEQPmanager::buildSelfTestFace()
{
    Frame2 = new VbFrame("Self Test", this);
    Frame2->setObjectName("Frame2");
    Frame2->Move(60, 120, 9000, 7600);
    const int rows = int(std::size(kRowTitles));
    for (int i = 0; i < rows; ++i) {
        Label1.add(i, new VbLabel(kRowTitles[i], Frame2));
        Label1(i).Move(240, 360 + i * 400, 2600, 360);
    }
    for (int i = 0; i <= 24; ++i) {
        lblrequest.add(i, new VbLabel(Frame2));
        const int row = i < rows ? i : rows - 1;
        lblrequest(i).Move(3000 + (i < rows ? 0 : 2400), 360 + row * 400, 2200, 360);
    }
    for (int hidden : {10, 21, 22, 23, 24})
        lblrequest(hidden).hide();
    CWbtnselftest = new CWButton(this);
    CWbtnselftest->setObjectName("CWbtnselftest");
    CWbtnselftest->setCaption("SELF TEST");
    CWbtnselftest->setMode(CWButton::Mode::Momentary);
    CWbtnselftest->Move(9600, 7000, 2000, 700);
    CWbtnselftest->onValueChanged = [this](bool v) { CWbtnselftest_ValueChanged(v); };
}

void frmEQPmanager::Form_Load()
{
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    G.Eqp_Form_Open = 1;
    for (const QString& name : bandcatalog::listNames())
        CmbEqp->AddItem(name);
    for (const char* t : kAgingTimes)
        cmbAging->AddItem(t);
    CmbEqp->setListIndex(bandcatalog::positionOf(G.Eqp_Band));
}

void frmEQPmanager::Form_Activate()
{
    if (forms::loaded<frmMDI>())
        forms::get<frmMDI>()->window_set();
}

void frmEQPmanager::Form_Unload(int& cancel) { G.Eqp_Form_Open = 0; }

int frmEQPmanager::ListIndex() const { return CmbEqp->ListIndex(); }
void frmEQPmanager::setListIndex(int position) { CmbEqp->setListIndex(position); }
bool frmEQPmanager::Band1Chosen() const { return optband(0).Value(); }

void frmEQPmanager::CmbEqp_Click()
{
    const bool dual = CmbEqp->Text().startsWith(QLatin1String("Dual:"));
    if (dual)
        G.Dual_Mode = "DUAL";
    optband(0).setVisible(dual);
    optband(1).setVisible(dual);
}

void frmEQPmanager::cmbAging_Change() { G.Aging_Time = static_cast<short>(cmbAging->ListIndex()); }

void frmEQPmanager::CWbtnselftest_ValueChanged(bool value)
{
    if (!value)
        return;
    G.Self_Test_Busy = 1;
    if (G.Rf_On == 0) {
        Self_Test_Read();
        G.Self_Test_Busy = 0;
    }
}
