#pragma once
// The folder the benchmarks start the real program in against rfunit-sim: the WCDMA KTRN.CFG and
// a PIM.ini that names the unit's pseudo-terminal behind both port numbers and the remote port.
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace programfolder {

// A loopback port free now, for the program's remote server.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// False when PIM.ini could not be written.
inline bool prepare(const QString& dir, const QString& pty, quint16 remotePort)
{
    QFile::copy(QStringLiteral(PIM_SOURCE_DIR "/tests/core/data/ktrn_wcdma.cfg"), dir + "/KTRN.CFG");
    QFile ini(dir + "/PIM.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QString("[Ports]\r\nCOM1=%1\r\nCOM2=%1\r\n[Remote]\r\nPort=%2\r\n").arg(pty).arg(remotePort).toLatin1());
    return true;
}

#ifdef PIM_BINARY_DIR
// rfunit-sim started with `simArgs` (it prints its pseudo-terminal), then PIM offscreen in `dir`,
// prepared for that unit and the remote port `remotePort`; false when either did not start.
inline bool startProgramAndUnit(QProcess& sim, QProcess& pim, const QString& dir, const QStringList& simArgs,
                                quint16 remotePort)
{
    sim.start(QStringLiteral(PIM_BINARY_DIR "/sim/rfunit-sim"), simArgs);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return false;
    const auto m = QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
    if (!m.hasMatch() || !prepare(dir, m.captured(1), remotePort))
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir);
    pim.setProcessEnvironment(env);
    pim.start(QStringLiteral(PIM_BINARY_DIR "/src/app/PIM"), {"--program-dir", dir});
    return pim.waitForStarted(5000);
}

// The client connected to the program's remote port within `ms` (the program may still be
// starting: it tries again every 0.2 s).
inline bool connectClient(QTcpSocket& client, quint16 port, qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        client.connectToHost(QHostAddress::LocalHost, port);
        if (client.waitForConnected(1000))
            return true;
        client.abort();
        QThread::msleep(200);
    }
    return false;
}
#endif

} // namespace programfolder
