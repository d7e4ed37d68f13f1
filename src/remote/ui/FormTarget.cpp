#include "remote/ui/FormTarget.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "engine/LogRows.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"
#include "sites/ui/frmEQPmanager.h"

#include <QTcpSocket>

namespace remote {

namespace {

frmMain* analyzer() { return forms::get<frmMain>(); }
frmMainTop* field() { return forms::get<frmMainTop>(); }
frmParameter* parameters() { return forms::frmParameter_(); }

VbComboBox* listOf(ImList list)
{
    switch (list) {
    case ImList::Sweep:
        return forms::frmswppara_()->CmbSWPIM;
    case ImList::Band1:
        return analyzer()->Cmbim;
    case ImList::Band2:
        return analyzer()->Cmbim2;
    }
    return nullptr;
}

} // namespace

std::optional<run::Kind> FormTarget::runOn() const
{
    const run::Owner& o = run::owner();
    return o.runOn() ? std::optional(o.runKind()) : std::nullopt;
}

bool FormTarget::rfSwitchOn() const { return run::owner().rfSwitchOn(); }
bool FormTarget::rfShownOn() const { return run::owner().rfShownOn(); }

void FormTarget::setRfButton(bool on)
{
    if (!on) {
        switchRfOff();
        return;
    }
    run::owner().start(analyzer()->CWbtnmode(2).Value() ? run::Kind::Sweep : run::Kind::Measure, run::Who::Remote);
}

// The client ends the run, or its connection or loss does.
void FormTarget::switchRfOff() { run::owner().stop(run::Why::Remote); }
void FormTarget::stopRfRun() { run::owner().stopRfRun(run::Why::Remote); }

bool FormTarget::agingSwitchOn() const { return run::owner().agingOn(); }

int FormTarget::mode() const
{
    frmMain* a = analyzer();
    for (int i = 0; i <= 2; ++i)
        if (a->CWbtnmode.contains(i) && a->CWbtnmode(i).Value())
            return i;
    return 0;
}

void FormTarget::setMode(int index) { analyzer()->chooseMode(index); }
bool FormTarget::upperBand() const { return analyzer()->CWBtUL->Value(); }
void FormTarget::setUpperBand(bool on) { analyzer()->CWBtUL->setValue(on); }
bool FormTarget::singleSweep() const { return analyzer()->CWbtnswpsingle->Value(); }

void FormTarget::setSingleSweep(bool on) { analyzer()->chooseSingleSweep(on); }

// A stop releases whichever screen's aging button started the run.
void FormTarget::setAging(bool on)
{
    if (on)
        analyzer()->startAging(run::Who::Remote);
    else
        run::owner().stop(run::Why::AgingEnd);
}
void FormTarget::setReference(double v) { analyzer()->CWeditref->setValue(v); }
void FormTarget::changeUnit(int unit)
{
    short sw = static_cast<short>(unit);
    analyzer()->Change_Unit(sw);
}

void FormTarget::graphSet(int view)
{
    short v = static_cast<short>(view);
    analyzer()->Graph_Set(v);
}

void FormTarget::showAnalyzerScreen()
{
    frmMainTop* f = field();
    f->Timer_rssi->setEnabled(false);
    for (int i : {1, 0, 4})
        f->Label2(i).setEnabled(true);
    f->lblimdbm(0).setEnabled(true);
    f->lblimdbc(0).setEnabled(true);
    analyzer()->Show();
    f->Hide();
}

// The field screen's activation reads the unit's band and decides a restart when it differs: it
// starts inside the command, whose answer waits for its end (the run's owner counts it as a
// screen change), so the client's next command comes after that decision, never on the old
// band's values while the activation waits. With the field screen in front already no
// activation is queued by showing it: it runs all the same, so that SET SCREEN 0 starts the link
// over (after a device came back) on either screen.
void FormTarget::showFieldScreen()
{
    frmMainTop* f = field();
    const bool inFront = forms::activeForm() == f;
    f->Show();
    if (inFront && !f->activationDue())
        f->runActivate();
    else
        f->activateNow();
}

QString FormTarget::rssiText() const { return field()->lblrssi->Caption(); }

void FormTarget::setBarPointers(double p1, double p23)
{
    CWSlide* bar = field()->CWSlide1;
    bar->Pointers(1).setValue(p1);
    bar->Pointers(2).setValue(p23);
    bar->Pointers(3).setValue(p23);
}

double FormTarget::freq(int carrier) const { return parameters()->CWeditfreq(carrier).Value(); }
void FormTarget::setFreq(int carrier, double v) { parameters()->CWeditfreq(carrier).setValue(v); }
double FormTarget::level(int carrier) const { return parameters()->CWeditpower(carrier).Value(); }
void FormTarget::setLevel(int carrier, double v) { parameters()->CWeditpower(carrier).setValue(v); }
double FormTarget::levelMin(int carrier) const { return parameters()->CWeditpower(carrier).Minimum(); }
double FormTarget::levelMax(int carrier) const { return parameters()->CWeditpower(carrier).Maximum(); }
bool FormTarget::alc() const { return parameters()->CWButton1->Value(); }
void FormTarget::setAlc(bool on) { parameters()->CWButton1->setValue(on); }
void FormTarget::enableAlcButton() { parameters()->CWButton1->setEnabled(true); }
double FormTarget::sweepFreq(int carrier) const { return forms::frmswppara_()->CWeditswpfreq(carrier).Value(); }
void FormTarget::setSweepFreq(int carrier, double v) { forms::frmswppara_()->CWeditswpfreq(carrier).setValue(v); }

QStringList FormTarget::listItems(ImList list) const
{
    QStringList items;
    VbComboBox* box = listOf(list);
    for (int i = 0; i < box->ListCount(); ++i)
        items << box->List(i);
    return items;
}

int FormTarget::listIndex(ImList list) const { return listOf(list)->ListIndex(); }
void FormTarget::selectListIndex(ImList list, int index) { listOf(list)->setListIndex(index); }

void FormTarget::selectTimeAxis(int index) { forms::get<frmEQPmanager>()->Select_Time_Axis(index); }
QString FormTarget::timeAxisText() const { return forms::get<frmEQPmanager>()->cmbTime->Text(); }

// The run's lists do not exist before the first RF on: empty then.
RowSnapshot FormTarget::rows(Rows list) const
{
    if (list == Rows::SweepSummary)
        return RowSnapshot::of(G.Swp_Summary_Rows ? *G.Swp_Summary_Rows : QStringList());
    std::shared_ptr<const engine::LogRows> log = list == Rows::Band1 ? G.Log_Rows : G.Log_Rows2;
    if (!log)
        return {};
    return {log->size(), [log](qsizetype i) { return log->row(i); }};
}

RunReadings FormTarget::readingsNow() const { return analyzer()->Readings_Now(); }

void FormTarget::setCaptureKind(CaptureKind kind) { forms::frmMDI_()->Capture_Send_Mode = kind; }
void FormTarget::startCapture()
{
    forms::frmMDI_()->startClientCapture(hook::read(hooks().remoteClient, static_cast<QTcpSocket*>(nullptr)));
}

void FormTarget::remoteDisplay(bool on)
{
    if (!forms::loaded<frmMDI>())
        return;
    if (on)
        forms::frmMDI_()->Remote_on();
    else
        forms::frmMDI_()->Remote_off();
}

} // namespace remote
