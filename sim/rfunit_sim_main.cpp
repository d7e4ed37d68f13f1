// rfunit-sim: serves the simulated RF unit on a pseudo-terminal so that PIM runs without the
// hardware. The first line on stdout names the device ("rfunit-sim: /dev/pts/5"). It answers at
// the serial line's pace, as the instrument does (--pace instant: at once). Settings come from
// the command line; the same settings can be changed while it runs by writing lines such as
// "band 12" or "fault bad-checksum:4" to its stdin.
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "SimOptions.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoDevice = 1;   // the pseudo-terminal or its link could not be made
constexpr int kExitBadArgument = 2;

constexpr int kServeTimeoutMs = 100;  // how long one round waits for bytes before it checks again

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// What the command line sets besides the unit's own settings.
struct Launch {
    std::string link;        // also make this path a symbolic link to the device (empty: none)
    bool logFrames = false;  // print every received frame on stderr
};

void usage()
{
    std::cout << "usage: rfunit-sim [--link PATH] [--log] [SETTING ...]\n"
                 "  --link PATH                  also make PATH a symbolic link to the device\n"
                 "  --log                        print every received frame on stderr\n"
              << simoptions::help()
              << "While running, stdin takes one setting per line without the dashes.\n";
}

// Splits argv[i] ("--name=value", "--name value" or "--name") into name and value, stepping i
// past a value taken from the next argument. A fault's '=' belongs to its KIND ("delay=MS"), so
// "--fault" always takes the next argument. False when that argument is missing.
bool readOption(int argc, char** argv, int& i, std::string& name, std::string& value)
{
    name = std::string(argv[i]).substr(2);
    const std::size_t eq = name.find('=');
    const bool inlineValue = eq != std::string::npos && name.rfind("fault", 0) != 0;
    if (inlineValue) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
    }
    if ((name == "link" || simoptions::takesValue(name)) && !inlineValue) {
        if (i + 1 >= argc) {
            std::cerr << "rfunit-sim: " << argv[i] << " needs a value\n";
            return false;
        }
        value = argv[++i];
    }
    return true;
}

// Applies the command line to the unit and to *launch, in the order given. An exit code when
// the program is to end here: kExitOk after --help, kExitBadArgument for a bad argument.
std::optional<int> readCommandLine(int argc, char** argv, RfUnitSim& unit, Launch& launch)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage();
            return kExitOk;
        }
        if (a == "--log") {
            launch.logFrames = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            std::cerr << "rfunit-sim: unexpected argument " << a << "\n";
            return kExitBadArgument;
        }
        std::string name, value;
        if (!readOption(argc, argv, i, name, value))
            return kExitBadArgument;
        if (name == "link") {
            launch.link = value;
            continue;
        }
        std::string error;
        if (!simoptions::apply(unit, name, value, &error)) {
            std::cerr << "rfunit-sim: " << error << "\n";
            return kExitBadArgument;
        }
    }
    return std::nullopt;
}

bool openDevice(PtyServer& server)
{
    std::string error;
    if (!server.open(&error)) {
        std::cerr << "rfunit-sim: " << error << "\n";
        return false;
    }
    return true;
}

// Points link at the device, replacing whatever the path held; true at once without a link.
bool makeLink(const PtyServer& server, const std::string& link)
{
    if (link.empty())
        return true;
    ::unlink(link.c_str());
    if (::symlink(server.slavePath().c_str(), link.c_str()) != 0) {
        std::cerr << "rfunit-sim: cannot make the link " << link << "\n";
        return false;
    }
    return true;
}

void removeLink(const std::string& link)
{
    if (!link.empty())
        ::unlink(link.c_str());
}

void stopOnSignals()
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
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

// The control lines arriving on stdin, read as far as they have come.
struct ControlInput {
    bool open = true;
    std::string pending;  // the start of a line whose end has not come yet
};

// Reads what stdin holds and applies every whole line; at its end the server stops watching it.
void takeControlLines(PtyServer& server, RfUnitSim& unit, ControlInput& input)
{
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        input.open = false;
        server.watch(-1);
        return;
    }
    input.pending.append(buf, static_cast<std::size_t>(n));
    std::size_t nl;
    while ((nl = input.pending.find('\n')) != std::string::npos) {
        std::string line = input.pending.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        input.pending.erase(0, nl + 1);
        controlLine(unit, line);
    }
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    std::string hex;
    char b[4];
    for (uint8_t x : bytes) {
        std::snprintf(b, sizeof b, "%02X ", x);
        hex += b;
    }
    return hex;
}

// Prints the frames received since the last call on stderr, one line each.
void printReceivedFrames(RfUnitSim& unit)
{
    // The server runs in this thread, so nothing comes in between these two calls.
    const auto log = unit.log();
    unit.clearLog();
    for (const auto& frame : log) {
        std::cerr << frame.ms << " RX " << hexBytes(frame.bytes) << (frame.wellFormed ? "" : "(bad)")
                  << "\n";
    }
}

// Serves the unit and its control lines until a signal ends the program.
void serveUntilStopped(PtyServer& server, RfUnitSim& unit, bool logFrames)
{
    server.watch(STDIN_FILENO);
    ControlInput input;
    while (!g_stop) {
        server.serveOnce(kServeTimeoutMs);
        if (input.open && server.watchedReady())
            takeControlLines(server, unit, input);
        if (logFrames)
            printReceivedFrames(unit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RfUnitSim unit;
    unit.setLinePace(true);
    Launch launch;
    if (const auto exitCode = readCommandLine(argc, argv, unit, launch))
        return *exitCode;

    PtyServer server(unit);
    if (!openDevice(server) || !makeLink(server, launch.link))
        return kExitNoDevice;
    std::cout << "rfunit-sim: " << server.slavePath() << std::endl;

    stopOnSignals();
    serveUntilStopped(server, unit, launch.logFrames);
    removeLink(launch.link);
    return kExitOk;
}
