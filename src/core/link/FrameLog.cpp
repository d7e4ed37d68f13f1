/*
 * Storage is a vector sized once; record() overwrites the slot at m_next and advances it, while
 * at() derives the oldest slot from m_next and m_count, which dump() relies on for its order.
 */
#include "core/link/FrameLog.h"

#include "platform/Clock.h"

// At least one slot, since the index arithmetic takes a remainder by the ring's size.
FrameLog::FrameLog(std::size_t capacity) : m_ring(capacity == 0 ? 1 : capacity) {}

void FrameLog::record(Dir dir, const uint8_t* bytes, std::size_t count, const QString& note)
{
    Entry& e = m_ring[m_next];
    e.ms = clk::elapsedMs();
    e.dir = dir;
    // Copies the bytes, so the caller's buffer may be reused afterwards.
    e.bytes.assign(bytes, bytes + count);
    e.note = note;
    m_next = (m_next + 1) % m_ring.size();
    if (m_count < m_ring.size())
        ++m_count;
}

void FrameLog::clear()
{
    // Only the counters reset; old entries stay in their slots until overwritten.
    m_next = 0;
    m_count = 0;
}

const FrameLog::Entry& FrameLog::at(std::size_t i) const
{
    // The size is added before subtracting so the unsigned value cannot wrap: size 4, m_next 1,
    // m_count 3 gives (1 + 4 - 3) % 4 = 2. Index i must be below m_count.
    const std::size_t first = (m_next + m_ring.size() - m_count) % m_ring.size();
    return m_ring[(first + i) % m_ring.size()];
}

QString FrameLog::hex(const uint8_t* bytes, std::size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(static_cast<qsizetype>(count * 3));
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QLatin1Char(digits[bytes[i] >> 4]);
        s += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return s;
}

QString FrameLog::dump() const
{
    QString out;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Entry& e = at(i);
        out += QString("%1 %2 %3").arg(e.ms / 1000.0, 10, 'f', 3)
                   .arg(e.dir == Dir::Tx ? "TX" : "RX")
                   .arg(hex(e.bytes.data(), e.bytes.size()));
        if (!e.note.isEmpty())
            out += "  (" + e.note + ")";
        out += '\n';
    }
    return out;
}
