/*
 * Carries bytes between a pseudo-terminal and the simulated unit. Bytes read from the master go to
 * the unit, and its replies wait in a queue with due times until flushDue writes them. One call of
 * serveOnce flushes, sleeps until input, a wake byte or the next due time, then flushes again.
 * open must succeed first, since serveOnce returns at once without a master descriptor. The queue
 * has no lock, so either the caller's loop or the thread serves, not both.
 */
#include "PtyServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyServer::PtyServer(RfUnitSim& unit) : m_unit(unit) {}

PtyServer::~PtyServer()
{
    stop();
    // Closed only after the thread has been joined, because it polls these descriptors.
    for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

int64_t PtyServer::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool PtyServer::open(std::string* error)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    // Raw mode keeps the terminal layer from echoing or translating frame bytes. The non-blocking
    // master makes a full buffer show up as EAGAIN in flushDue instead of a blocked write.
    termios t{};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (::pipe(m_wake) != 0) {
        if (error)
            *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    m_slavePath = name;
    return true;
}

void PtyServer::flushDue()
{
    const int64_t now = nowUs();
    // Due times never decrease along the queue, so checking the front is enough.
    while (!m_pending.empty() && m_pending.front().dueUs <= now) {
        const auto& b = m_pending.front().bytes;
        std::size_t done = 0;
        while (done < b.size()) {
            const ssize_t n = ::write(m_master, b.data() + done, b.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{m_master, POLLOUT, 0};
                ::poll(&p, 1, 10);
            } else {
                // Any other write error gives up the rest of this reply, which is then removed
                // from the queue.
                break;
            }
        }
        m_pending.pop_front();
    }
}

void PtyServer::serveOnce(int timeoutMs)
{
    if (m_master < 0)
        return;
    flushDue();
    // A reply due within the wait: wake for it to the microsecond (the line's pace is a few ms).
    timespec wait{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    if (!m_pending.empty()) {
        // An overdue reply gives a wait of 0. With a timeout of 50 ms and a reply due in 3200 us,
        // the wait is 3.2 ms.
        const int64_t us = std::max<int64_t>(0, std::min<int64_t>(int64_t(timeoutMs) * 1000,
                                                                  m_pending.front().dueUs - nowUs()));
        wait = {static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000L};
    }
    pollfd fds[3] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}, {m_watchFd, POLLIN, 0}};
    const int count = m_watchFd >= 0 ? 3 : 2;
    m_watchReady = false;
    if (::ppoll(fds, static_cast<nfds_t>(count), &wait, nullptr) > 0) {
        if (fds[0].revents & POLLIN) {
            uint8_t buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                const int64_t now = nowUs();
                for (auto& r : m_unit.receive(buf, static_cast<std::size_t>(n), now / 1000)) {
                    // One reply after the other: a reply's line time starts once the one
                    // before it is out.
                    const int64_t after = m_pending.empty() ? now : std::max(now, m_pending.back().dueUs);
                    m_pending.push_back({after + int64_t(r.delayMs) * 1000 + r.wireUs, std::move(r.bytes)});
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // The program closed the port; the kept slave descriptor holds the line until it
            // comes back. Sleep a little rather than spin on the hang-up.
            ::poll(nullptr, 0, std::min(timeoutMs, 5));
        }
        if (fds[1].revents & POLLIN) {
            char c[16];
            [[maybe_unused]] const ssize_t n = ::read(m_wake[0], c, sizeof c);
        }
        if (count == 3 && (fds[2].revents & (POLLIN | POLLHUP)))
            m_watchReady = true;
    }
    flushDue();
}

void PtyServer::start()
{
    if (m_running.exchange(true))
        return;
    m_thread = std::thread([this] {
        while (m_running.load())
            serveOnce(50);
    });
}

void PtyServer::stop()
{
    if (!m_running.exchange(false))
        return;
    // The byte ends a ppoll in progress, so the join need not wait out the 50 ms timeout.
    if (m_wake[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &c, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
}
