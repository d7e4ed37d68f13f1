#include "core/state/Hooks.h"

Hooks& hooks()
{
    static Hooks h;
    return h;
}

void resetHooks() { hooks() = {}; }
