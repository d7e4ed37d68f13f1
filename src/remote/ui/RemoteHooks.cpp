/*
 * Ties the program's hooks to one remote-control server that is built on first use. The hook
 * lambdas look the server up when they fire, so setting them builds nothing by itself. The owner
 * watch reads the pointer instead, and so never brings a server into being.
 */
#include "remote/ui/RemoteHooks.h"

#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/Form.h"
#include "remote/OwnerWatch.h"
#include "remote/RemoteServer.h"
#include "remote/ui/FormTarget.h"

#include <QCoreApplication>
#include <QPointer>

namespace remote {

namespace {
// Turns null by itself when the server is deleted, so it never dangles.
QPointer<RemoteServer> g_instance;
}

RemoteServer& server()
{
    static FormTarget target;
    if (!g_instance)
        g_instance = new RemoteServer(target, QCoreApplication::instance());
    return *g_instance;
}

} // namespace remote

void installRemoteHooks()
{
    Hooks& h = hooks();
    h.remoteClient = [] { return remote::server().client(); };
    // A measurement loop started: the client's "1", Timer_rf_on stopped.
    h.finishRfOn = [] {
        remote::server().dispatcher().Finish_RF_On();
        if (forms::loaded<frmMDI>())
            forms::frmMDI_()->Timer_rf_on->setEnabled(false);
    };
    h.remoteTimerRfOn = [] { remote::server().dispatcher().Timer_rf_on(); };
    // Gives null until something has called server(), and again after its deletion.
    remote::watchTheOwner([]() -> remote::Dispatcher* {
        return remote::g_instance ? &remote::g_instance->dispatcher() : nullptr;
    });
    h.remoteCaptureDone = [] { remote::server().dispatcher().captureDone(); };
    h.remoteListen = [] {
        remote::RemoteServer& s = remote::server();
        // The port is read anew at each listen request and set before listening starts.
        s.setPort(remote::RemoteServer::configuredPort());
        s.listen();
    };
    h.remoteServe = [](bool over) { remote::server().setServing(over); };
    h.remoteEnd = [](RemoteEnd how) { remote::server().endRemote(how); };
}
