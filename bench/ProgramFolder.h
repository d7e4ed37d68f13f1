#pragma once
// The folder the benchmarks start the real program in against rfunit-sim: the WCDMA KTRN.CFG and
// a PIM.ini that names the unit's pseudo-terminal behind both port numbers and the remote port.
#include <QFile>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>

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

} // namespace programfolder
