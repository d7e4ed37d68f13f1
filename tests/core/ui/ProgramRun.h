#pragma once
// The real program and the simulated unit as processes, the unit on a pseudo-terminal (or a
// link to it that the program's INI names), with a remote client: what the tests of closes and
// link faults on the user's road share.
#include "common/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <memory>
#include <tuple>
#include <unistd.h>
#include <vector>

inline const QString kPim = QStringLiteral(PIM_BINARY_DIR) + "/src/app/PIM";
inline const QString kSim = QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim";
inline const QString kRelay = QStringLiteral(PIM_BINARY_DIR) + "/tests/pty-relay";
inline const QString kGoodConfig = QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg";

struct Frame {
    qint64 ms = 0;
    int command = -1;
    int index = -1;
    int data = -1;  // first data byte
    QString hex;
};

// A frame as a test looks for it: command, index and first data byte (-1: any data).
using FrameKey = std::tuple<int, int, int>;

// An index or data byte of -1 in a key is any.
inline bool matches(const Frame& f, const FrameKey& key)
{
    const auto& [command, index, data] = key;
    return f.command == command && (index < 0 || f.index == index) && (data < 0 || f.data == data) &&
           !f.hex.contains("(bad)");
}

// The off frames that end a run with its carriers on, in their order: ALC off, the alarm sound
// off, then per carrier its level at 16.0 dBm (0x00 0xA0), HPA off, path off.
inline const std::vector<FrameKey> kRfOffFrames{{0x0C, 0, 0}, {0x71, 0, 0}, {0x03, 1, 0}, {0x02, 1, 0},
                                                {0x05, 1, 1}, {0x03, 2, 0}, {0x02, 2, 0}, {0x05, 2, 1}};

// rfunit-sim on a pty and PIM on a program folder, both as processes.
class ProgramRun {
public:
    explicit ProgramRun(const QString& programDir) : m_dir(programDir) {}
    ~ProgramRun()
    {
        for (QProcess* p : {&pim, &sim, &adapter}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // Starts the unit and the program, and waits until the program's start-up traffic is over.
    // With a remote port the program listens there for a client. With `viaLink` the program's
    // INI names a link in the program folder that the unit points at its pty (the device name
    // that stays the same when the unit goes away and comes back). With `viaAdapter` set the
    // unit makes no link: a stand-in serial adapter between the program and the unit does
    // (plugAdapter), which the test pulls out and puts back while the unit runs on.
    bool start(quint16 remotePort = 0, bool viaLink = false)
    {
        return launch(remotePort, viaLink) && waitQuiet(1000, 20000);
    }
    // Starts the unit and the program, and returns at once, the program's start-up under way.
    bool launch(quint16 remotePort = 0, bool viaLink = false)
    {
        m_viaLink = viaLink;
        const QString pty = startUnit();
        if (pty.isEmpty())
            return false;
        m_unitPty = pty;
        // The port of line 3 of the configuration (1 in the fixtures); both numbers map to the pty.
        if (viaAdapter && !plugAdapter())
            return false;
        if (viaLink || viaAdapter)
            m_device = linkPath();
        else
            m_device = pty;
        QString ini = "[Ports]\r\nCOM1=" + m_device + "\r\nCOM2=" + m_device + "\r\n";
        if (remotePort != 0)
            ini += "[Remote]\r\nPort=" + QString::number(remotePort) + "\r\n";
        testsupport::writeAll(m_dir + "/PIM.ini", ini.toLatin1());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_dir);
        pim.setProcessEnvironment(env);
        pim.start(kPim, {"--program-dir", m_dir});
        return pim.waitForStarted(5000);
    }

    // Waits until the program catches `sig` (its handlers are in place), at most 30 s.
    bool waitCatches(int sig)
    {
        const QString path = QString("/proc/%1/status").arg(pim.processId());
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < 30000;) {
            if (!t.isValid())
                t.start();
            for (const QByteArray& line : testsupport::readAll(path).split('\n'))
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1)
                    return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Starts the unit (again, after stopUnit); the pty's name, or "" when it did not start.
    QString startUnit()
    {
        QStringList args = QStringList{"--log"} + unitSettings;
        if (m_viaLink)
            args << "--link" << linkPath();
        sim.start(kSim, args);
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
            return {};
        const QString first = QString::fromLatin1(sim.readLine());
        const QRegularExpressionMatch m = QRegularExpression("(/dev/\\S+)").match(first);
        return m.hasMatch() ? m.captured(1) : QString();
    }
    // Ends the unit: its pty hangs up, as a serial adapter pulled out does; its link goes too.
    bool stopUnit()
    {
        frames();
        sim.terminate();
        const bool ended = sim.waitForFinished(10000);
        m_log += sim.readAllStandardError();
        return ended;
    }
    QString linkPath() const { return m_dir + "/ttyRF"; }

    // The stand-in adapter (pty-relay) put in: a new pty between the program and the unit, under
    // the link's name. False when it did not start.
    bool plugAdapter()
    {
        adapter.start(kRelay, {m_unitPty, linkPath()});
        return adapter.waitForStarted(5000) && adapter.waitForReadyRead(5000) &&
               adapter.readLine().startsWith("pty-relay: /dev/");
    }
    // The adapter pulled out: its pty hangs up at once and its device name goes; the unit runs on.
    bool pullAdapter()
    {
        adapter.kill();
        const bool ended = adapter.waitForFinished(10000);
        QFile::remove(linkPath());
        return ended;
    }

    // The unit's amplifiers as its frame log has them before position `to` (by default now): HPA
    // 1 and HPA 2 on (the last well-formed HPA frame of each carrier switched it on).
    std::array<bool, 2> hpaOn(std::size_t to = std::size_t(-1))
    {
        std::array<bool, 2> on{};
        const auto& all = frames();
        for (std::size_t i = 0; i < std::min(to, all.size()); ++i) {
            const Frame& f = all[i];
            if (f.command == 0x02 && (f.index == 1 || f.index == 2) && !f.hex.contains("(bad)"))
                on[static_cast<std::size_t>(f.index - 1)] = f.data == 1;
        }
        return on;
    }

    // Waits (at most `ms`) until the unit's amplifiers are as `want` has them.
    bool waitHpa(const std::array<bool, 2>& want, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (hpaOn() != want && t.elapsed() < ms)
            QThread::msleep(50);
        return hpaOn() == want;
    }

    // The position of the first frame from `from` on that is `key` (a data byte of -1 is any);
    // frames().size() when none came.
    std::size_t find(const FrameKey& key, std::size_t from)
    {
        const auto& all = frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (matches(all[i], key))
                return i;
        return all.size();
    }

    // Whether a frame that is `key` came from position `from` on.
    bool came(const FrameKey& key, std::size_t from)
    {
        const auto& all = frames();
        return std::any_of(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end(),
                           [&key](const Frame& f) { return matches(f, key); });
    }

    // Whether the frames `want` came in their order (others may lie between them) from position
    // `from` on and before position `to`.
    bool cameInOrder(const std::vector<FrameKey>& want, std::size_t from, std::size_t to)
    {
        const auto& all = frames();
        std::size_t w = 0;
        for (std::size_t i = from; i < std::min(to, all.size()) && w < want.size(); ++i)
            w += matches(all[i], want[w]);
        return w == want.size();
    }

    // Frames other than the field screen's RSSI poll (0x09), which runs on while it is idle.
    qsizetype busyFrames()
    {
        qsizetype n = 0;
        for (const Frame& f : frames())
            n += f.command != 0x09;
        return n;
    }

    // Waits until the unit has received no frame but the RSSI poll for `quietMs` (at most
    // `limitMs` in all).
    bool waitQuiet(int quietMs, int limitMs)
    {
        QElapsedTimer all, still;
        all.start();
        still.start();
        qsizetype seen = busyFrames();
        while (all.elapsed() < limitMs) {
            QThread::msleep(50);
            const qsizetype now = busyFrames();
            if (now != seen) {
                seen = now;
                still.restart();
            } else if (seen > 0 && still.elapsed() >= quietMs) {
                return true;
            }
        }
        return false;
    }

    // Gives the unit a setting line and waits until it took it: the unit echoes every line it
    // read on stderr (its frame log's stream), between frames.
    void unitSetting(const QString& line)
    {
        const QByteArray echo = "rfunit-sim: " + line.toLatin1() + "\n";
        sim.write((line + "\n").toLatin1());
        sim.waitForBytesWritten(1000);
        for (QElapsedTimer t; !m_log.contains(echo) && (!t.isValid() || t.elapsed() < 30000);) {
            if (!t.isValid())
                t.start();
            sim.waitForReadyRead(50);
            m_log += sim.readAllStandardError();
        }
    }

    // Waits until the unit has received `count` frames of `command` after position `from` (only
    // a program that never sends them makes this wait the whole 30 s).
    bool waitFrame(int command, std::size_t from, int count = 1)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            const auto& all = frames();
            int seen = 0;
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i].command == command && ++seen == count)
                    return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Every frame the unit received so far.
    const std::vector<Frame>& frames()
    {
        sim.waitForReadyRead(0);
        m_log += sim.readAllStandardError();
        const QList<QByteArray> lines = m_log.split('\n');
        m_frames.clear();
        for (const QByteArray& l : lines) {
            const QList<QByteArray> f = l.trimmed().split(' ');
            if (f.size() < 7 || f[1] != "RX")
                continue;
            Frame fr;
            fr.ms = f[0].toLongLong();
            fr.command = f[5].toInt(nullptr, 16);
            fr.index = f[6].toInt(nullptr, 16);
            fr.data = f.size() > 9 ? f[7].toInt(nullptr, 16) : -1;
            fr.hex = QString::fromLatin1(l.trimmed().mid(f[0].size() + 4));
            m_frames.push_back(fr);
        }
        return m_frames;
    }

    void signal(int sig) { ::kill(static_cast<pid_t>(pim.processId()), sig); }

    // The share of one core the program took over the next `ms` of wall time, from its CPU time
    // in /proc (user and system); -1 when it could not be read.
    double cpuShare(int ms)
    {
        const qint64 before = cpuTicks();
        QElapsedTimer t;
        t.start();
        QThread::msleep(static_cast<unsigned long>(ms));
        const qint64 after = cpuTicks();
        const qint64 wall = t.elapsed();
        if (before < 0 || after < 0 || wall <= 0)
            return -1;
        return double(after - before) / double(::sysconf(_SC_CLK_TCK)) / (double(wall) / 1000.0);
    }

    // The HPA-off (0x02) and path-off (0x05) frames from position `from` on, with the resends
    // of one frame folded into it.
    std::vector<std::pair<int, int>> hpaOffFrom(std::size_t from)
    {
        // The program may end right after writing its last frame: give the unit time to read
        // and log what is still on the line.
        QElapsedTimer t;
        t.start();
        std::size_t seen = frames().size();
        for (QElapsedTimer still; t.elapsed() < 3000;) {
            if (!still.isValid())
                still.start();
            QThread::msleep(50);
            if (frames().size() != seen) {
                seen = frames().size();
                still.restart();
            } else if (still.elapsed() >= 300) {
                break;
            }
        }
        std::vector<std::pair<int, int>> out;
        const auto& all = frames();
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::pair<int, int> f{all[i].command, all[i].index};
            if ((f.first == 0x02 || f.first == 0x05) && (out.empty() || out.back() != f))
                out.push_back(f);
        }
        return out;
    }

    QString stderrText() { return QString::fromLocal8Bit(pim.readAllStandardError()); }

    QProcess sim;
    QProcess pim;
    QProcess adapter;          // the stand-in serial adapter, with viaAdapter
    QStringList unitSettings;  // the unit's settings on its command line ("--band", "0", ...)
    bool viaAdapter = false;

private:
    // utime + stime of the program in clock ticks; -1 when unreadable.
    qint64 cpuTicks() const
    {
        const QByteArray stat = testsupport::readAll(QString("/proc/%1/stat").arg(pim.processId()));
        // The fields after the name (which may hold spaces) in parentheses: state is the first,
        // utime and stime the 12th and 13th.
        const QList<QByteArray> f = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 13)
            return -1;
        return f[11].toLongLong() + f[12].toLongLong();
    }

    QString m_dir;
    QString m_device;
    QString m_unitPty;
    bool m_viaLink = false;
    QByteArray m_log;
    std::vector<Frame> m_frames;
};

inline const std::vector<std::pair<int, int>> kAllHpaOff{{0x02, 1}, {0x05, 1}, {0x02, 2}, {0x05, 2}};

inline bool programsBuilt() { return QFile::exists(kPim) && QFile::exists(kSim); }

inline QString statusLine(const QString& path)
{
    const QByteArray bytes = testsupport::readAll(path);
    return QString::fromLatin1(bytes.left(bytes.indexOf('\r'))).simplified();
}

// A remote client of the program: one command line, one reply line.
class RemoteClient {
public:
    // Connects and reads the greeting, which comes once the program's start-up is over (a
    // restart's included).
    bool connectTo(quint16 port)
    {
        for (int i = 0; i < 100; ++i) {
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            if (m_socket.waitForConnected(1000))
                return readLine(60000).startsWith("Connection Complete.") && !readLine(5000).isEmpty();
            m_socket.abort();
            QThread::msleep(100);
        }
        return false;
    }
    QByteArray command(const QByteArray& line, int replyMs = 20000)
    {
        m_socket.write(line + "\r\n");
        m_socket.waitForBytesWritten(1000);
        return readLine(replyMs);
    }

    // Sends lines in one write, as a client that does not wait for the replies between them.
    void send(const QByteArray& lines)
    {
        m_socket.write(lines);
        m_socket.waitForBytesWritten(1000);
    }
    // Leaves: the connection is closed from this side.
    void close()
    {
        m_socket.disconnectFromHost();
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.waitForDisconnected(1000);
    }
    // Waits until the program closes the connection (false when it is still open after `ms`).
    bool waitClosed(int ms)
    {
        QElapsedTimer t;
        t.start();
        // The socket learns of the close only when it looks: it looks at least once.
        do {
            m_socket.waitForReadyRead(std::clamp(ms, 10, 100));
            m_socket.readAll();
        } while (m_socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms);
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

    // GET MSG: the held message as its two lines (the link's messages hold a line break), or "0".
    QByteArray message()
    {
        QByteArray text = command("GET MSG");
        if (text != "0")
            text += " / " + readLine(5000);
        return text;
    }

    // The next line the program sends ("" when none came within `ms`).
    QByteArray readLine(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!m_socket.canReadLine() && t.elapsed() < ms)
            m_socket.waitForReadyRead(100);
        return m_socket.readLine().trimmed();
    }

private:
    QTcpSocket m_socket;
};

// The program with its remote port, and a client connected.
struct ClientRun {
    QTemporaryDir dir;
    std::unique_ptr<ProgramRun> run;
    RemoteClient client;
    bool viaAdapter = false;  // a stand-in serial adapter between the program and the unit

    // KTRN.CFG is the WCDMA fixture with these texts replaced; the unit takes these settings.
    bool start(const QList<std::pair<QByteArray, QByteArray>>& edits = {}, const QStringList& unit = {})
    {
        QByteArray cfg = testsupport::readAll(kGoodConfig);
        for (const auto& [from, to] : edits)
            cfg.replace(from, to);
        testsupport::writeAll(dir.filePath("KTRN.CFG"), cfg);
        run = std::make_unique<ProgramRun>(dir.path());
        run->unitSettings = unit;
        run->viaAdapter = viaAdapter;
        port = testsupport::freePort();
        return run->start(port) && client.connectTo(port);
    }

    quint16 port = 0;
};

// The program with RF on, frequency mode of the analyzer screen or the main field screen,
// switched on by a remote client, and measuring.
struct RfOnRun {
    QTemporaryDir dir;
    std::unique_ptr<ProgramRun> run;
    RemoteClient client;
    bool viaAdapter = false;  // a stand-in serial adapter between the program and the unit

    bool start(bool analyzer, bool viaLink = false)
    {
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        run = std::make_unique<ProgramRun>(dir.path());
        run->viaAdapter = viaAdapter;
        const quint16 port = testsupport::freePort();
        if (!run->start(port, viaLink) || !client.connectTo(port))
            return false;
        if (analyzer && (client.command("SET SCREEN 1") != "1" || client.command("SET MODE 0") != "1"))
            return false;
        if (!analyzer && client.command("SET SCREEN 0") != "1")
            return false;
        if (client.command("SET RF ON") != "1")
            return false;
        // Measuring: measure frames come in.
        const std::size_t on = run->frames().size();
        for (int i = 0; i < 200; ++i) {
            QThread::msleep(50);
            qsizetype measures = 0;
            const auto& all = run->frames();
            for (std::size_t k = on; k < all.size(); ++k)
                measures += all[k].command == 0x09;
            if (measures >= 3)
                return true;
        }
        return false;
    }
};

// The last four HPA-off and path-off frames, each with its off data byte.
inline std::vector<std::pair<int, int>> lastHpaOff(ProgramRun& run, std::size_t from)
{
    std::vector<std::pair<int, int>> offs = run.hpaOffFrom(from);
    if (offs.size() > 4)
        offs.erase(offs.begin(), offs.end() - 4);
    const auto& all = run.frames();
    for (std::size_t i = from; i < all.size(); ++i) {
        const Frame& f = all[i];
        if (f.command == 0x02) {
            EXPECT_EQ(f.data, 0) << "an HPA switched on during the close";
        }
        if (f.command == 0x05) {
            EXPECT_EQ(f.data, 1) << "a path switched on during the close";
        }
    }
    return offs;
}
