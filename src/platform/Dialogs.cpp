/*
 * Holds one process-wide responder and request log, so a modal question becomes a recorded call.
 */
#include "platform/Dialogs.h"


namespace {
dialogs::Responder g_responder;
QList<dialogs::Request> g_log;
} // namespace

namespace dialogs {

void setResponder(Responder r) { g_responder = std::move(r); }
void clearResponder() { g_responder = nullptr; }
bool hasResponder() { return static_cast<bool>(g_responder); }

QString respond(const Request& r)
{
    // Logged first, so requests the responder raises follow it.
    g_log.append(r);
    return g_responder ? g_responder(r) : QString();
}

const QList<Request>& log() { return g_log; }
void clearLog() { g_log.clear(); }

} // namespace dialogs
