#include "core/state/RunOwner.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "platform/EventPasses.h"

#include <algorithm>
#include <utility>

namespace run {

Owner& owner()
{
    static Owner o;
    return o;
}

namespace {
// A plain call's event pass while it waits for an awaited sequence's end, at most, ms.
constexpr qint64 kFinishPassMs = 10;
} // namespace

namespace {
// StepsHeld scopes under way.
int g_stepsHeld = 0;
} // namespace

StepsHeld::StepsHeld() { ++g_stepsHeld; }
StepsHeld::~StepsHeld() { --g_stepsHeld; }

ScreenChange::ScreenChange() : m_count(owner().m_screenChanges)
{
    ++*owner().m_screenChanges;
}

ScreenChange::~ScreenChange()
{
    const std::shared_ptr<int> count = m_count.lock();
    if (!count || --*count > 0)
        return;
    // What waited runs now, before anything the activation's end posted (a restart's teardown,
    // which ends remote control: a client's SET SCR 0 is answered before it).
    owner().runSettled();
}

bool mayStep()
{
    // The RF run's task, off any call's stack: its steps go on from the event loop and under a
    // message or a question waiting for a person, never inside a handler's own pass in the
    // middle of its work (a graph's redraw), nor between the frames of a call that holds them.
    return g_stepsHeld == 0 && passes::runsMayStep();
}

void Owner::setAnalyzer(bool on)
{
    if (analyzerOn() == on)
        return;
    m_analyzerRf = on;
    // On, the switch shows it at once; off, once the off order that the work asks for has ended.
    if (on) {
        m_analyzerOffOwed = false;
        if (m_sw.analyzer.show)
            m_sw.analyzer.show(true);
    }
    // The stop the RF run's start and loops read: set by every stop, cleared by the start.
    m_rfStop = !on;
    if (m_sw.analyzer.work)
        m_sw.analyzer.work(on);
    if (!on)
        oweAnalyzerOff();
}

void Owner::oweAnalyzerOff()
{
    // The RF run's task (the one the stop asked for its off pass, or the off pass the work handed
    // over) sends the off frames: the switch shows on until they are out (carriersOff) or the
    // task has ended without them. With no task on, nothing is under way: off at once.
    if (underWay()) {
        m_analyzerOffOwed = true;
        if (m_sw.analyzer.show)
            m_sw.analyzer.show(true);
        return;
    }
    showAnalyzerOff();
}

void Owner::showAnalyzerOff()
{
    m_analyzerOffOwed = false;
    if (m_sw.analyzer.show)
        m_sw.analyzer.show(false);
}

void Owner::setField(bool on)
{
    if (m_fieldRf == on)
        return;
    m_fieldRf = on;
    if (on) {
        m_fieldOffOwed = false;
        if (m_sw.field)
            m_sw.field(true);
        setAnalyzer(true);
        return;
    }
    // The carriers go off before anything else of the screen changes: the stop asks the RF run's
    // task for its off pass, and the screen shows RF off once that pass's off frames are out
    // (carriersOff), or the task has ended without them. With no task on, nothing is under way.
    setAnalyzer(false);
    if (underWay()) {
        m_fieldOffOwed = true;
        return;
    }
    showFieldOff();
}

void Owner::showFieldOff()
{
    m_fieldOffOwed = false;
    if (m_sw.field)
        m_sw.field(false);
}

// Without the analyzer screen's switch (the link's own tests) its RF counts as on while a run is
// on.
bool Owner::analyzerOn() const { return m_analyzerRf || (!m_sw.analyzer.show && rfOn()); }
bool Owner::rfOn() const { return G.Rf_On == 1; }
void Owner::setRfOn(bool on) { G.Rf_On = on ? 1 : 0; }
void Owner::setAnalyzerActive(bool on) { G.Analyzer_On = on ? 1 : 0; }
bool Owner::analyzerActive() const { return G.Analyzer_On == 1; }
void Owner::setClientInControl(bool on) { G.Remote_Mode = on ? 1 : 0; }
void Owner::askSweepStop() { G.Sweep_Stop_Req = 1; }
bool Owner::sweepStopAsked() const { return G.Sweep_Stop_Req == 1; }
void Owner::clearSweepStop()
{
    G.Sweep_Stop_Req = 0;
    m_sweepEndNow = false;
}

void Owner::holdEndMessage(std::function<void()> show)
{
    if (m_endMessage)
        return;
    // Under remote control no person waits on the message: its text is the client's at once,
    // before the run's replies and the lines that wait for its end. What is held is only that it
    // was given, so that a later message of the same end is dropped as a person's would be.
    if (!messagebox::answeredHere()) {
        show();
        m_endMessage = [] {};
        return;
    }
    m_endMessage = std::move(show);
}

std::function<void()> Owner::takeEndMessage() { return std::exchange(m_endMessage, nullptr); }

void Owner::showOnceOff(std::function<void()> show)
{
    // A sweep does not finish its cycle on a fault: its carriers go off at its next step.
    if (rfOn() && m_sweepRunning)
        endSweepNow();
    // The RF run's task sends the off frames as its own next step: the message waits for its end.
    if (m_rfTask) {
        holdEndMessage(std::move(show));
        return;
    }
    show();
}
bool Owner::rfSwitchOn() const { return analyzerOn() || m_fieldRf; }
bool Owner::agingOn() const { return m_sequence && m_kind == Kind::Aging && !m_workStop; }
bool Owner::anyOn() const { return rfOn() || rfSwitchOn() || m_workRun; }
bool Owner::runOn() const
{
    // The RF run's task is on until its off frames are out, also while the program leaves.
    return anyOn() || (underWay() && m_state != State::Idle);
}

// Idle, or no RF task is on and nothing is on: a run ended behind the owner's back (its switches
// unloaded or set by hand) leaves nothing to wait for.
bool Owner::idle() const
{
    return m_state == State::Idle || (m_state != State::Leaving && !underWay() && !anyOn());
}

bool Owner::transmitting() const
{
    if (rfOn())
        return true;
    if (!runOn())
        return false;
    switch (m_kind) {
    case Kind::Aging:
        return m_state == State::Running;
    case Kind::Distance:
    case Kind::Vswr:
        return true;
    default:
        return false;
    }
}

void Owner::stopRfRun(Why why)
{
    const bool rfRun = runOn() && (m_kind == Kind::Measure || m_kind == Kind::Sweep);
    if ((rfRun && m_state != State::Stopping) || rfSwitchOn())
        stop(why);
}

void Owner::setSweepHeld(bool held) { G.Sweep_State = held ? 2 : 3; }
bool Owner::sweepHeld() const { return G.Sweep_State == 2; }
void Owner::sweepOver() { G.Sweep_State = 0; }

bool Owner::mayStart(Kind what) const
{
    if (m_state == State::Leaving || screenChanging())
        return false;
    if (idle())
        return true;
    // The hand-over: an RF start over an aging run that is on (not starting or stopping).
    const bool rf = what == Kind::Measure || what == Kind::Sweep;
    return rf && m_state == State::Running && m_kind == Kind::Aging;
}

bool Owner::start(Kind what, Who who, const std::function<void()>& work)
{
    // The aging run, the distance and VSWR measurements and the self-test are awaited sequences
    // (startSequence): none runs inside this call.
    if (what != Kind::Measure && what != Kind::Sweep)
        return false;
    if (!mayStart(what))
        return false;
    if (m_state != State::Idle && idle())
        announce(State::Idle);
    // The RF start's hand-over: an aging run that is on ends first, with its stop sequence,
    // before any frame of the RF start goes out.
    if (agingOn())
        finishAging();
    // An aging run whose step is under this call could not end here: no RF start over it.
    if (m_state == State::Leaving || m_sequence) {
        settle();
        runSettled();
        return false;
    }
    begin(what, State::Starting);
    // A touch has changed the analyzer screen's switch already: its work runs. Otherwise the
    // touched screen's RF state, or the active screen's, goes on (the main field screen's part
    // of RF on, then the analyzer screen's switch).
    if (who == Who::AnalyzerTouch) {
        m_analyzerRf = true;
        m_rfStop = false;
        if (work)
            work();
    } else if (who == Who::FieldTouch || !analyzerActive()) {
        setField(true);
    } else {
        setAnalyzer(true);
    }
    settle();
    runSettled();
    return true;
}

bool Owner::startSequence(Kind what, Who, const Sequence& sequence)
{
    if (m_sequence || !mayStart(what))
        return false;
    if (m_state != State::Idle && idle())
        announce(State::Idle);
    m_workRun = true;
    m_workStop = false;
    m_stopWake->reset();
    m_sequenceWaits = false;
    // On before the state is announced: its watchers see the run that starts.
    m_sequence = std::make_unique<coro::Started>(sequence(), [this] { sequenceEnded(); });
    begin(what, what == Kind::SelfTest ? State::Running : State::Starting);
    m_sequence->start();
    return true;
}

void Owner::sequenceEnded()
{
    // Called from the sequence's last step; the finished sequence goes with it.
    endSequence();
}

void Owner::endSequence()
{
    if (!m_sequence)
        return;
    m_sequence.reset();
    m_stopWake->reset();
    m_sequenceWaits = false;
    m_workRun = false;
    m_workStop = false;
    settle();
    runSettled();
    wakeEndWaiters();
    // The message the sequence held until its carriers were off (a step's escaped exception),
    // from the next event pass: nothing of the run is under way beneath the person's wait.
    if (std::function<void()> show = takeEndMessage())
        clk::atNextPass(m_passWaker.get(), std::move(show));
}

void Owner::runRf(coro::Task<> task, std::function<void()> after)
{
    dropRfTask();
    m_rfAfter = std::move(after);
    m_rfTask = std::make_unique<coro::Started>(std::move(task), [this] { rfTaskEnded(); });
    m_rfTask->start();
}

void Owner::rfTaskEnded()
{
    // Called from the task's last step; the finished task goes with it. A task that ended
    // without its off frames (its screen gone on the way) still leaves the field screen off.
    std::function<void()> after = std::exchange(m_rfAfter, nullptr);
    dropRfTask();
    if (m_fieldOffOwed)
        showFieldOff();
    if (m_analyzerOffOwed)
        showAnalyzerOff();
    if (after)
        after();
    settle();
    runSettled();
    wakeEndWaiters();
    // The message the run held until its carriers were off, from the next event pass: nothing
    // of the run is under way beneath the person's wait. An error's end may have started an off
    // pass of its own: that one's end shows it.
    if (m_rfTask)
        return;
    if (std::function<void()> show = takeEndMessage())
        clk::atNextPass(m_passWaker.get(), std::move(show));
}

void Owner::endRfTask()
{
    if (!m_rfTask)
        return;
    // The screens are going: nothing is shown on them any more.
    m_fieldOffOwed = false;
    m_analyzerOffOwed = false;
    dropRfTask();
    settle();
    runSettled();
    wakeEndWaiters();
}

void Owner::analyzerGone()
{
    m_analyzerRf = false;
    endRfTask();
}

void Owner::dropRfTask()
{
    m_rfAfter = nullptr;
    m_rfTask.reset();
    m_rfOffAsked = false;
}

coro::Task<> Owner::runsEnded()
{
    // Woken at the next pass after an end: a new task may have started meanwhile (an error's
    // off pass), which is awaited in turn.
    while (!runsEndedNow()) {
        const auto ended = std::make_shared<clk::Wake>();
        m_endWaiters.push_back(ended);
        co_await *ended;
    }
}

void Owner::wakeEndWaiters()
{
    if (!runsEndedNow())
        return;
    for (const std::weak_ptr<clk::Wake>& w : std::exchange(m_endWaiters, {}))
        if (const std::shared_ptr<clk::Wake> ended = w.lock())
            ended->set();
}

void Owner::begin(Kind what, State s)
{
    if (m_state == State::Leaving)
        return;
    m_kind = what;
    announce(s);
}

void Owner::endFromOutside()
{
    if (rfOn()) {
        if (!analyzerActive() && m_fieldRf)
            setField(false);
        else
            setAnalyzer(false);
        return;
    }
    setField(false);
    setAnalyzer(false);
}

// A restart or the close: every kind of run is asked to end. The RF run first (its screens'
// switches; its task takes the stop at its next step), then an aging run's and an awaited
// measurement's sequence (each sends its own closing frames as it sees the request). The caller
// awaits their end (runsEnded) before frames of its own.
void Owner::endEveryKind()
{
    // A sweep does not finish its cycle for a restart or the close: its carriers go off at its
    // next step, as on a fault, and not after the rest of its cycle.
    if (m_sweepRunning)
        endSweepNow();
    endFromOutside();
    askWorkStop();
}

void Owner::finishAging()
{
    askWorkStop();
    // A sequence under this call (a step of its own serves the events that brought the stop)
    // sends its off frames as it goes on, once this call has returned.
    while (m_sequence && m_kind == Kind::Aging && m_sequenceWaits)
        clk::waitForNext(kFinishPassMs);
}

void Owner::askWorkStopButAging()
{
    if (m_kind != Kind::Aging)
        askWorkStop();
}

void Owner::askWorkStop()
{
    if (!m_workRun)
        return;
    m_workStop = true;
    m_stopWake->set();
    // An awaited sequence is stopping from the request on, until its end.
    if (m_sequence && (m_state == State::Starting || m_state == State::Running))
        announce(State::Stopping);
}

void Owner::stop(Why why, const std::function<void()>& work)
{
    // An awaited sequence's state is its own: it is stopping once the stop reaches it (its
    // request, askWorkStop), not for a stop that does not concern it.
    if (!m_sequence && (m_state == State::Starting || m_state == State::Running))
        announce(State::Stopping);
    switch (why) {
    case Why::AnalyzerTouch:
        // The analyzer's RF switch set off: the stop its run's loop reads.
        m_analyzerRf = false;
        m_rfStop = true;
        if (work)
            work();
        // The touch turned the switch off itself: it shows the run on again until its off
        // order has ended.
        oweAnalyzerOff();
        break;
    case Why::AgingAnalyzerTouch:
    case Why::AgingFieldTouch:
    case Why::AgingEnd:
        // The aging run's sequence sends its off frames as it takes the request.
        if (m_kind == Kind::Aging)
            askWorkStop();
        break;
    case Why::FaultTouch:
        askWorkStopButAging();
        if (work)
            work();
        break;
    case Why::FieldTouch:
        setField(false);
        break;
    case Why::RunEnd:
        // On the main field screen its RF state goes off too (it hands over to the analyzer
        // screen's switch): a run that ended itself leaves no switch showing RF on.
        if (!analyzerActive())
            setField(false);
        setAnalyzer(false);
        break;
    case Why::Editor:
        setAnalyzer(false);
        break;
    case Why::FieldClock:
        setField(false);
        break;
    case Why::Error:
    case Why::SweepEnd:
        // The active screen's switch: the main field screen's hands over to the analyzer
        // screen's; should it not, that one goes off here.
        if (!analyzerActive())
            setField(false);
        setAnalyzer(false);
        break;
    case Why::Remote:
        endFromOutside();
        break;
    case Why::Link:
        // A broken link ends every kind of run that transmits: the unit must not go on
        // transmitting on a link that cannot reach it. The failed exchange is a step of the
        // run's own, perhaps of the awaited sequence under this call: the request is all.
        endFromOutside();
        askWorkStop();
        break;
    case Why::Alarm:
        // The reverse alarm ends a fault-location measurement too.
        endFromOutside();
        askWorkStopButAging();
        break;
    case Why::Restart:
    case Why::Close:
        endEveryKind();
        break;
    }
    settle();
    runSettled();
}

void Owner::carriersOn()
{
    // A stop served while the carriers came on keeps the run stopping. The run's steps go on
    // from the event loop: it is running from here on.
    if (m_state == State::Starting)
        announce(State::Running);
    // The run is on now: what waited for it runs. The RF run's step goes on first: what waited
    // runs in the next pass, so that no message it shows waits inside the run's step.
    if (m_sequence)
        runSettled();
    else if (m_rfTask)
        clk::atNextPass(m_passWaker.get(), [this] { runSettled(); });
}

void Owner::carriersOff()
{
    // The RF run's off frames are out: the analyzer screen's RF switch and the main field
    // screen show RF off now, before the watchers answer a client.
    if (m_analyzerOffOwed)
        showAnalyzerOff();
    if (m_fieldOffOwed)
        showFieldOff();
    // A watcher may add or remove watchers: the list as it was.
    const std::vector<OffWatcher> watchers = m_offWatchers;
    for (const OffWatcher& w : watchers)
        if (w.f)
            w.f();
    settle();
    runSettled();
}

bool Owner::goesOn() const
{
    switch (m_kind) {
    case Kind::Aging:
        return agingOn();
    case Kind::Measure:
    case Kind::Sweep:
        return rfSwitchOn() && rfOn();
    case Kind::Distance:
    case Kind::Vswr:
    case Kind::SelfTest:
        return m_workRun && !m_workStop;
    }
    return false;
}

void Owner::settle()
{
    if (m_state == State::Leaving || m_state == State::Idle)
        return;
    // An awaited sequence changes the state at its own steps only.
    if (m_sequence)
        return;
    // The RF run's task has ended (or none was on): the run is on or off.
    if (!underWay()) {
        announce(anyOn() ? State::Running : State::Idle);
        return;
    }
    // The task is on with nothing on: its off pass is still to end; the state stays until then.
    if (!anyOn())
        return;
    // A stop that was refused (a local touch's question during remote control) or that did not
    // concern the run that is on (an aging run's end during a VSWR measurement): the run goes on.
    if (m_state == State::Stopping && goesOn())
        announce(State::Running);
}

void Owner::setLeaving(bool on)
{
    if (on) {
        announce(State::Leaving);
        return;
    }
    if (m_state != State::Leaving)
        return;
    announce(anyOn() ? State::Running : State::Idle);
}

void Owner::announce(State s)
{
    if (s == m_state)
        return;
    m_state = s;
    // A watcher may add or remove watchers: the list as it was.
    const std::vector<Watcher> watchers = m_watchers;
    for (const Watcher& w : watchers)
        if (w.f)
            w.f(s);
}

int Owner::watch(std::function<void(State)> f)
{
    m_watchers.push_back({m_nextId, std::move(f)});
    return m_nextId++;
}

int Owner::watchCarriersOff(std::function<void()> f)
{
    m_offWatchers.push_back({m_nextId, std::move(f)});
    return m_nextId++;
}

void Owner::unwatch(int id)
{
    std::erase_if(m_watchers, [id](const Watcher& w) { return w.id == id; });
    std::erase_if(m_offWatchers, [id](const OffWatcher& w) { return w.id == id; });
}

void Owner::whenSettled(std::function<void()> f)
{
    if (!settling()) {
        f();
        return;
    }
    m_settled.push_back(std::move(f));
}

void Owner::runSettled()
{
    if (settling())
        return;
    // What runs may ask for a later settle: the list as it was.
    const std::vector<std::function<void()>> waiting = std::exchange(m_settled, {});
    for (const std::function<void()>& f : waiting)
        f();
}

void Owner::reset()
{
    *this = Owner();
}

} // namespace run
