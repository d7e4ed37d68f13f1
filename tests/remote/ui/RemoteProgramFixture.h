#pragma once
// The program in-process against the simulated unit, its remote server listening on a free local
// port (PIM.ini's [Remote] Port) for a real client over a socket: what the tests of a client's run
// together with the operator's touches on the real screens share. The test starts the program.
// `SerialPort` is the program's port to the unit (the in-memory one, or a stand-in adapter that
// the test pulls out and puts back).
#include "common/ProgramFixture.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/ui/controls/CWButton.h"
#include "remote/RemoteServer.h"
#include "remote/ui/RemoteHooks.h"
#include "screens/ui/frmMainTop.h"

#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

template <class SerialPort = SimPort>
class RemoteProgramFixtureOn : public ProgramFixture<SerialPort> {
protected:
    explicit RemoteProgramFixtureOn(int seed) : ProgramFixture<SerialPort>(seed) {}

    void SetUp() override
    {
        ProgramFixture<SerialPort>::SetUp();
        port = testsupport::freePort();
        G.Ini_Path = this->box.file("PIM.ini");
        testsupport::writeAll(G.Ini_Path, "[Remote]\r\nPort=" + QByteArray::number(port) + "\r\n");
    }

    void TearDown() override
    {
        remote::server().shutdown();
        ProgramFixture<SerialPort>::TearDown();
    }

    // The program started with one cable in its cable list, as the fault-location screens want.
    void startWithACable()
    {
        testsupport::writeAll(this->box.file("Cable.dat"), "Flex141\t0.85\t0.0721\r\n");
        frmMDI::Start();
        this->settle(5);
    }

    // The distance screen or the VSWR line monitor shown as the main field screen's buttons show
    // them (the distance button wants a chosen site, the VSWR button none: that one is clicked);
    // the screen's Start and Stop.
    std::pair<CWButton*, CWButton*> showFaultScreen(bool vswr)
    {
        if (vswr)
            click(forms::get<frmMainTop>()->CWButton2);
        else
            hook::call(hooks().showDistance);
        this->settle(1);
        if (vswr)
            return {forms::get<frmPFD_VSWR>()->CWBtstart, forms::get<frmPFD_VSWR>()->CWBtstop};
        return {forms::get<frmDist>()->CWBtstart, forms::get<frmDist>()->CWBtstop};
    }

    // What has come (a client's lines, the program's replies) served, then a moment's rest: how a
    // test holds the program inside one of its passes until a client's exchange is over.
    static void passEvents()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }

    // Calls `take` with every line the program sends the client, without its CR LF.
    static void onLines(QTcpSocket& client, std::function<void(const QByteArray&)> take)
    {
        auto in = std::make_shared<QByteArray>();
        QObject::connect(&client, &QTcpSocket::readyRead, [&client, in, take] {
            *in += client.readAll();
            while (in->contains("\r\n")) {
                const QByteArray line = in->left(in->indexOf("\r\n"));
                in->remove(0, line.size() + 2);
                take(line);
            }
        });
    }

    // A real click in the middle of a widget.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    quint16 port = 0;
};

using RemoteProgramFixture = RemoteProgramFixtureOn<>;
