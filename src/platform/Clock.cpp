#include "platform/Clock.h"

#include "platform/EventPasses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct ClockState {
    bool virtualMode = false;
    QDateTime virtualStart;
    qint64 virtualMs = 0;  // virtual time since virtualStart
    QElapsedTimer real;
    std::vector<PTimer*> timers;
    // Virtual mode: coroutines' waits for the next pass, resumed before any timer that is due.
    struct Soon {
        QPointer<QObject> waker;
        std::function<void()> resume;
    };
    std::vector<Soon> soon;
    qint64 offsetSecond = std::numeric_limits<qint64>::min();  // the UTC second utcOffset is of
    int utcOffset = 0;                                          // local time's offset, s
    ClockState() { real.start(); }
};

ClockState& state()
{
    static ClockState s;
    return s;
}

void processQtEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Virtual mode: fires every timer due at or before the current virtual time, earliest first,
// after the waits for the next pass. A handler that waits moves the time on; a timer that comes
// due during that wait fires in a later pass, not in this one (otherwise a handler waiting longer
// than its own interval would run without end). A sequence that steps from pass to pass (each
// step queues a wait for the next) does not keep the pass to itself: between its steps the window
// events are served and the timers due by then fire.
void fireDueTimers()
{
    auto& s = state();
    qint64 now = s.virtualMs;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!s.soon.empty()) {
            const std::vector<ClockState::Soon> soon = std::exchange(s.soon, {});
            for (const ClockState::Soon& w : soon)
                if (w.waker)
                    w.resume();
            if (s.soon.empty())
                continue;
            processQtEvents();
            now = s.virtualMs;
        }
        PTimer* next = nullptr;
        for (PTimer* t : s.timers)
            if (t->due() && t->dueMs() <= now && (!next || t->dueMs() < next->dueMs()))
                next = t;
        if (next)
            next->fire();
        else if (s.soon.empty())
            return;
    }
}

// Virtual mode: the due time of the earliest armed timer, or -1.
qint64 earliestDue()
{
    qint64 best = -1;
    for (PTimer* t : state().timers)
        if (t->due() && (best < 0 || t->dueMs() < best))
            best = t->dueMs();
    return best;
}

// Virtual mode: moves the time on by ms, firing due timers and processing events on the way.
void advanceVirtual(qint64 ms)
{
    auto& s = state();
    const qint64 target = s.virtualMs + std::max<qint64>(ms, 0);
    processQtEvents();
    fireDueTimers();
    // A handler that waits may carry the time past the target: the wait is then over, as a
    // real wait is once its end has passed.
    while (s.virtualMs <= target) {
        const qint64 due = earliestDue();
        if (due < 0 || due > target)
            break;
        s.virtualMs = std::max(s.virtualMs, due);
        processQtEvents();
        fireDueTimers();
    }
    if (s.virtualMs > target) {
        processQtEvents();
        return;
    }
    s.virtualMs = target;
    processQtEvents();
    fireDueTimers();
}

// Real time: waits ms milliseconds, handling every event as it comes.
void waitReal(qint64 ms)
{
    QElapsedTimer t;
    t.start();
    processQtEvents();
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(ms - t.elapsed(), 0)));
        return;
    }
    // Sleeps in the event loop's own wait: every event (a timer, a button, serial or socket
    // data) wakes it and is handled at once; the timer wakes it at its end.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (qint64 left = ms - t.elapsed(); left > 0; left = ms - t.elapsed()) {
        // A handler run inside may have waited past this timer's end.
        if (!wake.isActive())
            wake.start(static_cast<int>(std::min<qint64>(left, std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace

namespace clk {

qint64 elapsedMs()
{
    auto& s = state();
    return s.virtualMode ? s.virtualMs : s.real.elapsed();
}

QDateTime Now()
{
    auto& s = state();
    if (s.virtualMode)
        return s.virtualStart.addMSecs(s.virtualMs);
    // The local time without asking the system for its zone at every call (a measurement step
    // takes the time once or twice): the zone's offset is taken anew once a second, so a change
    // of summer time or of the zone shows within the second it happens.
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (utc / 1000 != s.offsetSecond) {
        s.offsetSecond = utc / 1000;
        s.utcOffset = QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(utc, Qt::OffsetFromUTC, s.utcOffset);
}

double Timer()
{
    const QTime t = Now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void Do_Events()
{
    passes::Pass pass;
    processQtEvents();
    // What the handlers of this pass posted (a remote client's line to run, a queued call) runs
    // in this pass too, not only after the caller's next exchange with the unit.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents();
    if (isVirtual())
        fireDueTimers();
}

void advance(qint64 ms)
{
    passes::Pass pass;
    if (!isVirtual()) {
        waitReal(ms);
        return;
    }
    advanceVirtual(ms);
}

void waitWithEvents(qint64 ms)
{
    passes::Pass pass;
    if (isVirtual()) {
        advanceVirtual(ms);
        return;
    }
    waitReal(ms);
}

namespace {

// The real clock's wait for the next event, at most ms.
void realWaitForEvent(qint64 ms)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(ms, 0)));
        return;
    }
    // The timer only wakes the wait when nothing else does.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(std::max<qint64>(ms, 0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

void waitForEvent(qint64 ms)
{
    passes::Pass pass;
    if (isVirtual()) {
        advanceVirtual(ms);
        return;
    }
    realWaitForEvent(ms);
}

void waitForNext(qint64 ms, passes::Wait wait)
{
    passes::Pass pass(wait);
    if (!isVirtual()) {
        realWaitForEvent(ms);
        return;
    }
    auto& s = state();
    qint64 step = std::max<qint64>(ms, 0);
    if (!s.soon.empty())
        step = 0;
    else if (const qint64 due = earliestDue(); due >= 0)
        step = std::clamp<qint64>(due - s.virtualMs, 0, step);
    advanceVirtual(step);
}

void sleepNoEvents(qint64 ms)
{
    auto& s = state();
    if (s.virtualMode)
        s.virtualMs += std::max<qint64>(ms, 0);
    else if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void setVirtual(const QDateTime& start)
{
    auto& s = state();
    const bool was = s.virtualMode;
    s.virtualMode = true;
    s.virtualStart = start;
    s.virtualMs = 0;
    // Running timers move onto the virtual clock.
    for (PTimer* t : s.timers)
        if (!was && t->armed())
            t->setEnabled(true);
}

void setReal()
{
    auto& s = state();
    s.virtualMode = false;
    for (PTimer* t : s.timers)
        if (t->armed())
            t->setEnabled(true);
}

bool isVirtual() { return state().virtualMode; }

namespace {

// A timer of the program clock that calls `f` once, `ms` from now (1 ms at least); `f` may
// destroy it.
std::unique_ptr<QObject> onceAfter(qint64 ms, std::function<void()> f)
{
    auto* t = new PTimer;
    std::unique_ptr<QObject> timer(t);
    t->onTimer = [t, f = std::move(f)] {
        t->setEnabled(false);
        // A copy: the call may destroy this timer and its handler with it.
        const std::function<void()> call = f;
        call();
    };
    t->setInterval(static_cast<int>(std::clamp<qint64>(ms, 1, std::numeric_limits<int>::max())));
    return timer;
}

} // namespace

void atNextPass(QObject* waker, std::function<void()> f)
{
    if (isVirtual())
        state().soon.push_back({waker, std::move(f)});
    else
        QMetaObject::invokeMethod(waker, std::move(f), Qt::QueuedConnection);
}

After::~After() = default;

Wake::~Wake() = default;

void Wake::set()
{
    if (m_set)
        return;
    m_set = true;
    if (!m_waiting)
        return;
    m_waker = std::make_unique<QObject>();
    atNextPass(m_waker.get(), [this] {
        const std::coroutine_handle<> h = std::exchange(m_waiting, {});
        if (h)
            h.resume();
    });
}

void Wake::resumeHere()
{
    m_set = true;
    m_waker.reset();
    if (const std::coroutine_handle<> h = std::exchange(m_waiting, {}))
        h.resume();
}

Wake::OrAfter::~OrAfter() = default;

void Wake::OrAfter::await_suspend(std::coroutine_handle<> h)
{
    m_wake->m_waiting = h;
    Wake* wake = m_wake;
    // The wake's own resumption, should it be pending, finds nothing waiting then.
    m_timer = onceAfter(m_ms, [wake] {
        const std::coroutine_handle<> waiting = std::exchange(wake->m_waiting, {});
        if (waiting)
            waiting.resume();
    });
}

void Wake::reset()
{
    m_set = false;
    m_waiting = {};
    m_waker.reset();
}

void After::await_suspend(std::coroutine_handle<> h)
{
    if (m_ms <= 0) {
        // The next pass of whichever loop runs, dropped with its waker.
        m_waker = std::make_unique<QObject>();
        atNextPass(m_waker.get(), [h] { h.resume(); });
        return;
    }
    // The coroutine may end and destroy the timer while it runs on.
    m_waker = onceAfter(m_ms, [h] { h.resume(); });
}

} // namespace clk

PTimer::PTimer(QObject* parent) : QObject(parent)
{
    m_qt = new QTimer(this);
    m_qt->setTimerType(Qt::PreciseTimer);
    connect(m_qt, &QTimer::timeout, this, &PTimer::fire);
    state().timers.push_back(this);
}

PTimer::~PTimer()
{
    auto& v = state().timers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void PTimer::setInterval(int ms)
{
    m_interval = std::max(ms, 0);
    rearm();
}

void PTimer::setEnabled(bool on)
{
    m_enabled = on;
    rearm();
}

void PTimer::rearm()
{
    m_due = clk::elapsedMs() + m_interval;
    if (clk::isVirtual() || !armed()) {
        m_qt->stop();
        return;
    }
    m_qt->start(m_interval);
}

void PTimer::fire()
{
    if (!armed() || m_running)
        return;
    m_running = true;
    // The next tick counts from this one, as a periodic timer does.
    if (clk::isVirtual())
        m_due = std::max(m_due + m_interval, clk::elapsedMs() + 1);
    QPointer<PTimer> self(this);
    if (onTimer)
        onTimer();
    if (self)
        emit Timer();
    if (self)
        m_running = false;
}
