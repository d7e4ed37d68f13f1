#include "platform/Task.h"

namespace coro {

// The outermost frame of a started task: it awaits the task and tells its end.
struct Started::Driver {
    struct promise_type {
        std::function<void()> onEnd;

        Driver get_return_object() { return Driver{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        struct Final {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const noexcept
            {
                // The frame is suspended here: the callback may destroy it.
                const std::function<void()> f = std::move(h.promise().onEnd);
                if (f)
                    f();
            }
            void await_resume() const noexcept {}
        };
        Final final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // A run's sequence reports its faults as values; an exception escaping it is a bug.
        [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

namespace {

Started::Driver drive(Task<void> task) { co_await task; }

} // namespace

Started::Started(Task<void> task, std::function<void()> done) : m_done(std::move(done))
{
    Driver d = drive(std::move(task));
    d.handle.promise().onEnd = [this] { ended(); };
    m_driver = d.handle;
}

Started::~Started()
{
    if (m_driver)
        m_driver.destroy();
}

void Started::start()
{
    if (m_driver && !m_driver.done())
        m_driver.resume();
}

void Started::ended()
{
    m_finished = true;
    const std::function<void()> done = std::move(m_done);
    if (done)
        done();
}

} // namespace coro
