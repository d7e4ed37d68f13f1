#pragma once
// Cuts the bytes a client sends into command lines. Only CR LF ends a line (a lone CR or LF stays
// in the text); empty lines are dropped. A line longer than the cap is not kept: what follows is
// dropped up to the next CR LF, and the line comes out once as an over-long mark, so the client
// gets one answer for it. Memory stays bounded whatever arrives.
#include <QByteArray>
#include <deque>

namespace remote {

struct Line {
    QByteArray bytes;       // without the CR LF
    bool overlong = false;  // the line passed the cap; its bytes were dropped
};

class LineSplitter {
public:
    static constexpr int kMaxLine = 4096;

    // Appends received bytes; complete lines go to the queue.
    void append(const QByteArray& bytes);
    // The next complete line, in order; false when none is waiting.
    bool next(Line& out);
    bool hasLine() const { return !m_lines.empty(); }
    int queued() const { return int(m_lines.size()); }
    // Everything held is dropped (a new client starts empty).
    void clear();
    // Bytes held for the line being assembled (at most kMaxLine + 1).
    int pending() const { return int(m_partial.size()); }

private:
    void finishLine();

    QByteArray m_partial;
    bool m_dropping = false;    // over the cap: skipping to the next CR LF
    bool m_lastWasCr = false;   // while dropping: the last byte seen was CR
    std::deque<Line> m_lines;
};

} // namespace remote
