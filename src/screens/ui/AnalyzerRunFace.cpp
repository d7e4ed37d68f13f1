/*
 * Carries out the carrier sequences' requests on several forms at once: the analyzer screen
 * through m, the main field screen, the parameter editor and the main window. Calls that touch the
 * analyzer screen test m first and do nothing, or answer false, once it is gone; calls for the
 * other forms alone go ahead without it. The button calls overlap, so their order matters: the
 * last one to set a button decides its state.
 */
#include "screens/ui/AnalyzerRunFace.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLightGrey(192, 192, 192);

// Gives null when the main window is not loaded, so asking for it does not create it; field()
// loads its screen when needed.
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }
frmMainTop* field() { return forms::get<frmMainTop>(); }

} // namespace

AnalyzerRunFace::AnalyzerRunFace(frmMain& analyzer) : m(&analyzer), f(forms::get<frmMainTop>()) {}

// f holds the field screen of the sequence's start and turns null with it. If that screen is
// unloaded and loaded again, field() gives the new one, yet this stays false.
bool AnalyzerRunFace::present() const { return m && f; }

bool AnalyzerRunFace::sweepMode() const { return m && m->sweepMode(); }

double AnalyzerRunFace::carrierFrequency(int k) const { return forms::frmParameter_()->CWeditfreq(k).Value(); }

// Off stops the three timers and hides the RF label. On starts just the timers that are stopped,
// so a repeated call leaves running ones alone, and it does not bring the label back.
void AnalyzerRunFace::agingTimers(bool on)
{
    if (!m)
        return;
    frmMainTop* t = field();
    if (!on) {
        m->Timer_Aging->setEnabled(false);
        m->Timer_RFOut->setEnabled(false);
        t->Timer_RFOut->setEnabled(false);
        t->lblRFOn->hide();
        return;
    }
    // The t inside the braces is still the field screen; in the loop's body t is the timer.
    for (PTimer* t : {t->Timer_RFOut, m->Timer_RFOut, m->Timer_Aging})
        if (!t->Enabled())
            t->setEnabled(true);
}

// Covers the field screen's select buttons 0 to 6; button 7 belongs to recButtonEnabled. Image1
// shows just while navigation is locked.
void AnalyzerRunFace::navigationEnabled(bool on)
{
    if (!m)
        return;
    frmMainTop* t = field();
    for (int i = 0; i <= 6; ++i)
        t->CWbtnselect(i).setEnabled(on);
    for (CWButton* b : {t->CWbtpfd, t->CWButton2, t->CWbtdata})
        b->setEnabled(on);
    t->Image1->setVisible(!on);
    const QPalette& sys = QApplication::palette();
    m->CWbtnselect(0).setEnabled(on);
    // The text colour is set by hand along with the enabled state: the palette's dark shade while
    // locked, its normal window text otherwise.
    m->CWbtnselect(0).setForeColor(sys.color(on ? QPalette::WindowText : QPalette::Dark));
    m->CWbtnreturn->setEnabled(on);
    for (int i = 0; i <= 2; ++i)
        m->CWbtnmode(i).setEnabled(on);
    for (CWButton* b : {m->CWButton2, m->CWbtnswppara, m->CWBtUL, m->CWbtnswphold, m->CWbtnswpsingle})
        b->setEnabled(on);
}

void AnalyzerRunFace::runButtonsEnabled(bool on)
{
    if (!m)
        return;
    m->CWbtngen->setEnabled(on);
    field()->CWbtnRF->setEnabled(on);
    agingButtonsEnabled(on);
}

void AnalyzerRunFace::agingButtonsEnabled(bool on)
{
    if (!m)
        return;
    frmMainTop* t = field();
    m->CWBtAging->setEnabled(on);
    t->CWBtAging->setEnabled(on);
}

void AnalyzerRunFace::menusEnabled(bool on)
{
    if (frmMDI* w = frame())
        for (QAction* a : {w->mnuconnection, w->mnuquit, w->mnudistance, w->mnuinitial, w->mnuktrnconfig})
            a->setEnabled(on);
}

// Sets two buttons that navigationEnabled sets as well. To leave the way back open during a lock,
// call this after navigationEnabled(false); the other way round they end up disabled.
void AnalyzerRunFace::returnEnabled(bool on)
{
    if (!m)
        return;
    frmMainTop* t = field();
    m->CWbtnreturn->setEnabled(on);
    t->CWbtnselect(1).setEnabled(on);
}

void AnalyzerRunFace::rssiPoll(bool on)
{
    frmMainTop* t = field();
    t->Rssi_Poll(on);
    t->Label2(2).setEnabled(on);
    t->Label2(3).setEnabled(on);
}

// Only off makes the label visible; on changes its colour and caption and leaves a hidden label
// hidden.
void AnalyzerRunFace::showPower(bool on)
{
    if (!m)
        return;
    if (!on)
        m->lblindpower->show();
    m->lblindpower->setForeColor(on ? kRed : kYellow);
    m->lblindpower->setCaption(on ? "POWER ON" : "POWER OFF");
}

// The field screen's label changes colour alone; its caption stays.
void AnalyzerRunFace::showAlc(bool on)
{
    if (!m)
        return;
    frmMainTop* t = field();
    m->lblindalc->setForeColor(on ? kRed : kYellow);
    m->lblindalc->setCaption(on ? "ALC ON" : "ALC OFF");
    t->lbalc->setForeColor(on ? QApplication::palette().color(QPalette::ButtonText) : kLightGrey);
}

void AnalyzerRunFace::showCarrierLevels(const QString& level1, const QString& level2)
{
    if (!m)
        return;
    frmMainTop* t = field();
    m->lblpower(1).setCaption(level1);
    m->lblpower(2).setCaption(level2);
    t->lblpower(1).setCaption(level1);
    t->lblpower(2).setCaption(level2);
}

bool AnalyzerRunFace::analyzerPresent() const { return !m.isNull(); }

// The answer comes from the run's owner, not from the button's position, and is false once the
// analyzer screen is gone.
bool AnalyzerRunFace::rfSwitchOn() const { return m && run::owner().analyzerRfOn(); }

double AnalyzerRunFace::levelOffset() const { return forms::frmParameter_()->CWeditoffset(1).Value(); }

bool AnalyzerRunFace::alcButton() const { return forms::frmParameter_()->CWButton1->Value(); }

bool AnalyzerRunFace::rampPlanned() const { return m && m->rampPlanned(); }

void AnalyzerRunFace::fieldRfButtonEnabled(bool on) { field()->CWbtnRF->setEnabled(on); }

void AnalyzerRunFace::rfSwitchEnabled(bool on)
{
    if (m)
        m->CWbtngen->setEnabled(on);
}

void AnalyzerRunFace::recButtonEnabled(bool on) { field()->CWbtnselect(7).setEnabled(on); }

// Sweep mode empties graph 3 and blanks its two captions. The other modes empty four graphs and
// set axis 1 of graphs 2 and 7 back to its start: with a Time_Axis of 60 it runs from 0 to 60.
void AnalyzerRunFace::clearRunGraphs()
{
    if (!m)
        return;
    if (sweepMode()) {
        m->CWGraph3->ClearData();
        m->CWGraph3->Annotations(1).setCaption(QString());
        m->CWGraph3->Annotations(2).setCaption(QString());
        return;
    }
    for (CWGraph* g : {m->CWGraph1, m->CWGraph2, m->CWGraph6, m->CWGraph7})
        g->ClearData();
    for (CWGraph* g : {m->CWGraph2, m->CWGraph7})
        g->Axes(1).SetMinMax(0, G.Time_Axis);
}

// Frees the buttons that lead out of the present mode: 0 and 1 from sweep mode, 2 from the others.
// The present mode's own button is not touched.
void AnalyzerRunFace::modeButtonsReleased()
{
    if (!m)
        return;
    m->Cmbim->setEnabled(true);
    if (sweepMode()) {
        m->CWbtnmode(0).setEnabled(true);
        m->CWbtnmode(1).setEnabled(true);
        m->CWbtnswppara->setEnabled(true);
    } else {
        m->CWbtnmode(2).setEnabled(true);
    }
}

// Without the screen the run is still ended, directly at its owner and with Error as the reason,
// so the owner does not go on holding a start that was given up.
void AnalyzerRunFace::abandonStart()
{
    if (m)
        m->Abandon_Start();
    else
        run::owner().stop(run::Why::Error);
}

void AnalyzerRunFace::focusLevelOffset() { forms::frmParameter_()->CWeditoffset(1).SetFocus(); }

void AnalyzerRunFace::reverseAlarmOff() { Reverse_Timer_Set(0); }

void AnalyzerRunFace::endOfCall()
{
    if (m)
        m->End_Of_Call();
}

