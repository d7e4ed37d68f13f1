#pragma once
// The RF unit's frame, the same in both directions:
//   0xAA, LEN, mode (command) or status (reply), command, index, data..., checksum, 0x80
// LEN = 5 + number of data bytes; a frame is LEN + 2 bytes. The checksum is the sum of the bytes
// from position 3 to LEN (1-based), kept modulo 256 and then taken modulo 255.
// Pure functions with no I/O: the program's link and the simulated unit share them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class FrameCodec {
public:
    static constexpr uint8_t kHeader = 0xAA;
    static constexpr uint8_t kTerminator = 0x80;
    static constexpr int kMinLen = 5;    // no data bytes
    static constexpr int kMaxLen = 253;  // the largest frame that fits a 256-byte buffer at 1..255
    static constexpr int kMaxFrame = kMaxLen + 2;

    // One frame's fields (mode byte for a command, status byte for a reply).
    struct Frame {
        uint8_t modeOrStatus = 0;
        uint8_t command = 0;
        uint8_t index = 0;
        std::vector<uint8_t> data;
    };

    enum class Parse {
        Ok,             // a whole, well-formed frame
        NeedMore,       // the bytes so far are the start of a frame
        BadHeader,      // first byte is not 0xAA
        BadLength,      // LEN below 5 or above 253
        BadTerminator,  // last byte is not 0x80
        BadChecksum,
    };

    // The checksum of the bytes that stand at positions 3..LEN.
    static uint8_t checksum(const uint8_t* fromPos3, std::size_t count)
    {
        unsigned sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum += fromPos3[i];
        return static_cast<uint8_t>((sum & 0xFFu) % 255u);
    }

    // Writes a frame into `out` (room for kMaxFrame bytes); returns its size, or 0 when the data
    // do not fit a frame.
    static int build(uint8_t* out, uint8_t modeOrStatus, uint8_t command, uint8_t index,
                     const uint8_t* data, std::size_t dataCount)
    {
        if (dataCount > static_cast<std::size_t>(kMaxLen - kMinLen))
            return 0;
        const int len = kMinLen + static_cast<int>(dataCount);
        out[0] = kHeader;
        out[1] = static_cast<uint8_t>(len);
        out[2] = modeOrStatus;
        out[3] = command;
        out[4] = index;
        for (std::size_t i = 0; i < dataCount; ++i)
            out[5 + i] = data[i];
        out[len] = checksum(out + 2, static_cast<std::size_t>(len - 2));
        out[len + 1] = kTerminator;
        return len + 2;
    }

    static std::vector<uint8_t> build(uint8_t modeOrStatus, uint8_t command, uint8_t index,
                                      std::span<const uint8_t> data = {})
    {
        std::vector<uint8_t> out(kMaxFrame);
        const int n = build(out.data(), modeOrStatus, command, index, data.data(), data.size());
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    // Examines the bytes at the start of `bytes`. On Ok, BadTerminator and BadChecksum `size` is
    // the frame's length (LEN + 2), so a reader can step over it; on Ok `frame` holds its fields.
    static Parse parse(std::span<const uint8_t> bytes, Frame* frame = nullptr,
                       std::size_t* size = nullptr)
    {
        if (bytes.empty())
            return Parse::NeedMore;
        if (bytes[0] != kHeader)
            return Parse::BadHeader;
        if (bytes.size() < 2)
            return Parse::NeedMore;
        const int len = bytes[1];
        if (len < kMinLen || len > kMaxLen)
            return Parse::BadLength;
        const std::size_t total = static_cast<std::size_t>(len) + 2;
        if (bytes.size() < total)
            return Parse::NeedMore;
        if (size)
            *size = total;
        if (bytes[total - 1] != kTerminator)
            return Parse::BadTerminator;
        if (checksum(bytes.data() + 2, static_cast<std::size_t>(len - 2)) != bytes[total - 2])
            return Parse::BadChecksum;
        if (frame) {
            frame->modeOrStatus = bytes[2];
            frame->command = bytes[3];
            frame->index = bytes[4];
            frame->data.assign(bytes.begin() + 5, bytes.begin() + len);
        }
        return Parse::Ok;
    }

    // The mode byte the unit expects with a command: 1 for the status report (0x0B), the
    // detector reading (0x50) and the correction table (0xC5), 0 for all others.
    static constexpr uint8_t modeFor(uint8_t command)
    {
        return (command == 0x0B || command == 0x50 || command == 0xC5) ? 1 : 0;
    }
};
