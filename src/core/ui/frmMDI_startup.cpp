// The main window's start-up, restart after a band change, and the two ways the program ends.
#include "core/ui/frmMDI.h"

#include "core/util/AppExit.h"
#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/util/Delay.h"
#include "core/state/Hooks.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "core/util/OsVersion.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/util/SingleInstance.h"
#include "core/util/StaleTemporaries.h"
#include "core/util/Taskbar.h"
#include "core/ui/frminit.h"
#include "platform/Clock.h"
#include "platform/EventPasses.h"
#include "platform/ui/Form.h"
#include "platform/SerialPortBase.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTcpServer>
#include <cstdio>

namespace {

// Time the close gives the RF-off frames and their replies, ms: past it the RF-off steps still
// to come are skipped and the HPA-off frames are written without waiting for replies, so the
// whole close (a reply under way at its start, these frames, the save) ends within 15 s.
constexpr qint64 kCloseDeadlineMs = 8000;

// The unattended close proper: the main window's close, which ends the program once its frames
// are out (or the program ends at once without the window). A signal served in an event pass
// inside one of the RF run's steps (a graph's redraw) starts it there: the close then awaits the
// run's end, so that the step goes on to its next wait and the run's off frames go out whole
// before the close's own.
void closeFromOutside()
{
    if (forms::loaded<frmMDI>())
        forms::get<frmMDI>()->close();
    else
        appexit::End(0);
}

} // namespace

void frmMDI::Start()
{
    // The start-up's waits are a handler's, also at the program's start before the event loop
    // runs: a restart asked for meanwhile waits for its end.
    passes::Handler startUp;
    // No client is served until the start-up is over: one that connects meanwhile waits.
    hook::call(hooks().remoteServe, false);
    frmMDI* frame = forms::get<frmMDI>();
    if (!frame || frame->m_unloaded)
        return;
    // Without a configuration file the start-up applied nothing: the band's start values are,
    // now that the band is known, as the next start applies them from the file. (A file of
    // another band than the unit's has been replaced by them already.)
    if (!QFileInfo::exists(config::filePath()))
        config::startWithInitialValues();
    frame->show();
    // The main field screen is the one child shown; its activation, queued by the show, asks
    // the unit its band, sends the idle state and may decide a restart.
    hooks().showFieldScreen();
    // The start-up is over once that activation has ended (this call comes after its start;
    // its exchanges are a screen change the run's owner waits for): clients are served from then
    // on. A restart the activation decided has a start-up of its own, which serves them at its end.
    passes::postOutermost(frame, [] {
        run::owner().whenSettled([] {
            if (!leaving::active())
                hook::call(hooks().remoteServe, true);
        });
    });
}

void frmMDI::closeUnattended()
{
    if (appexit::unattendedClose())
        return;  // a close is under way already
    appexit::beginUnattendedClose();
    // Quit's close is under way: it is this close, now unattended (a second signal still ends
    // its waits).
    if (leaving::closing())
        return;
    closeFromOutside();
}

void frmMDI::Form_Load()
{
    // Another copy runs: end before touching anything.
    if (SingleInstance::previousInstance()) {
        appexit::End(0);
        m_unloaded = true;
        return;
    }
    // The only copy: what a save of an earlier one left when it was killed can go.
    tempfiles::removeStale();
    taskbar::hide();
    Get_OS_Version();

    // The remote port listens from here on, also while a first start's question waits: a client
    // that connects is held, unanswered, until the start-up is over (Start), as at every start.
    hook::call(hooks().remoteListen);

    // From here on a step that fails is passed over.
    readConfigHead();
    if (G.Cfg_Missing == 2)
        Message_Box("Configration Data is Initialized.", msgstyle::Warning, "");
    G.Band_Width = 2;
    G.Lang_Eng = 2;
    G.Flush_Rx = 0;

    placeFrame();
    G.Level_Offset = 0;
    run::owner().setRfOn(false);
    G.Setup_Start = 0;

    wireLink();
    hook::call(hooks().loadScreens);
    // Touching the main field screen loads it when the configuration did not.
    hook::call(hooks().setFieldScreenEnabled, false);

    mnuhistorystop->setEnabled(false);
    G.Hist_State = HistState::Off;
    G.Site_Title = "Nonamed Nonamed Nonamed";
    G.Dual_Band_Sel = 1;
    panel(4)->setText("Stop History");
    seriallink::setLinkImage(2);

    // A failed band query leaves the configured equipment in place: the unit's band is unknown.
    const QString appliedBand = G.Eqp_Band.trimmed();
    if (Read_Band_Code())
        G.Eqp_Band = G.Unit_Band;
    hook::call(hooks().loadEquipmentManager);
    Band_Plan_From_Combo();
    // The screens took the file's band and its carriers; the program now runs on the unit's band.
    // Carriers of another band would sit outside its limits (both brought to one edge, RF
    // refused): the start goes on from the band's initial values, saved and applied as the
    // restart after a band change reported while the program runs does.
    if (G.Eqp_Band.trimmed() != appliedBand)
        config::startWithInitialValues();
    setWindowTitle("DOV Irederev (" + G.Eqp_Band.trimmed() + ")");
    window_set();
    fActivateControlBox(0);
    hook::call(hooks().setFieldScreenEnabled, true);
}

void frmMDI::readConfigHead()
{
    // Lines 1 to 4: status (not used), equipment, serial port, receiver bandwidth. A missing
    // file or line reads as an empty value.
    const QStringList lines = textfile::readLines(config::filePath()).value_or(QStringList());
    auto value = [&lines](int i) { return i < lines.size() ? config::valueOf(lines[i]) : QString(); };
    G.Cfg_Missing = 0;
    G.Eqp_Band = value(1).trimmed();
    const QString port = value(2);
    if (port.isEmpty()) {
        G.Com_Port = 2;
        G.Cfg_Missing = 1;
    } else if (const auto n = vb::CInt(vb::Val(port))) {
        G.Com_Port = *n;
    }
    const QString width = value(3);
    if (width.isEmpty()) {
        G.Band_Width = 2;
        ++G.Cfg_Missing;
    } else if (const auto n = vb::CInt(vb::Val(width))) {
        G.Band_Width = *n;
    }
}

namespace {

// The restart's teardown unloads every screen: it runs from the event loop once no handler waits
// in an event pass (a screen's activation redrawing its graphs, the start-up, a message), so
// that no screen is destroyed under a handler that is still running, and every handler that was
// running has finished before the forms go.
void postTeardown(frmMDI* frame)
{
    passes::postOutermost(frame ? static_cast<QObject*>(frame) : QCoreApplication::instance(), [] {
        // A close decided meanwhile ends the program itself: nothing is torn down under it.
        if (leaving::closing())
            return;
        // Remote control ends first, as when the client is lost.
        hook::call(hooks().remoteEnd, RemoteEnd::ClientLost);
        hook::call(hooks().unloadEquipmentManager);
        forms::unload<frminit>();
        hook::call(hooks().unloadPrintForm);
        G.Restarting = 1;
        if (forms::loaded<frmMDI>()) {
            int cancel = 0;
            forms::get<frmMDI>()->Form_QueryUnload(cancel, 0);
            forms::unload<frmMDI>();
        }
        G.Restarting = 0;
        G.Setup_Start = 1;
        leaving::end();
        frmMDI::Start();
    });
}

// Once the RF run and an aging run have ended with their off frames, both HPA-off pairs of a
// restart that ended a run, their exchanges and pauses awaited through the link's one queue, then
// the teardown. A run's step still beneath holds on until they are out.
coro::Task<> restartPairs(QPointer<frmMDI> frame)
{
    coro::Task<> ended = run::owner().runsEnded();
    co_await ended;
    const run::StepsHeld held;
    coro::Task<> pairs = hpaOffPairs();
    co_await pairs;
    postTeardown(frame.data());
}

} // namespace

void frmMDI::Restart_Program()
{
    frmMDI* frame = forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr;
    // One teardown at a time: a request while one waits is the same restart.
    if (frame && frame->m_restartQueued)
        return;
    if (frame)
        frame->m_restartQueued = true;
    // The program leaves: nothing starts until the teardown, and a run that is on ends now, of
    // whatever kind (an aging run too), with its off frames, so that the teardown does not wait
    // behind its loop and the new start-up's band query finds the amplifiers off.
    leaving::begin(leaving::Why::Restart);
    if (run::owner().runOn()) {
        // The RF run's task and an aging run's sequence take the stop as they go on.
        run::owner().stop(run::Why::Restart);
        // Whatever the run's own stop managed (a measurement still ending its pass, a self-test
        // waiting for its report), both amplifiers are switched off before the new start-up, as
        // every close does: the new start-up's idle frames come only after a band query the
        // unit may never answer. The teardown comes once they are out.
        // (Every restart comes from a screen or the equipment manager, which the main window
        // holds: without the window no screen and no run is left, and the teardown starts anew.)
        if (frame) {
            frame->m_restartPairs = std::make_unique<coro::Started>(restartPairs(frame), [] {});
            frame->m_restartPairs->start();
            return;
        }
    }
    postTeardown(frame);
}

void frmMDI::Form_Unload(int& cancel)
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    unloadChildren();
    seriallink::port().close();
    forms::setHost(nullptr);
    hooks().linkStateChanged = nullptr;
}

void frmMDI::unloadChildren()
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* f = qobject_cast<Form*>(sub->widget()))
            f->Unload();
}

coro::Task<> frmMDI::switchRfOff(bool askFirst)
{
    if (run::owner().rfOn() && askFirst)
        Message_Box("ALERT! RF Signal is ON, Automatically Turn OFF and Program will be CLOSED.", msgstyle::Alert,
                    "ALERT! Signal Will be OFF");
    // From here the close waits for nobody: a message of its off frames or its save (a reply the
    // close's deadline cut is a time-out) goes to standard error, as a signal's close does. A
    // dialog would hold the close, the amplifiers' last frames and the program's end for as long
    // as nobody answers, past the close's promise, and a window that is closing has nobody
    // before it.
    appexit::beginUnattendedClose();
    // Before the configuration has named the unit's port (a close while the start-up's first
    // message waits) nothing was ever sent to the unit, and the port the link would fall back on
    // may be another device: nothing is sent, and standard error says so for whoever started it.
    if (!seriallink::instrumentPortNamed()) {
        std::fputs("PIM: Closed before the configuration named the RF unit's port: nothing was sent to the unit.\n",
                   stderr);
        std::fflush(stderr);
        co_return;
    }
    seriallink::setReplyDeadline(clk::elapsedMs() + kCloseDeadlineMs);
    // The program ends: a run that is on ends first, of whatever kind, as its own stop ends it;
    // the close goes on once the RF run's task and an aging run's sequence have sent their off
    // frames and ended.
    if (run::owner().runOn())
        run::owner().stop(run::Why::Close);
    coro::Task<> ended = run::owner().runsEnded();
    co_await ended;
    // A run's step still beneath holds on: nothing of it comes between the close's frames.
    const run::StepsHeld held;
    // Whatever the RF switch managed on a failing link, every close ends with all four HPA-off
    // frames attempted, after every exchange asked before them. Frames that could not leave (the
    // device is gone) leave the amplifiers in an unknown state: the close says so, for whoever
    // started the program.
    coro::Task<> pairs = hpaOffPairs();
    co_await pairs;
    if (seriallink::hpaOffOwed()) {
        std::fprintf(stderr, "PIM: RS-232C Error: The HPA-off frames could not be delivered to the RF unit (%s).\n",
                     qPrintable(seriallink::port().deviceName()));
        std::fflush(stderr);
    }
}

void frmMDI::startClose(bool quit)
{
    m_close = std::make_unique<coro::Started>(closeSequence(quit), [] {});
    m_close->start();
}

coro::Task<> frmMDI::closeSequence(bool quit)
{
    // The program leaves from here on: nothing starts a run or talks to the unit but this close,
    // and the window takes no further touch (a menu's Connection Check, a screen's button).
    const leaving::CloseScope closing;
    menuBar()->setEnabled(false);
    m_mdi->setEnabled(false);
    // The close goes on from the event loop, not inside the handler that asked for it (the close
    // event, Quit's answer): the window goes on answering while the close's frames go out.
    co_await clk::after(0);
    coro::Task<> off = switchRfOff(quit);
    co_await off;
    if (G.Restarting != 0)
        co_return;
    // Quit saves the configuration; a close that comes before the start-up has read KTRN.CFG (a
    // signal while the port-failure message waits) would overwrite the file with start values:
    // the file stays as it is then.
    if (quit || G.Cfg_Read == 1)
        Save_Config(1, 3);
    taskbar::show();
    appexit::End(0);
}

void frmMDI::mnuquit_Click()
{
    // YES closes where it is pressed. A run that a remote client switched on while the question
    // waited goes on from the dialog's event passes, none of it beneath the question: the close
    // ends that run itself (RF off with every off frame) and the program.
    messagebox::ask("Close KTRN Rudodiru ?", msgstyle::YesNo, "Exit", [this](Answer a) {
        if (a != Answer::Yes) {
            setWindowState(Qt::WindowNoState);
            return;
        }
        // A close under way already (a signal's, served while the question waited) is the one.
        if (leaving::closing())
            return;
        startClose(true);
    });
}

void frmMDI::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (G.Restarting == 1 || m_unloaded)
        return;
    // The close ends the program itself, once its frames are out: the window stays until then.
    cancel = 1;
    // A close that comes while one is under way (a signal during the close box's close) leaves
    // the running one to finish.
    if (leaving::closing())
        return;
    startClose(false);
}

void frmMDI::mnuinitial_Click() { Load_Config(0); }
