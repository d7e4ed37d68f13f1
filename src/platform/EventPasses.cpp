#include "platform/EventPasses.h"

#include <QPointer>
#include <QThread>
#include <utility>
#include <vector>

namespace {

int g_depth = 0;    // passes running plus Handler scopes open: a pass made inside one waits
int g_waiting = 0;  // of those passes, the handlers' waits
std::vector<bool>& holdStack()  // per handler's wait, innermost last: whether it holds runs
{
    static std::vector<bool> v;
    return v;
}

struct Kept {
    QPointer<QObject> context;
    std::function<void()> fn;
};

std::vector<Kept>& keptCalls()
{
    static std::vector<Kept> v;
    return v;
}

std::vector<QPointer<QObject>>& keptDeletes()
{
    static std::vector<QPointer<QObject>> v;
    return v;
}

bool eventLoopRuns()
{
    const QThread* t = QThread::currentThread();
    return t && t->loopLevel() > 0;
}

// The last handler's wait is over: what waited for it goes on. (That handler may still be on
// the stack: the calls come from the event loop later, and deleteLater from here deletes once
// control is back below it.)
void release()
{
    std::vector<Kept> calls;
    calls.swap(keptCalls());
    for (Kept& k : calls)
        if (k.context)
            passes::postOutermost(k.context, std::move(k.fn));
    std::vector<QPointer<QObject>> objects;
    objects.swap(keptDeletes());
    for (const QPointer<QObject>& o : objects)
        if (o)
            o->deleteLater();
}

} // namespace

namespace passes {

Pass::Pass(Wait wait)
    : m_handlerWait(g_depth > 0 || eventLoopRuns()), m_holdsRuns(m_handlerWait && wait == Wait::Handler)
{
    ++g_depth;
    if (m_handlerWait) {
        ++g_waiting;
        holdStack().push_back(m_holdsRuns);
    }
}

Pass::~Pass()
{
    --g_depth;
    if (!m_handlerWait)
        return;
    holdStack().pop_back();
    if (--g_waiting == 0)
        release();
}

Handler::Handler() { ++g_depth; }

Handler::~Handler() { --g_depth; }

int handlersWaiting() { return g_waiting; }
int depth() { return g_depth; }

bool runsMayStep() { return holdStack().empty() || !holdStack().back(); }

void postOutermost(QObject* context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, fn = std::move(fn)]() mutable {
            if (!guard)
                return;
            if (g_waiting > 0) {
                keptCalls().push_back({guard, std::move(fn)});
                return;
            }
            fn();
        },
        Qt::QueuedConnection);
}

void deleteAfterHandlers(QObject* o)
{
    if (!o)
        return;
    if (g_waiting > 0)
        keptDeletes().emplace_back(o);
    else
        o->deleteLater();
}

} // namespace passes
