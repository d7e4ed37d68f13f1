/*
 * Simulates a serial line as two queues: bytes still on their way, stamped with a due time, and
 * bytes that have arrived but are unread. A write hands the frame to the unit at once and queues
 * its replies for later. Nothing runs in the background: due bytes cross over only when a caller
 * polls, waits, reads or discards, so the data callback fires inside those calls.
 */
#include "SimPort.h"

#include "platform/Clock.h"

#include <algorithm>

SimPort::SimPort(RfUnitSim& unit) : m_unit(unit) {}

bool SimPort::open()
{
    m_open = !failOpen;
    return m_open;
}

void SimPort::close()
{
    m_open = false;
    m_pending.clear();
    m_in.clear();
}

bool SimPort::writeFrame(const uint8_t* bytes, std::size_t count)
{
    if (!m_open)
        return false;
    ++m_writes;
    const int64_t now = clk::elapsedMs();
    // wireUs is rounded up to whole milliseconds, so 1 gives 1 ms and 1001 gives 2 ms; a reply is
    // never due before its last bit.
    for (const RfUnitSim::Reply& r : m_unit.receive(bytes, count, now))
        inject(r.bytes.data(), r.bytes.size(), r.delayMs + (r.wireUs + 999) / 1000);
    return true;
}

void SimPort::inject(const uint8_t* bytes, std::size_t count, int afterMs)
{
    const int64_t due = clk::elapsedMs() + std::max(afterMs, 0);
    // Keep the line in time order: a later reply cannot overtake one sent before it.
    const int64_t at = m_pending.empty() ? due : std::max(due, m_pending.back().dueMs);
    // All bytes of one call share one due time, so they arrive together.
    for (std::size_t i = 0; i < count; ++i)
        m_pending.push_back({at, bytes[i]});
}

void SimPort::release()
{
    const int64_t now = clk::elapsedMs();
    bool arrived = false;
    while (!m_pending.empty() && m_pending.front().dueMs <= now) {
        m_in.push_back(m_pending.front().byte);
        m_pending.pop_front();
        arrived = true;
    }
    // A real port raises its notification while the program polls it; so does this one.
    if (arrived && onDataReceived)
        onDataReceived();
}

int SimPort::bytesAvailable()
{
    if (!m_open)
        return 0;
    release();
    return static_cast<int>(m_in.size());
}

bool SimPort::waitForData(int ms)
{
    if (bytesAvailable() > 0)
        return true;
    const int64_t now = clk::elapsedMs();
    // With ms = 50 and the next byte due in 20 ms, this sleeps 20; due in 80, it falls through and
    // sleeps the full 50.
    if (m_open && !m_pending.empty() && m_pending.front().dueMs <= now + ms) {
        clk::sleepNoEvents(m_pending.front().dueMs - now);
        return bytesAvailable() > 0;
    }
    clk::sleepNoEvents(ms);
    return bytesAvailable() > 0;
}

qint64 SimPort::msUntilData()
{
    if (!m_open)
        return -1;
    if (bytesAvailable() > 0)
        return 0;
    // -1 means nothing is queued, as for a closed port; 0 means bytes can be read now.
    if (m_pending.empty())
        return -1;
    return std::max<int64_t>(m_pending.front().dueMs - clk::elapsedMs(), 0);
}

int SimPort::read(uint8_t* into, int count)
{
    if (!m_open)
        return 0;
    release();
    int n = 0;
    while (n < count && !m_in.empty()) {
        into[n++] = m_in.front();
        m_in.pop_front();
    }
    return n;
}

void SimPort::discardInput()
{
    release();
    m_in.clear();
}
