#include "core/state/Leaving.h"

namespace leaving {

namespace {

// 0 running on, else 1 + Why.
int g_state = 0;

int stateOf(Why why) { return 1 + static_cast<int>(why); }

} // namespace

void begin(Why why)
{
    if (g_state == stateOf(Why::Close))
        return;
    g_state = stateOf(why);
}

void end() { g_state = 0; }

bool active() { return g_state != 0; }

bool closing() { return g_state == stateOf(Why::Close); }

bool mayStart() { return !active(); }

QString reason()
{
    if (closing())
        return QStringLiteral("Program is Closing.");
    if (active())
        return QStringLiteral("Program is Restarting.");
    return QString();
}

CloseScope::CloseScope() : m_before(g_state) { begin(Why::Close); }

CloseScope::~CloseScope() { g_state = m_before; }

void reset() { g_state = 0; }

} // namespace leaving
