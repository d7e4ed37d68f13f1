/*
 * Scans input byte by byte with state that outlives each append call, so a line or its CR LF may
 * arrive split; next hands finished lines out in order.
 */
#include "remote/LineSplitter.h"

namespace remote {

void LineSplitter::append(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (m_dropping) {
            if (m_lastWasCr && c == '\n') {
                m_dropping = false;
                m_lastWasCr = false;
                m_lines.push_back(Line{QByteArray(), true});
                continue;
            }
            m_lastWasCr = c == '\r';
            continue;
        }
        if (c == '\n' && m_partial.endsWith('\r')) {
            m_partial.chop(1);
            finishLine();
            continue;
        }
        m_partial.append(c);
        // One byte over the cap may still be the CR of the line end.
        if (m_partial.size() > kMaxLine + 1 ||
            (m_partial.size() == kMaxLine + 1 && c != '\r')) {
            // After 4096 bytes and a CR, a second CR overflows; remembering it lets a following LF
            // end the dropped line.
            m_lastWasCr = c == '\r';
            m_partial.clear();
            m_partial.squeeze();
            m_dropping = true;
        }
    }
}

void LineSplitter::finishLine()
{
    // A bare CR LF queues nothing, so only over-long marks have empty bytes.
    if (!m_partial.isEmpty())
        m_lines.push_back(Line{m_partial, false});
    m_partial.clear();
}

bool LineSplitter::next(Line& out)
{
    if (m_lines.empty())
        return false;
    out = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

void LineSplitter::clear()
{
    m_partial.clear();
    // Left set, this would swallow the next client's first line.
    m_dropping = false;
    m_lastWasCr = false;
    m_lines.clear();
}

} // namespace remote
