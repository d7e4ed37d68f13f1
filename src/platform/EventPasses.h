#pragma once
// Handlers that wait in an event pass of their own (Do_Events, a wait, a modal dialog): the
// events handled during that pass run on top of them, with the handler still on the stack.
// What must not run on top of a running handler (the restart's teardown, which unloads every
// screen) waits until no handler waits any more, and an object such a handler may still use is
// deleted only after that handler has returned.
#include <QObject>
#include <functional>

namespace passes {

// One event pass, for as long as it runs. It is a handler's wait when it is made from inside
// another pass, under the running event loop or inside a Handler scope; a test's own pass at
// its top level is none.
// A pass that waits for a person (a message, a question, a file dialog, the password) says so:
// what it waits for may take as long as the person does, and an awaited run goes on under it.
// A pass that waits for a run's end (the close's, a restart's) lets that run go on under it too.
enum class Wait { Handler, Person, Run };
class Pass {
public:
    explicit Pass(Wait wait = Wait::Handler);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    bool m_handlerWait;
    bool m_holdsRuns;
};

// Marks a routine run outside the event loop (the start-up, before the loop runs) as a handler:
// its waits count as handlers' waits.
class Handler {
public:
    Handler();
    ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;
};

// Handlers now waiting in an event pass.
int handlersWaiting();
// Event passes now running, one inside the other.
int depth();
// An awaited run's step may go on in the pass now running: the innermost handler's wait, if
// any, waits for a person. A handler's own pass in the middle of its work (a graph's redraw,
// a wait of its own) holds runs: no step runs inside a handler that has not finished.
bool runsMayStep();

// Runs `fn` from an event pass that no waiting handler is under: it is posted to the event loop,
// and a pass made by a waiting handler that meets it keeps it until the last such wait is over,
// then posts it again. Dropped once `context` is gone.
void postOutermost(QObject* context, std::function<void()> fn);

// Deletes `o` as deleteLater does, but not before the handlers waiting now have returned.
void deleteAfterHandlers(QObject* o);

} // namespace passes
