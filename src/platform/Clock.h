#pragma once
// One clock for the whole program: seconds since midnight, date and time, waits and timers.
// Tests switch it to a virtual mode in which time moves only when something waits or the test
// advances it, and timers fire in due order, so long limits cost no test time.
#include "platform/EventPasses.h"

#include <QDateTime>
#include <QObject>
#include <coroutine>
#include <functional>
#include <memory>

namespace clk {

// Seconds since midnight, with milliseconds (Timer).
double Timer();
// The local date and time (a fixed offset from UTC, the zone's at this second).
QDateTime Now();

// Processes pending window events (DoEvents), and the events their handlers
// post meanwhile. In virtual mode it also fires timers that are due at the current virtual time.
void Do_Events();

// Waits ms milliseconds while processing window events and timers; processes the events
// waiting at once, also for ms <= 0. It sleeps between events: each event wakes it and is
// handled when it comes, and a timer wakes it at its end.
void waitWithEvents(qint64 ms);
// Waits until the next event has been handled or ms milliseconds have passed, whichever comes
// first: a wait for a reply that sleeps until the port has data instead of polling. In virtual
// mode it is advance(ms).
void waitForEvent(qint64 ms);
// Waits ms milliseconds without processing any event (a blocking poll step).
void sleepNoEvents(qint64 ms);
// Milliseconds since the program (or the virtual clock) started; never goes back, counts
// across midnight.
qint64 elapsedMs();

// A coroutine's wait (`co_await clk::after(ms)`): it resumes from the event loop once ms
// milliseconds have passed on the program clock (in virtual mode when the time reaches them, as
// a timer fires), at the event loop's next pass for ms <= 0. Nothing runs on top of it while it
// waits; destroyed with the suspended coroutine, it is never resumed.
class After {
public:
    explicit After(qint64 ms) : m_ms(ms) {}
    ~After();
    After(const After&) = delete;
    After& operator=(const After&) = delete;
    After(After&&) = default;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}

private:
    qint64 m_ms;
    std::unique_ptr<QObject> m_waker;
};
inline After after(qint64 ms) { return After(ms); }

// A wait that another part of the program ends (`co_await wake`): set() resumes the sequence
// waiting on it at the event loop's next pass, never inside the call that set it. Set before the
// wait, the wait does not suspend. One sequence waits at a time; destroying or resetting the wake
// drops a resumption still to come.
class Wake {
public:
    Wake() = default;
    ~Wake();
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;

    struct Waiter {
        Wake* wake;
        bool await_ready() const noexcept { return wake->m_set; }
        void await_suspend(std::coroutine_handle<> h) const noexcept { wake->m_waiting = h; }
        void await_resume() const noexcept {}
    };
    Waiter operator co_await() noexcept { return Waiter{this}; }
    // The wait for the wake or for ms on the program clock, whichever comes first
    // (`co_await wake.orAfter(ms)`).
    class OrAfter {
    public:
        OrAfter(Wake* wake, qint64 ms) : m_wake(wake), m_ms(ms) {}
        ~OrAfter();
        OrAfter(OrAfter&&) = default;
        bool await_ready() const noexcept { return m_wake->m_set; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}

    private:
        Wake* m_wake;
        qint64 m_ms;
        std::unique_ptr<QObject> m_timer;
    };
    OrAfter orAfter(qint64 ms) { return OrAfter(this, ms); }

    void set();
    // Sets the wake and resumes the sequence waiting on it inside this call: for a caller at the
    // top of an event pass (a notification the event loop delivers), where a resumption at the
    // next pass would cost a pass of its own. Nothing waiting: as set().
    void resumeHere();
    // Not set, nothing waiting, no resumption pending.
    void reset();

private:
    bool m_set = false;
    std::coroutine_handle<> m_waiting;
    std::unique_ptr<QObject> m_waker;
};

// The next pass of whichever loop runs calls `f`, unless `waker` is gone by then: a queued call,
// or on the virtual clock the next pass's turn before its timers.
void atNextPass(QObject* waker, std::function<void()> f);

// One event pass of a plain call that waits for something a coroutine or a timer will do: on
// the real clock it sleeps until the next event (at most ms), on the virtual clock it moves the
// time on to the next timer due within ms (or by ms when none is), firing it. `wait` says what
// the call waits for (passes::Pass): a person's wait lets awaited runs go on in it.
void waitForNext(qint64 ms, passes::Wait wait = passes::Wait::Handler);

// Virtual mode: time starts at `start` and moves only through waits and advance().
void setVirtual(const QDateTime& start);
void setReal();
bool isVirtual();
// Virtual mode: moves time forward by ms, firing due timers (and processing events) on the way.
void advance(qint64 ms);

} // namespace clk

// A form's timer: Interval in ms (0 = stopped), Enabled, and a Timer
// event that runs on the UI thread. The event does not re-enter itself while its handler runs.
class PTimer : public QObject {
    Q_OBJECT
public:
    explicit PTimer(QObject* parent = nullptr);
    ~PTimer() override;

    void setInterval(int ms);
    int Interval() const { return m_interval; }
    void setEnabled(bool on);
    bool Enabled() const { return m_enabled; }
    // The handler: the timer's Timer event.
    std::function<void()> onTimer;

    // Used by the virtual clock.
    qint64 dueMs() const { return m_due; }
    bool armed() const { return m_enabled && m_interval > 0; }
    bool due() const { return armed() && !m_running; }
    void fire();

signals:
    void Timer();

private:
    void rearm();
    int m_interval = 0;
    bool m_enabled = true;
    bool m_running = false;
    qint64 m_due = 0;
    class QTimer* m_qt = nullptr;
};
