// The aging run: both carriers on at 35.0 dBm with ALC off and receiver bandwidth index 2, for
// the aging time or until it is stopped, while both measurement screens are locked. Nothing is
// measured. The aging buttons of both screens start and stop it through the run's owner; the
// main field screen's button's work calls Aging_RF_Switch as this screen's does.
//
// Setting the main field screen's aging button (as the program's own change) runs its handler,
// which calls Aging_RF_Switch again: a run started or stopped from this screen's button, the
// remote command or the aging timer runs its sequence once more, nested, and sends its commands
// twice.
//
// Every way a run ends goes through the stop sequence, and the stop sequence always gives the
// screens back, whatever happens to its frames.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/RunSwitch.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>

namespace {

// The fixed carrier level of a run, dBm x 10 (no level offset).
constexpr int kAgingLevel = 350;
constexpr int kAgingBandwidth = 2;

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLightGrey(192, 192, 192);

frmMainTop* fieldScreen() { return forms::get<frmMainTop>(); }
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }

void sendByte(int command, int index, int data)
{
    G.Tx_Data[6] = static_cast<uint8_t>(data);
    Send_Command(6, 0, command, index);
}

void sendWord(int command, int index, double value)
{
    seriallink::putWord(6, value);
    Send_Command(7, 0, command, index);
}

// The main window's menu items a run locks.
void menusEnabled(bool on)
{
    if (frmMDI* f = frame())
        for (QAction* a : {f->mnuconnection, f->mnuquit, f->mnudistance, f->mnuinitial,
                           f->mnuktrnconfig})
            a->setEnabled(on);
}

// The navigation of both screens that a run locks (RF and aging buttons apart).
void navigationEnabled(frmMain& m, bool on)
{
    frmMainTop* f = fieldScreen();
    for (int i = 0; i <= 6; ++i)
        f->CWbtnselect(i).setEnabled(on);
    for (CWButton* b : {f->CWbtpfd, f->CWButton2, f->CWbtdata})
        b->setEnabled(on);
    f->Image1->setVisible(!on);
    const QPalette& sys = QApplication::palette();
    m.CWbtnselect(0).setEnabled(on);
    m.CWbtnselect(0).setForeColor(sys.color(on ? QPalette::WindowText : QPalette::Dark));
    m.CWbtnreturn->setEnabled(on);
    for (int i = 0; i <= 2; ++i)
        m.CWbtnmode(i).setEnabled(on);
    for (CWButton* b : {m.CWButton2, m.CWbtnswppara, m.CWBtUL, m.CWbtnswphold, m.CWbtnswpsingle})
        b->setEnabled(on);
}

// Both RF buttons and both aging buttons.
void runButtonsEnabled(frmMain& m, bool on)
{
    m.CWbtngen->setEnabled(on);
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(on);
    m.CWBtAging->setEnabled(on);
    forms::get<frmMainTop>()->CWBtAging->setEnabled(on);
}

void carrierLevels(frmMain& m, const QString& text1, const QString& text2)
{
    m.lblpower(1).setCaption(text1);
    m.lblpower(2).setCaption(text2);
    forms::get<frmMainTop>()->lblpower(1).setCaption(text1);
    forms::get<frmMainTop>()->lblpower(2).setCaption(text2);
}

// The start; every failure ends the run through the aging buttons (the stop sequence).
void agingStart(frmMain& m)
{
    QPointer<frmMain> self(&m);
    QPointer<frmMainTop> f(fieldScreen());

    navigationEnabled(m, false);
    runButtonsEnabled(m, false);

    // Waits, pauses and messages process events: the aging timer or the remote command may end
    // the run meanwhile, and then nothing more is sent.
    auto stillOn = [&] { return self && f && f->CWBtAging->Value(); };

    runswitch::programSet(*f->CWBtAging, true);
    // The nested start through the main field screen's button failed and stopped the run.
    if (!stillOn())
        return;
    // Started once: the nested start has them running already, and the clock keeps its beat.
    for (PTimer* t : {f->Timer_RFOut, m.Timer_RFOut, m.Timer_Aging})
        if (!t->Enabled())
            t->setEnabled(true);

    // A restart or a close under way: no run starts (the release ends what the nested start
    // began, with its off frames).
    if (!leaving::mayStart()) {
        run::owner().stop(run::Why::AgingEnd);
        return;
    }
    // A link with no reply to its last exchange, or one that reported a failure and would send
    // nothing: no start on it. The nested start may have switched the carriers on: the run ends
    // (its stop sends the off frames) before the message waits for a person.
    if (const std::optional<StartRefusal> r = Link_Start_Refusal()) {
        run::owner().stop(run::Why::AgingEnd);
        Message_Box(r->text, r->style, r->title);
        return;
    }

    if (G.Analyzer_On == 0) {
        forms::get<frmMainTop>()->Rssi_Poll(false);
        f->Label2(2).setEnabled(false);
        f->Label2(3).setEnabled(false);
    }
    G.Tx_Level_Set = G.Tx_Level;
    m.lblindpower->setForeColor(kRed);
    m.lblindpower->setCaption("POWER ON");
    menusEnabled(false);
    m.CWbtnreturn->setEnabled(false);
    f->CWbtnselect(1).setEnabled(false);

    // A link message raised by the start (a lost reply, a frame error) waits until a failed
    // start's stop has switched the carriers off.
    messagebox::Hold hold;
    // No reply to the start, the ALC or the previous exchange, or a reported frame error (the
    // link would send nothing more): the run ends.
    auto replied = [&] {
        if (!stillOn())
            return false;
        if (Wait_Reply() && G.Comm_Fail != 1 && stillOn())
            return true;
        if (stillOn())
            run::owner().stop(run::Why::AgingEnd);
        return false;
    };
    if (!replied())
        return;
    sendByte(rfcmd::Start, 0, 0);
    if (!replied())
        return;
    sendByte(rfcmd::Alc, 0, 0);
    m.lblindalc->setForeColor(kYellow);
    m.lblindalc->setCaption("ALC OFF");
    f->lbalc->setForeColor(kLightGrey);
    if (!replied())
        return;
    sendByte(rfcmd::Bandwidth, 0, kAgingBandwidth);

    // In sweep mode the unit keeps the carrier frequencies it has.
    const bool sweep = m.CWbtnmode(2).Value();
    frmParameter* par = forms::frmParameter_();
    for (int k = 1; k <= 2; ++k) {
        if (!sweep)
            sendWord(rfcmd::Frequency, k, par->CWeditfreq(k).Value() * 10.0);
        sendByte(rfcmd::Path, k, 0);
        Delay_Sec(0.2f);
        if (!stillOn())
            return;
        sendByte(rfcmd::Hpa, k, 1);
        sendWord(rfcmd::Level, k, kAgingLevel);
        carrierLevels(m, "35.0", "35.0");
    }
    // The carriers' frames failed on the way: some may be on, the rest were never sent.
    if (!replied())
        return;
    Delay_Sec(1.3f);
    if (!stillOn())
        return;
    // The run can be stopped now.
    m.CWBtAging->setEnabled(true);
    forms::get<frmMainTop>()->CWBtAging->setEnabled(true);
    run::owner().carriersOn();
}

// The stop. A link that fails on the way skips the frames still to come but the HPA-off ones
// (Send_Rf_Off_Frames); the screens come back in every case. An RF start over the run ends it
// here first (the run owner's hand-over), with the same frames, before the RF start sends its own.
void agingStop(frmMain& m)
{
    QPointer<frmMain> self(&m);
    QPointer<frmMainTop> f(fieldScreen());

    navigationEnabled(m, true);
    runswitch::programSet(*f->CWBtAging, false);
    if (!self || !f)
        return;
    m.Timer_Aging->setEnabled(false);
    runButtonsEnabled(m, false);
    m.Timer_RFOut->setEnabled(false);
    f->Timer_RFOut->setEnabled(false);
    f->lblRFOn->hide();

    Send_Rf_Off_Frames();
    if (!self || !f)
        return;

    m.lblindpower->show();
    m.lblindpower->setForeColor(kYellow);
    m.lblindpower->setCaption("POWER OFF");
    menusEnabled(true);
    m.CWbtnreturn->setEnabled(true);
    f->CWbtnselect(1).setEnabled(true);
    runButtonsEnabled(m, true);
    carrierLevels(m, vb::Format(G.Tx_Level_Set[0], "##.0"), vb::Format(G.Tx_Level_Set[1], "##.0"));
    if (G.Alc_Off != 0) {
        m.lblindalc->setForeColor(kYellow);
        m.lblindalc->setCaption("ALC OFF");
        f->lbalc->setForeColor(kLightGrey);
    } else {
        m.lblindalc->setForeColor(kRed);
        m.lblindalc->setCaption("ALC ON");
        f->lbalc->setForeColor(QApplication::palette().color(QPalette::ButtonText));
    }
    if (G.Analyzer_On == 0) {
        forms::get<frmMainTop>()->Rssi_Poll(true);
        f->Label2(2).setEnabled(true);
        f->Label2(3).setEnabled(true);
    }
    run::owner().carriersOff();
}

} // namespace

void frmMain::buildAging()
{
    Timer_Aging = new PTimer(this);
    Timer_Aging->setEnabled(false);
    Timer_Aging->setInterval(1000);
    Timer_Aging->onTimer = [this] { Timer_Aging_Timer(); };
    CWBtAging->onValueChanged = [this](bool v) { CWBtAging_ValueChanged(v); };
}

void frmMain::CWBtAging_ValueChanged(bool value)
{
    runswitch::changed(*CWBtAging, value, run::Kind::Aging, run::Who::AnalyzerTouch, run::Why::AgingAnalyzerTouch,
                       [this](bool on) { Aging_RF_Switch(on); });
}

void frmMain::Aging_RF_Switch(bool on)
{
    if (on)
        agingStart(*this);
    else
        agingStop(*this);
}

void frmMain::Timer_Aging_Timer()
{
    agingClock.tick();
    if (!agingClock.limitReached(G.Aging_Time))
        return;
    Timer_Aging->setEnabled(false);
    QPointer<frmMain> self(this);
    run::owner().stop(run::Why::AgingEnd);
    if (self)
        Aging_time_reset();
}

void frmMain::Aging_time_reset() { agingClock.reset(); }
