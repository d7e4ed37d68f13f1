/*
 * Keeps the last request in one process-wide flag.
 */
#include "core/util/Taskbar.h"

namespace {
bool g_hidden = false;
}

namespace taskbar {

void hide() { g_hidden = true; }
void show() { g_hidden = false; }
bool isHidden() { return g_hidden; }

} // namespace taskbar
