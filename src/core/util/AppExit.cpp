#include "core/util/AppExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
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
    // files are replaced atomically); only buffered console output is left to flush.
    std::fflush(nullptr);
    std::_Exit(code);
}

void setHook(Hook h) { hook() = std::move(h); }

} // namespace appexit
