// pty-relay DEVICE LINK: a stand-in USB serial adapter for the tests. It makes a new
// pseudo-terminal, points LINK at it (the device name the program opens) and passes the bytes
// both ways between it and DEVICE (the simulated unit's pseudo-terminal). Killing it hangs up
// the program's side as pulling an adapter out does, while the unit on DEVICE runs on with its
// state; started again, it is the adapter put back under the same name. The first line on
// stdout names its device ("pty-relay: /dev/pts/7").
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Writes all of `count` bytes; false when the other side is gone.
bool writeAll(int fd, const char* bytes, ssize_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= n;
    }
    return true;
}

// Moves what `from` holds to `to`; false when either side is gone.
bool pass(int from, int to)
{
    char buf[512];
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    return n > 0 && writeAll(to, buf, n);
}

int fail(const char* what)
{
    std::fprintf(stderr, "pty-relay: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: pty-relay DEVICE LINK");
    const int unit = ::open(argv[1], O_RDWR | O_NOCTTY);
    if (unit < 0 || !makeRaw(unit))
        return fail("cannot open the unit's device");
    // Replies the unit sent to the adapter that was pulled out are not the program's.
    ::tcflush(unit, TCIOFLUSH);

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return fail("cannot make a pseudo-terminal");
    const char* name = ::ptsname(master);
    // Kept open, so the line stays up while the program closes and opens its side again.
    const int slave = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0 || !makeRaw(slave))
        return fail("cannot open the new pseudo-terminal");
    ::unlink(argv[2]);
    if (::symlink(name, argv[2]) != 0)
        return fail("cannot make the link");
    std::printf("pty-relay: %s\n", name);
    std::fflush(stdout);

    pollfd fds[2] = {{master, POLLIN, 0}, {unit, POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return fail("poll failed");
        }
        if ((fds[0].revents & POLLIN) && !pass(master, unit))
            return fail("the program's side is gone");
        if ((fds[1].revents & POLLIN) && !pass(unit, master))
            return fail("the unit is gone");
        if ((fds[1].revents & (POLLHUP | POLLERR)) && !(fds[1].revents & POLLIN))
            return fail("the unit hung up");
    }
}
