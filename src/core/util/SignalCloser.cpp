/*
 * Turns SIGTERM and SIGINT into calls made from the Qt event loop. The handler writes the signal's
 * number as one byte into a socket pair; a notifier on the other end wakes the loop, which drains
 * the bytes and runs the action for each. Handler and object share the descriptors and the signal
 * count, so the pair has to exist before the handlers are installed.
 */
#include "core/util/SignalCloser.h"

#include "core/util/AppExit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
SignalCloser* g_closer = nullptr;
volatile std::sig_atomic_t g_received = 0;

void onUnixSignal(int sig)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    // The second signal ends a close that is under way after the frame it is exchanging, even
    // while the event loop is blocked in a reply wait.
    if (g_received < 2)
        g_received = g_received + 1;
    if (g_received >= 2)
        appexit::requestAbort();
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalCloser* SignalCloser::install(std::function<void(int)> onSignal)
{
    if (g_closer) {
        g_closer->m_onSignal = std::move(onSignal);
        return g_closer;
    }
    // A socket pair rather than a pipe, because pending() peeks with recv, which works on sockets
    // only.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return nullptr;
    // Non-blocking at both ends: a full buffer cannot hold up the handler, and readPipe's loop
    // ends when nothing is left.
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_closer = new SignalCloser(std::move(onSignal));
    struct sigaction sa = {};
    sa.sa_handler = onUnixSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    return g_closer;
}

SignalCloser::SignalCloser(std::function<void(int)> onSignal)
    : QObject(QCoreApplication::instance()), m_onSignal(std::move(onSignal))
{
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::readPipe);
}

SignalCloser::~SignalCloser()
{
    // The default actions return before the descriptors close, so no later signal writes to a
    // closed one.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
    g_closer = nullptr;
    // The next closer counts its signals from none.
    g_received = 0;
}

bool SignalCloser::pending()
{
    unsigned char byte = 0;
    return g_closer && ::recv(g_pipe[0], &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

void SignalCloser::readPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        if (m_onSignal)
            m_onSignal(byte);
}
