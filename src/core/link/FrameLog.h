#pragma once
// A bounded ring of the frames that went over the link, both ways, with the time each was seen.
// The oldest entry goes when the ring is full. dump() gives the history as text lines, so a
// failed exchange reads as what was sent and what came back.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameLog {
public:
    enum class Dir { Tx, Rx };

    struct Entry {
        qint64 ms = 0;     // program clock, milliseconds
        Dir dir = Dir::Tx;
        std::vector<uint8_t> bytes;
        QString note;      // what became of it ("bad header", "short read", ...)
    };

    explicit FrameLog(std::size_t capacity = 256);

    void record(Dir dir, const uint8_t* bytes, std::size_t count, const QString& note = {});
    void clear();
    std::size_t size() const { return m_count; }
    std::size_t capacity() const { return m_ring.size(); }
    // Entry i, 0 = the oldest still kept.
    const Entry& at(std::size_t i) const;
    // Every entry, oldest first: "  12.345 TX AA 06 00 0C 00 01 0D 80  (note)".
    QString dump() const;

    static QString hex(const uint8_t* bytes, std::size_t count);

private:
    std::vector<Entry> m_ring;
    std::size_t m_next = 0;
    std::size_t m_count = 0;
};
