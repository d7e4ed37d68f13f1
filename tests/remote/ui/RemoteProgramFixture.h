#pragma once
// The program in-process against the simulated unit, its remote server listening on a free local
// port (PIM.ini's [Remote] Port) for a real client over a socket: what the tests of a client's run
// together with the operator's touches on the real screens share. The test starts the program.
// The serial port between the program and the unit is a SimPort unless told otherwise.
#include "common/ProgramFixture.h"
#include "core/state/Globals.h"
#include "remote/RemoteServer.h"
#include "remote/ui/RemoteHooks.h"

#include <QPushButton>
#include <QTcpServer>
#include <QTest>

template <class SerialPort = SimPort>
class RemoteProgramFixtureOn : public ProgramFixture<SerialPort> {
protected:
    explicit RemoteProgramFixtureOn(int seed) : ProgramFixture<SerialPort>(seed) {}

    void SetUp() override
    {
        ProgramFixture<SerialPort>::SetUp();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        G.Ini_Path = this->box.file("PIM.ini");
        testsupport::writeAll(G.Ini_Path, "[Remote]\r\nPort=" + QByteArray::number(port) + "\r\n");
    }

    void TearDown() override
    {
        remote::server().shutdown();
        ProgramFixture<SerialPort>::TearDown();
    }

    // A real click in the middle of a widget.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    quint16 port = 0;
};

using RemoteProgramFixture = RemoteProgramFixtureOn<>;
