/*
 * Gives a test its own folders, clock and dialog answers. A sandbox points the path functions at a
 * temporary tree, picks the virtual or the real clock and installs its responder; the responder
 * then serves dialog requests until the sandbox's destructor clears it. Paths, clock and responder
 * are process-wide, so a second sandbox alive at once would take them over from the first. The
 * remaining helpers read and write whole files, count event loop wake-ups and probe for a port.
 */
#include "common/TestSupport.h"

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace testsupport {

void Responder::install()
{
    dialogs::clearLog();
    // The callback holds `this`, so the responder must stay at its address until clearResponder.
    dialogs::setResponder([this](const dialogs::Request& r) {
        seen.append(r);
        if (during)
            during(r);
        // One queue serves messages and file dialogs alike, so answers must be queued in the order
        // the dialogs come.
        if (!answers.empty()) {
            QString a = answers.front();
            answers.pop_front();
            return a;
        }
        return r.kind == dialogs::Kind::Message ? defaultMessageAnswer : QString();
    });
}

QStringList Responder::messageTexts() const
{
    QStringList out;
    for (const auto& r : seen)
        if (r.kind == dialogs::Kind::Message)
            out << r.text;
    return out;
}

Sandbox::Sandbox(bool virtualClock, const QDateTime& start)
    : m_dir(std::make_unique<QTemporaryDir>())
{
    QDir d(m_dir->path());
    d.mkpath("program");
    d.mkpath("documents");
    d.mkpath("driveC");
    paths::setProgramDir(programDir());
    paths::setDocumentsDir(documentsDir());
    paths::setDriveC(driveC());
    if (virtualClock)
        clk::setVirtual(start);
    else
        clk::setReal();
    responder.install();
}

Sandbox::~Sandbox()
{
    // Runs before the members are destroyed, so no dialog can reach a dead responder.
    dialogs::clearResponder();
    clk::setReal();
}

QString Sandbox::programDir() const { return m_dir->path() + "/program"; }
QString Sandbox::documentsDir() const { return m_dir->path() + "/documents"; }
QString Sandbox::driveC() const { return m_dir->path() + "/driveC"; }
QString Sandbox::file(const QString& relative) const { return programDir() + "/" + relative; }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

WakeCounter::WakeCounter()
    : m_connection(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                    [this] { ++wakes; }))
{
}

WakeCounter::~WakeCounter() { QObject::disconnect(m_connection); }

namespace {

// Whether a server could listen on `port` now (as a QTcpServer does: every address, the address
// reusable); 0 tries the system's own choice and gives the port it chose.
quint16 listenable(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    quint16 got = 0;
    socklen_t len = sizeof a;
    // Listening is tried too, since two sockets with reusable addresses may both bind.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        got = ntohs(a.sin_port);
    ::close(fd);
    return got;
}

} // namespace

quint16 freePort()
{
    // Stays 32768 where the file cannot be opened; the picks then run from 10000 to 32767.
    int ephemeralLow = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow;
    constexpr int kLowest = 10000;
    if (ephemeralLow - kLowest >= 1000) {
        // Random picks keep test programs running side by side from probing the same ports in the
        // same order.
        std::mt19937 pick(std::random_device{}());
        std::uniform_int_distribution<int> port(kLowest, ephemeralLow - 1);
        for (int tries = 0; tries < 200; ++tries)
            if (const quint16 p = listenable(quint16(port(pick))))
                return p;
    }
    return listenable(0);
}

} // namespace testsupport
