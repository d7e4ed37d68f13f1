#include "remote/ui/RemoteHooks.h"

#include "core/state/Hooks.h"
#include "remote/RemoteServer.h"
#include "remote/ui/FormTarget.h"

#include <QCoreApplication>
#include <QPointer>

namespace remote {

RemoteServer& server()
{
    static FormTarget target;
    static QPointer<RemoteServer> instance;
    if (!instance)
        instance = new RemoteServer(target, QCoreApplication::instance());
    return *instance;
}

} // namespace remote

void installRemoteHooks()
{
    Hooks& h = hooks();
    h.remoteClient = [] { return remote::server().client(); };
    h.remoteFinishRfOn = [] { remote::server().dispatcher().Finish_RF_On(); };
    h.remoteTimerRfOn = [] { remote::server().dispatcher().Timer_rf_on(); };
    h.remoteCaptureDone = [] { remote::server().dispatcher().captureDone(); };
    h.remoteListen = [] {
        remote::RemoteServer& s = remote::server();
        s.setPort(remote::RemoteServer::configuredPort());
        s.listen();
    };
    h.remoteCloseAndListen = [] { remote::server().closeAndListen(); };
    h.remoteEnd = [] { remote::server().endRemote(); };
}
