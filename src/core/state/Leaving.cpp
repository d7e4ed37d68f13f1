#include "core/state/Leaving.h"

#include <optional>

namespace leaving {

namespace {

// Why the program leaves; nothing while it runs on.
std::optional<Why> g_why;

} // namespace

void begin(Why why)
{
    if (g_why != Why::Close)
        g_why = why;
}

void end() { g_why.reset(); }

bool active() { return g_why.has_value(); }

bool closing() { return g_why == Why::Close; }

bool mayStart() { return !active(); }

QString reason()
{
    if (closing())
        return QStringLiteral("Program is Closing.");
    if (active())
        return QStringLiteral("Program is Restarting.");
    return QString();
}

CloseScope::CloseScope() : m_before(g_why) { begin(Why::Close); }

CloseScope::~CloseScope() { g_why = m_before; }

} // namespace leaving
