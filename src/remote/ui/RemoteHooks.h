#pragma once
// The remote-control server of the program and its hooks: created once (not owned by any
// window), it listens when the main window loads and serves the screens through FormTarget.
namespace remote {
class RemoteServer;
// The program's server, created at the first call.
RemoteServer& server();
}

void installRemoteHooks();
