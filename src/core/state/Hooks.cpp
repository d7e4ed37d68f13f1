/*
 * Holds the hook registry and ends the program on incomplete wiring.
 */
#include "core/state/Hooks.h"

#include <cstdio>
#include <cstdlib>

Hooks& hooks()
{
    // Built on first call, so static initialization order doesn't matter.
    static Hooks h;
    return h;
}

void resetHooks() { hooks() = {}; }

void hook::missing(const char* name)
{
    std::fprintf(stderr, "PIM: the hook %s is not set: the program's wiring is incomplete.\n", name);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}
