// rfunit-sim: serves the simulated RF unit on a pseudo-terminal so that PIM runs without the
// hardware. The first line on stdout names the device ("rfunit-sim: /dev/pts/5"). It answers at
// the serial line's pace, as the instrument does (--pace instant: at once). Settings come from
// the command line; the same settings can be changed while it runs by writing lines such as
// "band 12" or "fault bad-checksum:4" to its stdin.
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "SimOptions.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

void usage()
{
    std::cout << "usage: rfunit-sim [--link PATH] [--log] [SETTING ...]\n"
                 "  --link PATH                  also make PATH a symbolic link to the device\n"
                 "  --log                        print every received frame on stderr\n"
              << simoptions::help()
              << "While running, stdin takes one setting per line without the dashes.\n";
}

// "name value" or "name" from a control line.
void controlLine(RfUnitSim& unit, const std::string& line)
{
    const std::size_t sp = line.find(' ');
    const std::string name = line.substr(0, sp);
    const std::string value = sp == std::string::npos ? std::string() : line.substr(sp + 1);
    if (name.empty())
        return;
    std::string error;
    if (!simoptions::apply(unit, name, value, &error))
        std::cerr << "rfunit-sim: " << error << "\n";
    else
        std::cerr << "rfunit-sim: " << line << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    RfUnitSim unit;
    unit.setLinePace(true);
    std::string link;
    bool logFrames = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        if (a == "--log") {
            logFrames = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            std::cerr << "rfunit-sim: unexpected argument " << a << "\n";
            return 2;
        }
        std::string name = a.substr(2), value;
        const std::size_t eq = name.find('=');
        const bool inlineValue = eq != std::string::npos && name.rfind("fault", 0) != 0;
        if (inlineValue) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "link" || simoptions::takesValue(name)) {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    std::cerr << "rfunit-sim: " << a << " needs a value\n";
                    return 2;
                }
                value = argv[++i];
            }
        }
        if (name == "link") {
            link = value;
            continue;
        }
        std::string error;
        if (!simoptions::apply(unit, name, value, &error)) {
            std::cerr << "rfunit-sim: " << error << "\n";
            return 2;
        }
    }

    PtyServer server(unit);
    std::string error;
    if (!server.open(&error)) {
        std::cerr << "rfunit-sim: " << error << "\n";
        return 1;
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(server.slavePath().c_str(), link.c_str()) != 0) {
            std::cerr << "rfunit-sim: cannot make the link " << link << "\n";
            return 1;
        }
    }
    std::cout << "rfunit-sim: " << server.slavePath() << std::endl;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    server.watch(STDIN_FILENO);
    bool stdinOpen = true;
    std::string pendingLine;
    while (!g_stop) {
        server.serveOnce(100);
        if (stdinOpen && server.watchedReady()) {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                stdinOpen = false;
                server.watch(-1);
            } else {
                pendingLine.append(buf, static_cast<std::size_t>(n));
                std::size_t nl;
                while ((nl = pendingLine.find('\n')) != std::string::npos) {
                    std::string line = pendingLine.substr(0, nl);
                    if (!line.empty() && line.back() == '\r')
                        line.pop_back();
                    pendingLine.erase(0, nl + 1);
                    controlLine(unit, line);
                }
            }
        }
        if (logFrames) {
            // The server runs in this thread, so nothing comes in between these two calls.
            const auto log = unit.log();
            unit.clearLog();
            for (const auto& frame : log) {
                std::string hex;
                char b[4];
                for (uint8_t x : frame.bytes) {
                    std::snprintf(b, sizeof b, "%02X ", x);
                    hex += b;
                }
                std::cerr << frame.ms << " RX " << hex << (frame.wellFormed ? "" : "(bad)") << "\n";
            }
        }
    }
    if (!link.empty())
        ::unlink(link.c_str());
    return 0;
}
