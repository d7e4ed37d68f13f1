#include "screens/ui/ScreenHooks.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Readouts.h"
#include "core/state/RunOwner.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbLabel.h"
#include "screens/PowerRamp.h"
#include "screens/ui/ConfigApply.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QLabel>

namespace {

// frmMDI.Timer_spu: one step of the power ramp, which belongs to the main field screen; it waits
// while the analyzer screen is in use.
bool powerRampTick()
{
    if (G.Analyzer_On != 0)
        return false;
    bool ended = false;
    if (powerramp::advance(G.Tx_Level_Set, G.Tx_Level, G.Spu_Time, G.Spu_Count)) {
        frmMainTop* field = forms::get<frmMainTop>();
        field->lbspu->setForeColor(QColor(192, 192, 192));
        field->Timer2->setEnabled(false);
        field->lbltimespu->hide();
        G.Spu_Count = 0;
        if (G.Alc_Saved == 1)
            forms::frmParameter_()->CWButton1->setValue(true);
        G.Alc_Dirty = 1;
        for (int i : {0, 1, 4})
            field->Label2(i).setEnabled(true);
        field->lblimdbm(0).setEnabled(true);
        field->lblimdbc(0).setEnabled(true);
        ended = true;
    }
    G.Level_Dirty = 1;
    return ended;
}

// What the data log and the reports read of the main field screen.
void readFieldScreen(logbook::FieldReadouts& r)
{
    frmMainTop* f = forms::get<frmMainTop>();
    r.dbc = f->lblimdbc(0).Caption();
    r.dbm = f->lblimdbm(0).Caption();
    r.rssi = f->lblrssi->Caption();
    r.freq1 = f->lblfreq(1).Caption();
    r.freq2 = f->lblfreq(2).Caption();
    r.power1 = f->lblpower(1).Caption();
    r.power2 = f->lblpower(2).Caption();
}

// What the history file and the print form read of the analyzer screen, the parameter editor
// and the sweep dialog.
void readAnalyzerScreen(logbook::AnalyzerReadouts& r)
{
    frmMain* a = forms::get<frmMain>();
    r.freq1 = a->lblfreq(1).Caption();
    r.freq2 = a->lblfreq(2).Caption();
    r.power1 = a->lblpower(1).Caption();
    r.power2 = a->lblpower(2).Caption();
    r.mode = -1;
    for (int i = 0; i <= 2; ++i)
        if (a->CWbtnmode(i).Value())
            r.mode = i;
    frmParameter* par = forms::frmParameter_();
    r.editFreq1 = par->CWeditfreq(1).Value();
    r.editFreq2 = par->CWeditfreq(2).Value();
    r.offset = par->CWeditoffset(1).Value();
    r.imFreq = par->CWeditimfreq->Value();
    r.alcOn = par->CWButton1->Value();
    r.sweepTime = forms::frmswppara_()->CWeditswptime->Value();
}

// The run switches of both screens, as the run's owner reaches them.
void installRunSwitches()
{
    run::Switches s;
    // The analyzer screen holds the RF run whichever screen is shown: it is loaded for it.
    s.analyzer.show = [](bool on) { forms::get<frmMain>()->CWbtngen->showValue(on); };
    s.analyzer.work = [](bool on) { forms::get<frmMain>()->Rf_Work(on); };
    s.field = [](bool on) {
        if (forms::loaded<frmMainTop>())
            forms::get<frmMainTop>()->rfWork(on);
    };
    run::owner().setSwitches(std::move(s));
    // Both aging buttons show the aging run as the owner announces it: on from its start until a
    // stop is asked of it.
    run::owner().watch([](run::State) {
        const bool on = run::owner().agingOn();
        if (forms::loaded<frmMain>())
            forms::get<frmMain>()->CWBtAging->showValue(on);
        if (forms::loaded<frmMainTop>())
            forms::get<frmMainTop>()->CWBtAging->showValue(on);
    });
}

// What the link and the main window report: frames going out and in, the connection check,
// the reverse-power alarm, remote control.
void installLinkHooks(Hooks& h)
{
    h.linkActivity = [](int way, bool on) {
        if (forms::loaded<frmMain>() && forms::get<frmMain>()->CWbtnled.contains(way))
            forms::get<frmMain>()->CWbtnled.at(way)->setValue(on);
    };
    h.connectionChecked = [] { forms::get<frmMain>()->CWbtngen->setEnabled(true); };
    h.reverseAlarmShown = [](bool shown) {
        forms::get<frmMain>()->lbl_Reverse->setVisible(shown);
        forms::get<frmMainTop>()->lbl_Reverse->setVisible(shown);
    };
    h.remoteControlChanged = [](bool on) { forms::get<frmMainTop>()->showRemotePanel(on); };
}

// The screens the main window loads, shows and steps (the field screen's power ramp).
void installFrameHooks(Hooks& h)
{
    h.powerRampTick = [] { return powerRampTick(); };
    h.showFieldScreen = [] { forms::get<frmMainTop>()->Show(); };
    h.setFieldScreenEnabled = [](bool on) { forms::get<frmMainTop>()->setFormEnabled(on); };
    h.loadScreens = [] {
        forms::get<frmParameter>();
        if (frmMain* main = forms::get<frmMain>()) {
            main->Show();
            main->Hide();
        }
    };
}

// What the records, reports and captures read of the screens.
void installReadingHooks(Hooks& h)
{
    h.fieldReadouts = [](logbook::FieldReadouts& r) { readFieldScreen(r); };
    h.analyzerGraphArea = [] {
        return forms::loaded<frmMain>() ? forms::get<frmMain>()->Graph_Area() : QRect();
    };
    h.analyzerReadouts = [](logbook::AnalyzerReadouts& r) { readAnalyzerScreen(r); };
}

} // namespace

void installScreenHooks()
{
    Hooks& h = hooks();
    installRunSwitches();
    installLinkHooks(h);
    installFrameHooks(h);
    installReadingHooks(h);
    installConfigHooks();
}
