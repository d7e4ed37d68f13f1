#pragma once
// The one owner of a run. Every start and every stop of a run asks it: the screens' buttons after
// a touch, the remote commands, the clocks, the reverse alarm, the link's failure, the close and
// the error paths. It holds the screens' RF states (their switches only show them), runs their
// work itself (no handler of a touch runs for the program's own change) and announces the run's
// state.
//
// The work of a run stays with its screens, which install it (`Switches`) or pass the work of a
// touch: the owner is widget-free logic and reads no widget. An RF run's start (start()) runs the
// switch's work, which hands the run's task to the owner (runRf): start() returns at the task's
// first wait, and the task's steps go on from the event loop; a stop of the waiting task is a
// request the task takes as its next step (askRfOff); with no task on (an error's end) the off
// pass is a task of its own, handed over the same way, so no off work runs inside the stop's
// call. A run passed to startSequence() is an awaited sequence the same way: the call returns at
// its first wait and the sequence resumes from the event loop.
#include "platform/Clock.h"
#include "platform/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace run {

// The kinds of run: the analyzer's measurement in frequency or time mode, its sweep (which of the
// two an RF start runs is the analyzer screen's mode), the aging run, the fault-location screens'
// distance and VSWR measurements, the equipment manager's self-test.
enum class Kind { Measure, Sweep, Aging, Distance, Vswr, SelfTest };

// Who asks for a start: the operator's touch on the analyzer screen (its switch already shows
// the touch) or on the main field screen, on a fault-location screen's Start, the remote client,
// the program itself.
enum class Who { AnalyzerTouch, FieldTouch, FaultTouch, Remote, Program };

// Why a run stops.
enum class Why {
    AnalyzerTouch,       // the operator's touch of the analyzer screen's RF switch (already off)
    FieldTouch,          // the operator's RF press on the main field screen
    AgingAnalyzerTouch,  // the operator's touch of an aging button (already off)
    AgingFieldTouch,
    FaultTouch,          // a fault-location screen's Stop: its measurement takes the request
    RunEnd,      // the run ends itself on the analyzer screen: a result, its loop, the sweep time
    Editor,      // the parameter editor refused carrier frequencies while RF is on
    FieldClock,  // the main field screen's RF-on time is reached
    AgingEnd,    // the aging run's own limit, the client's AGING OFF
    Error,       // a run-time error, a start abandoned
    SweepEnd,    // a single sweep's last cycle is done
    Remote,      // remote control: the client's RF OFF or *RST, its loss, the end-remote button
    Link,        // the serial link broke during a run
    Alarm,       // the unit's reverse-power alarm
    Restart,     // the band-change restart is decided
    Close,       // the program ends
};

// idle: no run; starting: a start prepares and switches the carriers on; running: the carriers
// are on; stopping: a stop was asked and the run is ending; leaving: a restart or the close is
// being decided (set by the program's leaving; a run's own steps do not change it).
enum class State { Idle, Starting, Running, Stopping, Leaving };

// What the measurement screens install. The analyzer screen's RF switch (frmMain.CWbtngen), the
// switch of the RF run, shows the owner's RF state: `show` puts it to a value without running
// anything; `work` is the RF run's work (its guards, the start's task, a stop's request or off
// work), which the owner runs. The main field screen has no RF switch of its own: `field` is its
// part of RF on and off (its clocks, read-outs and navigation). The owner holds both RF states.
struct Switch {
    std::function<void(bool on)> show;
    std::function<void(bool on)> work;
};
struct Switches {
    Switch analyzer;
    std::function<void(bool on)> field;
};

class Owner {
public:
    // Starts a run of `what`, as `who` asks, and says whether the start was taken. The owner's
    // state is the only gate: a start is taken only while no run is on, starting or stopping
    // (state idle), and never while the program leaves. The one exception is the hand-over of an
    // aging run to an RF start (Measure, Sweep), which ends the aging run first with its stop
    // sequence. A refused start runs nothing: a touch's switch shows its former state again.
    // Measure and Sweep: RF on for the touched screen, or for the client and the program the
    // active screen: the analyzer screen's RF switch goes on and its work runs; on the main
    // field screen its part of RF on runs first. Aging, Distance, Vswr and SelfTest are awaited
    // sequences (startSequence): start() refuses them.
    // A touch (Who::AnalyzerTouch) has changed its switch already: its handler passes the
    // switch's work, which runs here (a touch's stop the same).
    // The call returns once the run's task waits (runRf): the state turns idle only once the
    // task has ended and nothing is on.
    bool start(Kind what, Who who, const std::function<void()>& work = {});

    // A run that is an awaited sequence (the aging run, the fault-location measurements, the
    // equipment manager's self-test): the owner starts it
    // and this call returns at the sequence's first wait; the sequence resumes from the event
    // loop, so nothing waits on top of it. Taken only while the state is idle (and never while
    // the program leaves); false when refused, and nothing runs. The state is the run's own: the
    // self-test is running at once, a run with carriers starting until it tells the owner its
    // carriers are on (carriersOn), stopping from a stop's request (workStopAsked, which the
    // sequence reads between its steps) and idle when the sequence has ended.
    using Sequence = std::function<coro::Task<>()>;
    bool startSequence(Kind what, Who who, const Sequence& sequence);
    // An awaited sequence is on (started and not ended).
    bool sequenceOn() const { return m_sequence != nullptr; }
    // Ends the awaited sequence that is on without resuming it, for what it acts on is going: its
    // suspended steps and their waits are destroyed, and the run ends as at the sequence's end.
    void endSequence();
    // The RF run's task (the analyzer switch's work set on: its carriers-on sequence, its
    // measurement run or sweep, a sweep's off sequence): the switch's work hands it here and
    // returns at its first wait; its steps go on from the event loop. Until it ends, the run is
    // under way as a start or a stop in progress is: the state settles only at its end. `after`
    // runs once the task has ended and is gone (the error handler of a run-time error: its stop,
    // then its message, with nothing of the run left under way).
    void runRf(coro::Task<> task, std::function<void()> after = {});
    bool rfTaskOn() const { return m_rfTask != nullptr; }
    // Ends the RF run's task without resuming it, for its screens are going (their unload).
    void endRfTask();
    // The analyzer screen is unloaded: the RF run's task ends as above, and its RF state is off.
    void analyzerGone();
    // Awaits the end of the RF run's task and of an aging run's sequence, which the stop of a
    // restart or of the close has asked for: their off frames are out then, and nothing of them
    // comes between the frames that follow. At once when neither is on. A step of the RF run
    // beneath the caller (a signal's close served inside it) goes on meanwhile and takes the stop
    // at its next wait.
    coro::Task<> runsEnded();
    // A stop of the RF run while its task is on: the switch's off work is the task's own next
    // step (its off pass: the stop's preparation, the screens released, the off frames). The
    // request ends the task's pauses and reply waits of the run at once; the task takes it as it
    // begins its off pass (takeRfOff). The state is stopping until the task has ended.
    void askRfOff() { m_rfOffAsked = true; }
    bool rfOffAsked() const { return m_rfOffAsked; }
    void takeRfOff() { m_rfOffAsked = false; }

    // The stop asked of the awaited sequence: its next step reads it (workStopAsked), and a
    // sequence that waits for nothing else awaits this (`co_await owner.stopRequest()`), which
    // resumes it at the event loop's next pass after the request.
    clk::Wake& stopRequest() { return *m_stopWake; }
    // The awaited sequence waits at one of its awaited waits (off the call stack), or runs one of
    // its steps (on the call stack, perhaps under this very call). Only a waiting sequence can be
    // run to its end from a plain call (finishSequence).
    void sequenceWaits(bool on) { m_sequenceWaits = on; }

    // Ends the run. A touch of the analyzer screen's switch ends it through the switch's work, the
    // analyzer screen's own end and the editor through that switch, the main field screen's RF
    // press and clock through its RF state.
    // A restart, the close and a broken link end whatever run is on, of any kind: an RF run as
    // below, an awaited run through its stop request (an aging run's off frames are awaited here
    // at a restart and the close, finishAging).
    // Every other reason ends it from outside its screen: while a run is on (Rf_On 1) the active
    // screen's RF goes off as the operator's RF off does (the analyzer screen's switch, whose work
    // asks the RF run's task for its off pass, or runs the off sequence itself with no task
    // waiting; on the main field screen then its part of RF off, shown once the off frames are
    // out); with no run on, an RF state can
    // still be on (a start still preparing, or the field screen's after the analyzer screen's
    // alone stopped the run): each one that is on goes off, the field screen's first. AgingEnd
    // and the aging buttons' touches ask the aging run to stop; it sends its off frames as it
    // takes the request. Returns when the switches' work has returned: the RF run's task takes
    // the stop at its next step (a sweep at the end of its cycle) and the state is stopping
    // until it has ended; a restart and the close await its end (runsEnded).
    void stop(Why why, const std::function<void()>& work = {});

    State state() const { return m_state; }
    // The one answer to "is a run on?": a run starting, running or stopping (its off frames and
    // its loop's end included), a run switch on, the carriers of a measurement on (Rf_On), a
    // fault-location measurement or the self-test running. While the program leaves, what is
    // still on.
    bool runOn() const;
    // A run is starting or stopping: what meets it waits until the run is on or off (a client's
    // line) or is refused (a start).
    // A screen's activation that talks to the unit counts the same (screenChanging).
    bool settling() const
    {
        return screenChanging() ||
               ((underWay() || sequenceOn()) && (m_state == State::Starting || m_state == State::Stopping));
    }
    // A screen's activation that talks to the unit is under way (the main field screen's idle
    // frames, the VSWR screen's; ScreenChange marks it): no run starts meanwhile (start and
    // startSequence refuse, as while a run starts or stops), and what meets it waits as for a
    // run that starts or stops (settling: a client's line, a message, whenSettled). What waited
    // runs as the last such activation ends.
    bool screenChanging() const { return *m_screenChanges > 0; }
    // A run that keeps the unit transmitting between its exchanges is on, which a broken link
    // ends: an RF run (measurement or sweep), an aging run once its carriers are on (its start
    // is its own run's), a distance or VSWR measurement.
    bool transmitting() const;
    // Ends the RF run (frequency, time or sweep) that is on or starting, or an RF switch left on:
    // the client's connection and its loss. Other kinds go on.
    void stopRfRun(Why why);
    // The one answer to "which run?": the kind its start decided, fixed for the run (a mode change
    // between a sweep and a frequency or time run is refused while it lasts); meaningful while
    // runOn().
    Kind runKind() const { return m_kind; }
    // A run of this kind is on.
    bool runOf(Kind k) const { return runOn() && m_kind == k; }
    // The stop asked of an awaited sequence (a fault-location measurement, the self-test): its
    // screen's Stop, a restart, the close, a broken link, the reverse alarm. The run reads it
    // between its steps and sends its closing frames; the next start clears it.
    bool workStopAsked() const { return m_workStop; }
    // A stop was asked of the run that is on and it has not ended yet.
    bool stopAsked() const { return m_state == State::Stopping; }
    // The RF state of either measurement screen is on.
    bool rfSwitchOn() const;
    // What the screens show: RF on, or set off with the run's off frames still to go out (the
    // switch and the field screen show on until then, carriersOff).
    bool rfShownOn() const { return rfSwitchOn() || m_analyzerOffOwed || m_fieldOffOwed; }
    // An aging run is on and no stop was asked of it: what both aging buttons show.
    bool agingOn() const;
    // The stop the RF run's start and its measurement loops (frequency and time mode, sweep) read
    // between their steps and in their waits: a stop was asked of the analyzer's RF run. Every
    // stop of an RF run, from whichever road, turns the analyzer screen's RF state off, which sets
    // it; the RF run's start clears it.
    bool rfStopAsked() const { return m_rfStop; }
    // Each screen's RF state, the owner's own, as its screen and the faces ask it: the analyzer
    // screen's (its RF switch shows it; the RF run it holds goes on), the main field screen's.
    bool analyzerRfOn() const { return m_analyzerRf; }
    bool fieldRfOn() const { return m_fieldRf; }
    // The sweep's own stop request: an RF off asked while a sweep runs is held until the end of
    // its cycle (askSweepStop), which the sweep loop reads; the loop's end clears it (the shared
    // Sweep_Stop_Req, which only the owner writes and answers).
    void askSweepStop();
    bool sweepStopAsked() const;
    void clearSweepStop();
    // The sweep's hold (the analyzer's HOLD button while a sweep runs): held, the loop waits at
    // its step; released, it goes on; sweepOver() when the sweep's run ends (the shared
    // Sweep_State, which only the owner writes and answers).
    void setSweepHeld(bool held);
    bool sweepHeld() const;
    void sweepOver();
    // The RF run's task is in its sweep loop (from the loop's start to its end): an RF off is
    // then held until the cycle's end (askSweepStop).
    void setSweepRunning(bool on) { m_sweepRunning = on; }
    bool sweepRunning() const { return m_sweepRunning; }
    // A fault (the ALC unavailable, an HPA too hot, the carriers meeting, reverse power) ends a
    // sweep at once, as a failed link does: no cycle is finished on a faulty unit. Cleared with
    // the sweep's stop request.
    void endSweepNow() { m_sweepEndNow = true; }
    bool sweepEndNow() const { return m_sweepEndNow; }

    // A message of the run's end that must not wait for a person while the carriers are on or
    // the run's task is under way: it is held here, and the owner shows it from the event loop
    // once the RF run's task or the awaited sequence has ended (its off frames out). The first held waits; later ones
    // are dropped (the same fault again, step after step). Under remote control, where no person
    // answers it, the first is given at once: the client's text is there before the run's end.
    void holdEndMessage(std::function<void()> show);
    std::function<void()> takeEndMessage();
    // What a run stopped on a fault, a refusal or an error shows a person, once its carriers are
    // off: held while the RF run's task is on (its off pass comes as its next step; a sweep that
    // took the stop request ends at once, endSweepNow), at once otherwise.
    void showOnceOff(std::function<void()> show);

    // A measurement run (measure or sweep) is on: from the screen lock of its start until its
    // off sequence begins (the shared Rf_On, which only the owner writes and answers).
    bool rfOn() const;
    void setRfOn(bool on);

    // The run's own steps, as its screens reach them: the carriers are on (an RF run, an aging
    // run, a distance or VSWR measurement is running), the carriers
    // are off again and the screens free (the main field screen's part of RF off that a stop
    // owed it runs, then the carriers-off watchers are told; idle once every start and stop has
    // returned).
    void carriersOn();
    void carriersOff();

    // What the screens and the remote server tell the owner, and what it decides by: the analyzer
    // screen is the active one (a client's or the program's RF start and stop are its; the shared
    // Analyzer_On), a remote client is in control (the shared Remote_Mode). Only these write them.
    void setAnalyzerActive(bool on);
    bool analyzerActive() const;
    void setClientInControl(bool on);

    // The leaving state: a restart or the close is being decided (on), or the program stays
    // (off: the state follows the switches again).
    void setLeaving(bool on);

    // Called with every change of the state.
    int watch(std::function<void(State)> f);
    // Called when a measurement's or an aging run's carriers are off (its off frames are out),
    // which may come before the state turns idle (the run's loop still unwinds).
    int watchCarriersOff(std::function<void()> f);
    void unwatch(int id);
    // Runs `f` once no run starts or stops: at once when none does, else when the run is on or
    // off (its carriers on: for the RF run in the pass after that step; or the run's end settled
    // the state), after the state's
    // watchers have been told. What must not hold a start or a stop (a message waiting for a
    // person) waits here.
    void whenSettled(std::function<void()> f);

    void setSwitches(Switches s) { m_sw = std::move(s); }
    const Switches& switches() const { return m_sw; }

    // Back to idle, with no switches and no watchers (resetProgramState).
    void reset();

private:
    void announce(State s);
    void begin(Kind what, State s);
    // The gate of a start that is not the hand-over of the start under way.
    bool mayStart(Kind what) const;
    // Something is on, whatever the state says: a switch, the carriers, an awaited sequence.
    bool anyOn() const;
    // No run is on, starting or stopping.
    bool idle() const;
    // The run that is on goes on after a stop that did not end it.
    bool goesOn() const;
    // After a start or a stop returned: idle when nothing is on any more.
    void settle();
    void endFromOutside();
    // The analyzer screen's RF switch put to `on` by the owner: when that changes it (and only
    // then) its work runs at once, nested in the caller; the switch shows on at once, off once
    // the RF run's off frames are out (the task's off pass that the stop asked for, or the one
    // the work handed over) or its task has ended.
    void setAnalyzer(bool on);
    // After a stop's work: the switch shows off at once with no task on, else on until then.
    void oweAnalyzerOff();
    void showAnalyzerOff();
    bool m_analyzerOffOwed = false;
    // The main field screen's RF state put to `on`: its part of RF on, then the analyzer's RF
    // switch on; the analyzer's RF switch off, then its part of RF off once the RF run's off
    // frames are out (the task's off pass that the stop asked for) or its task has ended.
    void setField(bool on);
    // The main field screen's part of RF off, owed until then.
    void showFieldOff();
    bool m_fieldOffOwed = false;
    bool analyzerOn() const;

    State m_state = State::Idle;
    Kind m_kind = Kind::Measure;
    Switches m_sw;
    bool m_analyzerRf = false;  // the analyzer screen's RF state: its RF switch shows it (off: once off)
    bool m_fieldRf = false;     // the main field screen's RF state
    void endEveryKind();
    // The stop request of the awaited sequence that is on (of any kind, or of every kind but
    // the aging run: a fault-location screen's Stop and the reverse alarm do not end it).
    void askWorkStop();
    void askWorkStopButAging();
    // The aging run's stop request, then its off frames awaited here when its sequence waits
    // (an RF start's hand-over): they are out when this returns, as the stop's own call sent
    // them before.
    void finishAging();
    // An awaited sequence (fault-location measurements, the self-test) is running.
    bool m_workRun = false;
    bool m_sweepRunning = false;
    bool m_sweepEndNow = false;
    std::function<void()> m_endMessage;
    bool m_workStop = false;  // a stop was asked of the awaited sequence
    bool m_rfStop = false;    // a stop was asked of the RF run
    // The RF run's task is on: its state settles at its own steps (carriers on, its end).
    bool underWay() const { return m_rfTask != nullptr; }
    std::unique_ptr<coro::Started> m_rfTask;
    std::function<void()> m_rfAfter;
    // Who awaits runsEnded: each woken once the RF task and an aging sequence have ended.
    std::vector<std::weak_ptr<clk::Wake>> m_endWaiters;
    bool runsEndedNow() const { return !m_rfTask && !(m_sequence && m_kind == Kind::Aging); }
    void wakeEndWaiters();
    bool m_rfOffAsked = false;
    // What the owner defers to the next pass goes with it.
    std::unique_ptr<QObject> m_passWaker = std::make_unique<QObject>();
    // The screen activations under way (ScreenChange); a reset owner has a count of its own, so
    // an activation that ends after the reset does not count it down.
    std::shared_ptr<int> m_screenChanges = std::make_shared<int>(0);
    friend class ScreenChange;
    void rfTaskEnded();
    // The RF run's task, its end's handler, its waits and its stop request gone.
    void dropRfTask();
    struct OffWatcher {
        int id;
        std::function<void()> f;
    };
    std::vector<OffWatcher> m_offWatchers;
    struct Watcher {
        int id;
        std::function<void(State)> f;
    };
    std::vector<Watcher> m_watchers;
    int m_nextId = 1;
    std::vector<std::function<void()>> m_settled;
    // Runs what waited for the run to be on or off, when it is.
    void runSettled();
    // The awaited sequence that is on; its end clears it.
    std::unique_ptr<coro::Started> m_sequence;
    std::unique_ptr<clk::Wake> m_stopWake = std::make_unique<clk::Wake>();
    bool m_sequenceWaits = false;
    void sequenceEnded();
};

Owner& owner();

// A call that sends frames of its own while an RF run's task waits, and must not be interleaved
// with the task's steps: a close, a restart (their HPA-off pairs). For as long as one lasts, a
// step of the task whose wait has ended holds on at the end of its wait.
class StepsHeld {
public:
    StepsHeld();
    ~StepsHeld();
    StepsHeld(const StepsHeld&) = delete;
    StepsHeld& operator=(const StepsHeld&) = delete;
};
// A screen's activation that talks to the unit, from its first frame's asking to its end (held by
// the activation's task: its end, or the task destroyed with its screen, ends it). See
// Owner::screenChanging.
class ScreenChange {
public:
    ScreenChange();
    ~ScreenChange();
    ScreenChange(const ScreenChange&) = delete;
    ScreenChange& operator=(const ScreenChange&) = delete;

private:
    std::weak_ptr<int> m_count;
};
// Whether a step of the RF run's task may go on now: no StepsHeld scope is under way, and the
// pass is the event loop's or a person's wait, not a handler's own pass (passes::runsMayStep).
bool mayStep();

} // namespace run
