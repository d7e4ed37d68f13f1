#pragma once
// The real program as a process against rfunit-sim on a pseudo-terminal, with a remote client
// over a real socket: the program folder is its home, its documents folder $HOME/Documents.
#include "common/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

class ProgramProcess {
public:
    static QString pimPath() { return QStringLiteral(PIM_BINARY_DIR) + "/src/app/PIM"; }
    static QString simPath() { return QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim"; }
    static bool built() { return QFile::exists(pimPath()) && QFile::exists(simPath()); }

    ProgramProcess()
    {
        QDir(dir.path()).mkpath("Documents");
        config(testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg"));
        port = testsupport::freePort();
    }
    ~ProgramProcess()
    {
        client.reset();
        for (QProcess* p : {&pim, &sim}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    QString documents(const QString& name) const { return dir.filePath("Documents/" + name); }
    void config(const QByteArray& bytes) { testsupport::writeAll(file("KTRN.CFG"), bytes); }
    // KTRN.CFG from a file of tests/core/data with these texts in it replaced.
    void config(const QString& dataFile, const QList<std::pair<QByteArray, QByteArray>>& edits)
    {
        QByteArray bytes =
            testsupport::readAll(QStringLiteral(PIM_TESTS_DIR "/core/data/") + dataFile);
        for (const auto& [from, to] : edits)
            bytes.replace(from, to);
        config(bytes);
    }

    // Starts the unit; the pty's name, or "" when it did not start.
    QString startUnit()
    {
        sim.start(simPath(), QStringList{"--log"} + unitSettings);
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
            return {};
        const auto m = QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    // PIM.ini: both port numbers name `device` (bytes as they are), the remote port.
    void writeIni(const QByteArray& device)
    {
        testsupport::writeAll(file("PIM.ini"), "[Ports]\r\nCOM1=" + device + "\r\nCOM2=" + device +
                                                   "\r\n[Remote]\r\nPort=" + QByteArray::number(port) + "\r\n");
    }
    // Starts the unit and the program with the unit's pty as its port.
    bool start()
    {
        const QString pty = startUnit();
        if (pty.isEmpty())
            return false;
        writeIni(pty.toLatin1());
        return startProgram(pim);
    }
    bool startProgram(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
        env.remove("XDG_DOCUMENTS_DIR");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(pimPath(), {"--program-dir", dir.path()});
        return p.waitForStarted(5000);
    }

    // A client connected and greeted (the program listens once its start-up is done), with the
    // main field screen's start-up reads over; null when none could connect within a minute.
    QTcpSocket* connect()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            client = std::make_unique<QTcpSocket>();
            client->connectToHost(QHostAddress::LocalHost, port);
            if (client->waitForConnected(1000)) {
                QByteArray greeting;
                while (greeting.count('\n') < 2 && client->waitForReadyRead(5000))
                    greeting += client->readAll();
                if (greeting == "Connection Complete.\r\nWelcome DOV Irederev.\r\n" && startUpOver())
                    return client.get();
            }
            client.reset();
            QThread::msleep(200);
        }
        return nullptr;
    }
    // The start-up ends with the main field screen's activation, which reads the unit's identity.
    bool startUpOver()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (query("*IDN?").endsWith("S/N:12345678"))
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    // The reply line to one command ("" when none came within 10 s).
    QByteArray query(const QByteArray& line)
    {
        client->write(line + "\r\n");
        return replyLine();
    }
    QByteArray replyLine()
    {
        QByteArray reply;
        while (!reply.endsWith("\r\n")) {
            if (client->bytesAvailable() == 0 && !client->waitForReadyRead(10000))
                return reply;
            reply += client->read(1);
        }
        return reply.chopped(2);
    }
    // A file transfer: eight hexadecimal digits of length, then the bytes ("" when it did not come).
    QByteArray transfer()
    {
        QByteArray bytes;
        auto take = [&](qsizetype n) {
            while (bytes.size() < n && (client->bytesAvailable() > 0 || client->waitForReadyRead(10000)))
                bytes += client->read(n - bytes.size());
            return bytes.size() == n;
        };
        if (!take(8))
            return {};
        bool ok = false;
        const qsizetype size = bytes.toLongLong(&ok, 16);
        bytes.clear();
        if (!ok || !take(size))
            return {};
        return bytes;
    }

    // The frames the unit received so far (the lines of its log), or those of one command.
    int unitFrames(int command = -1)
    {
        sim.waitForReadyRead(0);  // takes in what the unit wrote, also with no event loop running
        m_log += sim.readAllStandardError();
        int n = 0;
        for (const QByteArray& l : m_log.split('\n')) {
            const QList<QByteArray> f = l.split(' ');
            n += f.value(1) == "RX" && (command < 0 || f.value(5).toInt(nullptr, 16) == command);
        }
        return n;
    }

    void signal(int sig) { ::kill(static_cast<pid_t>(pim.processId()), sig); }

    QTemporaryDir dir;
    QStringList unitSettings;  // the unit's settings on its command line ("--band", "0", ...)
    quint16 port = 0;
    QProcess sim;
    QProcess pim;
    std::unique_ptr<QTcpSocket> client;

private:
    QByteArray m_log;
};

// Waits (at most `ms`) until `done` holds.
template <class F>
bool waitUntil(F done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}
