#include "core/state/Leaving.h"

#include "core/state/RunOwner.h"
#include "core/util/SignalCloser.h"

#include <optional>

namespace leaving {

namespace {

// Why the program leaves; nothing while it runs on.
std::optional<Why> g_why;

// The run's owner announces the leaving state for as long as it lasts.
void set(std::optional<Why> why)
{
    g_why = why;
    run::owner().setLeaving(why.has_value());
}

} // namespace

void begin(Why why)
{
    if (g_why != Why::Close)
        set(why);
}

void end() { set(std::nullopt); }

bool active() { return g_why.has_value(); }

bool closing() { return g_why == Why::Close; }

bool mayStart() { return !active(); }

bool startGoesOn() { return !SignalCloser::pending() && mayStart(); }

QString reason()
{
    if (closing())
        return QStringLiteral("Program is Closing.");
    if (active())
        return QStringLiteral("Program is Restarting.");
    return QString();
}

CloseScope::CloseScope() : m_before(g_why) { begin(Why::Close); }

CloseScope::~CloseScope() { set(m_before); }

} // namespace leaving
