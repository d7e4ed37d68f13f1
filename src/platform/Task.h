#pragma once
// A sequence that waits by suspending, not by running an event pass of its own: a C++20
// coroutine whose waits (`co_await clk::after(ms)`, a reply, another task) return to the event
// loop and resume the sequence from it when their time or event has come. Nothing the event loop
// serves meanwhile runs on top of the sequence's stack.
//
// `coro::Task<T>` is lazy: it runs when it is awaited (or started by `coro::Started`), and hands
// its value to the awaiting sequence. `coro::Started` runs a task from a plain call: the call
// returns at the task's first wait, and the task's end is told to a callback. Destroying a
// `Started` (or a suspended task) destroys the whole suspended sequence with its waits: no timer
// or queued call of it outlives it.
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace coro {

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    struct Final {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept
        {
            const std::coroutine_handle<> next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    Final final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v)
    {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() const noexcept {}
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Task& operator=(Task&& o) noexcept
    {
        if (this != &o) {
            drop();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { drop(); }

    bool done() const { return !m_h || m_h.done(); }

    // Awaiting a task runs it; the awaiting sequence resumes with its value when it has ended.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_h.promise().continuation = awaiting;
        return m_h;
    }
    T await_resume()
    {
        if (m_h.promise().error)
            std::rethrow_exception(m_h.promise().error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_h.promise().value);
    }

private:
    explicit Task(Handle h) : m_h(h) {}
    void drop()
    {
        if (m_h)
            m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

// Runs `task` and gives back the exception that escaped it (empty when it ended): a sequence
// that must end as its errors do reads an escaped exception as a value.
inline Task<std::exception_ptr> caught(Task<void> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

// A task run from a plain call. `start` runs it up to its first wait and returns; `done` is
// called once when it has ended (not when it is destroyed before its end). The callback may
// destroy this object; `start` touches nothing of it after the task's first wait or end.
class Started {
public:
    Started(Task<void> task, std::function<void()> done);
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    void start();
    bool finished() const { return m_finished; }

    struct Driver;

private:
    std::coroutine_handle<> m_driver;
    bool m_finished = false;
    std::function<void()> m_done;
    void ended();
};

} // namespace coro
