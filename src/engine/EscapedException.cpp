/*
 * Turns an exception that escapes an awaited sequence into a RunError value, after running the off
 * sequence if one is given. endsAsAnError builds on offOnEscape and leaves the alert with the
 * run's owner.
 */
#include "engine/EscapedException.h"

#include "core/link/RfCommands.h"
#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"

#include <utility>

namespace engine {

coro::Task<Trap> offOnEscape(coro::Task<> sequence, std::function<coro::Task<>()> off)
{
    // The exception is caught into a value because co_await is not allowed inside a catch handler,
    // and the off frames have to be awaited.
    coro::Task<std::exception_ptr> run = coro::caught(std::move(sequence));
    const std::exception_ptr e = co_await run;
    if (!e)
        co_return std::nullopt;
    const RunError error = escapedError(e);
    if (off) {
        coro::Task<std::exception_ptr> stop = coro::caught(off());
        if (const std::exception_ptr again = co_await stop) {
            // The run's own stop failed as well: both amplifiers off at least.
            escapedError(again);
            coro::Task<std::exception_ptr> pairs = coro::caught(hpaOffPairs());
            if (const std::exception_ptr last = co_await pairs)
                escapedError(last);
        }
    }
    co_return error;
}

coro::Task<> endsAsAnError(coro::Task<> sequence, std::function<coro::Task<>()> off)
{
    coro::Task<Trap> run = offOnEscape(std::move(sequence), std::move(off));
    if (const Trap e = co_await run) {
        // Built now and copied into the lambda, which may run after this coroutine's frame is
        // gone.
        const QString text = alertText(*e);
        run::owner().holdEndMessage([text] { Message_Box(text, kAlertStyle, kAlertTitle); });
    }
}

} // namespace engine
