#include "core/util/AppExit.h"

#include "core/util/StaleTemporaries.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t g_abort = 0;
bool g_unattended = false;

appexit::Hook& hook()
{
    static appexit::Hook h;
    return h;
}
} // namespace

namespace appexit {

void End(int code)
{
    if (hook()) {
        hook()(code);
        return;
    }
    // Every file the program writes is complete before this point (configuration and data
    // files are replaced atomically); only buffered console output is left to flush, and the
    // temporary files of the run (the log rows) to remove.
    tempfiles::removeOwned();
    std::fflush(nullptr);
    std::_Exit(code);
}

void setHook(Hook h) { hook() = std::move(h); }

void beginUnattendedClose() { g_unattended = true; }
bool unattendedClose() { return g_unattended; }

void requestAbort() { g_abort = 1; }
bool abortRequested() { return g_abort != 0; }

void resetClose()
{
    g_unattended = false;
    g_abort = 0;
}

} // namespace appexit
