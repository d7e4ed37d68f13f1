// The RF button of the analyzer screen, the RF switch of the whole program: its guards, the
// preparation and checks of a start and of a stop, the abandon of a start and the error handler
// (the screen lock is in frmMain_lock.cpp). The switch's work itself is engine::rfRun
// (engine/RfRun.h): the carrier sequences and the measurement run, one task the run's owner holds
// from the switch's start on (its steps go on from the event loop); a stop asks that task for its
// off pass, or hands the owner an off pass of its own when no task is on; both run against the
// screens through AnalyzerRfRunFace.
#include "screens/ui/frmMain.h"

#include "core/link/RfCommands.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "engine/LogRows.h"
#include "engine/RfRun.h"
#include "engine/RunError.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/AnalyzerRfRunFace.h"
#include "screens/ui/RunSwitch.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <memory>
#include <utility>

namespace {

const QColor kLightGrey(192, 192, 192);

frmMainTop* fieldScreen() { return forms::get<frmMainTop>(); }

frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }

} // namespace

bool frmMain::sweepMode() const { return CWbtnmode(2).Value(); }

void frmMain::Rf_Button_Off() { run::owner().stop(run::Why::RunEnd); }

run::Kind frmMain::runKind() const { return sweepMode() ? run::Kind::Sweep : run::Kind::Measure; }

// A change of the RF switch asks the run's owner, which runs the switch's work (Rf_Work).
void frmMain::CWbtngen_ValueChanged(bool value)
{
    runswitch::changed(*CWbtngen, value, runKind(), run::Who::AnalyzerTouch, run::Why::AnalyzerTouch,
                       [this](bool on) { Rf_Work(on); }, [this] { CWbtngen->setEnabled(true); });
}

namespace {

// The switch's work, one task the run's owner holds. Set on, its first step runs the switch's
// guards: a refusal abandons the start, and the task's off pass follows. Then the start and the
// run, or the off pass alone. A run-time error that ended it is kept for the owner's end of the
// task.
coro::Task<> rfTask(QPointer<frmMain> form, bool on, std::shared_ptr<engine::Trap> error)
{
    AnalyzerRfRunFace face(*form);
    const bool start = on && form->Rf_Guards(true);
    coro::Task<engine::Trap> work = engine::rfRun(face, start);
    *error = co_await work;
}

} // namespace

void frmMain::Rf_Work(bool value)
{
    QPointer<frmMain> self(this);
    if (!value) {
        if (!Rf_Guards(false))
            return;
        // The run's task takes the stop as a request, whether it comes from outside (the task
        // waits) or from one of the task's own steps (a refused start, a fault, a failed link):
        // its off pass is its own next step. Without a task (an error's end) the off pass is a
        // task of its own. Nothing of it runs inside this call.
        if (run::owner().rfTaskOn()) {
            run::owner().askRfOff();
            return;
        }
    }
    // The run goes on from the event loop once its first step waits; its error handler runs when
    // it has ended (RF off, then the alert).
    auto error = std::make_shared<engine::Trap>();
    run::owner().runRf(rfTask(self, value, error), [self, error] {
        if (*error && self)
            self->Error_Handler(**error);
    });
}

// The guards of the switch's work.
bool frmMain::Rf_Guards(bool value)
{
    if (value) {
        frmswppara* swp = forms::frmswppara_();
        if ((sweepMode() && swp->CmbSWPIM->ListCount() == 0) ||
            swp->CWeditswpfreq(1).Value() >= swp->CWeditswpfreq(2).Value()) {
            Abandon_Start();
            run::owner().showOnceOff(
                [] { Message_Box("Out of range the frequency band.", msgstyle::Error, "Frequency ERROR"); });
            return false;
        }
    }
    // Alt+F4 held (the program is being closed with it): a start is abandoned, and its off pass
    // only switches both amplifiers off (rfOffSequence), as a stop's does.
    if (value && G.Alt_F4_Held == -1) {
        Abandon_Start();
        return false;
    }
    if (!value && run::owner().sweepRunning()) {
        // With Alt+F4 held the sweep's carriers go off at once, not after its cycle: the loop
        // ends at its next step (its stop asked, to end now) and the run's off pass follows.
        if (G.Alt_F4_Held == -1) {
            run::owner().askSweepStop();
            run::owner().endSweepNow();
            return true;
        }
        // The running sweep finishes its cycle and then switches RF off itself.
        run::owner().askSweepStop();
        forms::get<frmMainTop>()->CWbtnRF->setEnabled(false);
        Timer_rf->setEnabled(false);
        Timer_Sweep->setEnabled(false);
        CWbtngen->setEnabled(false);
        return false;
    }
    return true;
}

// The preparation of a start; false when a check refused it (the start was abandoned).
bool frmMain::Rf_On_Preparation()
{
    // An aging run that was on has ended with its stop sequence already (the run owner's
    // hand-over at every RF start).
    forms::get<frmMainTop>()->CWBtAging->setEnabled(false);
    CWBtAging->setEnabled(false);
    CWBtUL->setEnabled(false);

    if (sweepMode()) {
        G.Swp_Up_Max.fill(-200);
        G.Swp_Down_Max.fill(-200);
        G.Swp_Up_Min.fill(0);
        G.Swp_Down_Min.fill(0);
        lbl_Time->setCaption("00:00:00");
        ClearSweepData();
        Rf_time_reset();
        CWGraph3->Cursors(4).setVisible(false);
        CWGraph3->Cursors(5).setVisible(false);
        if (CWbtnswpsingle->Value()) {
            Timer_Sweep->setEnabled(false);
            lbl_Time->hide();
        } else {
            Timer_Sweep->setEnabled(true);
            lbl_Time->show();
        }
    }

    // Per-run state: slot extremes and the row collections of this run.
    G.Slot_Max.fill(-200);
    G.Slot_Max2.fill(-200);
    G.Slot_Min.fill(0);
    G.Slot_Min2.fill(0);
    G.Meas_Stored = 0;
    G.Log_Rows = std::make_shared<engine::LogRows>();
    G.Log_Rows2 = std::make_shared<engine::LogRows>();
    G.Swp_Summary_Rows = std::make_shared<QStringList>();

    // The min/max labels of the previous run.
    for (int a = 1; a <= 4; ++a) {
        for (CWGraph* g : {CWGraph1, CWGraph2, CWGraph6, CWGraph7})
            g->Annotations(a).setCaption(QString());
        CWGraph1->Annotations(a).setVisible(false);
        CWGraph2->Annotations(a).setVisible(false);
    }

    forms::get<frmMainTop>()->CWbtnRF->setEnabled(false);
    if (!sweepMode())
        CWbtngen->setEnabled(false);
    // A dual-band unit starts as any other: this program asks nothing between the preparation
    // and the checks.
    if (!Start_Checks())
        return false;
    Level_Setup();
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(true);
    ++m_runStarts;
    return true;
}

// The start checks C1 to C5; false after a refusal (message shown, start abandoned).
bool frmMain::Start_Checks()
{
    // The carriers are off and the screens show RF off before the message waits for the
    // operator.
    auto refuse = [this](const QString& text, int style, const QString& title) {
        Abandon_Start();
        run::owner().showOnceOff([text, style, title] { Message_Box(text, style, title); });
        return false;
    };
    // A restart or a close is under way: nothing starts, and no message waits for a person in
    // the middle of it.
    if (!leaving::mayStart()) {
        Abandon_Start();
        return false;
    }
    // A link that reported a failure sends nothing until it is cleared: no start on it.
    if (const std::optional<StartRefusal> r = Link_Start_Refusal())
        return refuse(r->text, r->style, r->title);
    frmParameter* par = forms::frmParameter_();
    if (par->CWeditfreq(1).Value() == par->CWeditfreq(2).Value())
        return refuse("CHECK! Set Frequencies, Carrier1 and Carrier2!", msgstyle::Error, "Frequency ERROR");
    if (run::owner().sweepHeld())
        run::owner().setSweepHeld(false);
    if (sweepMode() && G.Sweep_Order[0] == 0)
        return refuse("IM order out of range the frequency band. ", msgstyle::Error, "IM order ERROR");
    if (!sweepMode()) {
        const bool none1 = G.Im_Freq[0] == 0;
        const bool none2 = G.Im_Freq2[0] == 0;
        const bool none = (G.Screen_Mode == 0 && none1 && none2) ||
                          (G.Screen_Mode == 1 && none1) || (G.Screen_Mode == 2 && none2);
        if (none)
            return refuse("IM order out of range the frequency band.", msgstyle::Error, "IM order ERROR");
    }
    return true;
}

// The levels to send, and on the main field screen the power ramp with its indicators.
void frmMain::Level_Setup()
{
    m_rampPlanned = false;
    if (G.Analyzer_On == 1) {
        G.Tx_Level_Set = G.Tx_Level;
        return;
    }
    frmMainTop* field = fieldScreen();
    forms::get<frmMainTop>()->Rssi_Poll(false);
    field->Label2(2).setEnabled(false);
    field->Label2(3).setEnabled(false);
    G.Spu_Count = 0;
    if (G.Rf_On_Time != 9)
        Timer_rf->setEnabled(true);
    auto readouts = [field](bool on) {
        for (int i : {1, 0, 4})
            field->Label2(i).setEnabled(on);
        field->lblimdbm(0).setEnabled(on);
        field->lblimdbc(0).setEnabled(on);
    };
    if (G.Tx_Level[0] == 0 || G.Spu_Time == 0 || G.Tx_Level[1] == 0) {
        G.Tx_Level_Set = G.Tx_Level;
        field->lbspu->setForeColor(kLightGrey);
        field->Timer2->setEnabled(false);
        field->lbltimespu->hide();
        readouts(true);
        return;
    }
    m_rampPlanned = true;
    if (frmMDI* f = frame())
        f->Timer_spu->setEnabled(true);
    field->Timer2->setEnabled(true);
    readouts(false);
    field->lbltimespu->show();
    field->lbspu->setForeColor(QApplication::palette().color(QPalette::WindowText));
    G.Tx_Level_Set = {20.0f, 20.0f};
    frmParameter* par = forms::frmParameter_();
    G.Alc_Saved = par->CWButton1->Value() ? 1 : 0;
    par->CWButton1->setValue(false);
}

void frmMain::Rf_Off_Preparation()
{
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(false);
    Timer_rf->setEnabled(false);
    Timer_Sweep->setEnabled(false);
    G.Sweep_Start_Hit = 0;
    G.Sweep_Stop_Hit = 0;
    if (G.Analyzer_On == 0) {
        if (frmMDI* f = frame())
            f->Timer_spu->setEnabled(false);
        G.Tx_Level_Set = G.Tx_Level;
        fieldScreen()->lbspu->setForeColor(kLightGrey);
        if (G.Alc_Saved == 1)
            forms::frmParameter_()->CWButton1->setValue(true);
        G.Alc_Dirty = 1;
    }
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(true);
}

// The buttons the start locked (both aging buttons, single sweep, the band), usable again once
// the stop's off frames are out: no other run or band change is offered while an amplifier may
// still be on.
void frmMain::Rf_Off_Release()
{
    CWBtAging->setEnabled(true);
    forms::get<frmMainTop>()->CWBtAging->setEnabled(true);
    CWbtnswpsingle->setEnabled(true);
    CWBtUL->setEnabled(true);
}

void frmMain::End_Of_Call()
{
    if (!run::owner().analyzerRfOn())
        CWbtngen->setEnabled(true);
}

// A start abandoned: RF off as after an error, through the active screen's switch.
void frmMain::Abandon_Start()
{
    QPointer<frmMain> self(this);
    run::owner().stop(run::Why::Error);
    if (self)
        CWbtngen->setEnabled(true);
}

// A run-time error ended the handler's work: RF off through the RF switch of the active screen
// (the run's owner), then the alert. RF is off before the alert waits for a person.
void frmMain::Error_Handler(const engine::RunError& e)
{
    run::owner().setSweepRunning(false);
    run::owner().stop(run::Why::Error);
    const QString text = engine::alertText(e);
    run::owner().showOnceOff([text] { Message_Box(text, engine::kAlertStyle, engine::kAlertTitle); });
}
