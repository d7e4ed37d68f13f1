#include "core/link/LinkState.h"

#include "core/state/RunOwner.h"
#include "core/util/MessageBox.h"
#include "platform/SerialPortBase.h"

#include <algorithm>
#include <array>
#include <span>

using namespace seriallink::detail;

namespace {

// A frame as read from the port: positions 1..LEN+2 (0 unused), and how many were read.
struct ReadFrame {
    std::array<uint8_t, 256> b{};
    int count = 0;  // positions 1..count hold bytes
};

// Takes one byte, waiting up to kByteWaitMs for it. A port that closed (its device went away)
// gives nothing more.
bool readByte(SerialPortBase& p, uint8_t& out)
{
    if (p.bytesAvailable() < 1) {
        const qint64 t0 = clk::elapsedMs();
        while (p.bytesAvailable() < 1) {
            const qint64 left = seriallink::kByteWaitMs - (clk::elapsedMs() - t0);
            if (left <= 0 || !p.isOpen())
                return false;
            p.waitForData(static_cast<int>(left));
        }
    }
    return p.read(&out, 1) == 1;
}

// Reads header, LEN and the rest of a frame. Stops after a header that is not 0xAA (count 1).
// False when a byte did not come or LEN does not fit the 256-byte buffer.
bool readFrame(SerialPortBase& p, ReadFrame& f)
{
    uint8_t byte = 0;
    if (!readByte(p, byte))
        return false;
    f.b[1] = byte;
    f.count = 1;
    if (byte != FrameCodec::kHeader)
        return true;
    if (!readByte(p, byte))
        return false;
    f.b[2] = byte;
    f.count = 2;
    if (byte > FrameCodec::kMaxLen)
        return false;
    const int last = byte + 2;
    for (int k = 3; k <= last; ++k) {
        if (!readByte(p, f.b[static_cast<std::size_t>(k)]))
            return false;
        f.count = k;
    }
    return true;
}

void logRx(const ReadFrame& f, const QString& note)
{
    state().log.record(FrameLog::Dir::Rx, f.b.data() + 1, static_cast<std::size_t>(f.count), note);
}

// The one frame check of both readers: the codec's verdict on a whole frame as read. A LEN below
// 5 (no room for status, command and index) is BadLength, an incomplete packet.
FrameCodec::Parse check(const ReadFrame& f)
{
    return FrameCodec::parse(std::span<const uint8_t>(f.b.data() + 1, static_cast<std::size_t>(f.count)));
}

bool incomplete(FrameCodec::Parse v)
{
    return v == FrameCodec::Parse::BadLength || v == FrameCodec::Parse::BadTerminator;
}

// A complete frame goes into Rx_Buf; a partial one never does, so the last reply stays whole.
void commit(const ReadFrame& f, std::array<uint8_t, 256>& rx)
{
    std::copy(f.b.begin() + 1, f.b.begin() + 1 + f.count, rx.begin() + 1);
}

// The retry rule for a frame error: true when the frame is to be sent again. A frame error
// reported while a run is on ends the run (finishExchange): its message waits until RF is off.
bool frameError(Course& x, const QString& reason)
{
    if (x.retryCount < 3) {
        ++x.retryCount;
        x.retryReq = 1;
        return true;
    }
    if (run::owner().rfOn())
        state().runErrors.push_back({reason, G.Cmd_Hex});
    else
        rs232Message(reason);
    G.Comm_Fail = 1;
    x.reply.verdict = seriallink::Reply::Verdict::FrameError;
    return false;
}

} // namespace

namespace seriallink::detail {

bool Read_Reply(Course& x)
{
    using Verdict = seriallink::Reply::Verdict;
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer4());
    seriallink::Reply& r = x.reply;

    ReadFrame f;
    if (!readFrame(seriallink::port(), f)) {
        logRx(f, f.count >= 2 && f.b[2] > FrameCodec::kMaxLen ? "LEN above 253" : "short read");
        return false;
    }
    if (f.b[1] != FrameCodec::kHeader) {
        logRx(f, "bad header");
        ++x.retryCount;
        x.retryReq = 1;
        return true;
    }
    commit(f, r.rx);
    r.length = std::max(r.length, f.count);
    r.verdict = Verdict::Answered;
    const auto& rx = r.rx;

    // Terminator, then checksum (only over a frame with its terminator in place).
    const FrameCodec::Parse verdict = check(f);
    const bool tooShort = verdict == FrameCodec::Parse::BadLength;
    if (incomplete(verdict)) {
        logRx(f, "bad terminator");
        if (frameError(x, "Lost or incomplete data packet"))
            return true;
    } else if (verdict == FrameCodec::Parse::BadChecksum) {
        logRx(f, "bad checksum");
        if (frameError(x, "Checksum error"))
            return true;
    } else {
        logRx(f, rx[3] >= 3 && rx[3] <= 5 ? QString("status %1").arg(rx[3]) : QString());
    }

    if (!tooShort) {
        switch (rx[3]) {
        case 3:
            if (x.optional && !x.optionalDecided) {
                r.unsupported = true;
                x.optionalDecided = true;
            } else if (x.probe && !x.probeDecided) {
                r.rejected = true;
                x.probeDecided = true;
            } else if (frameError(x, "Invalid command")) {
                return true;
            }
            break;
        case 4:
            if (frameError(x, "Invalid data length"))
                return true;
            break;
        case 5:
            if (frameError(x, "Invalid or missing header"))
                return true;
            break;
        default:
            break;
        }
    }

    if (x.optional && !x.optionalDecided) {
        r.unsupported = false;
        x.optionalDecided = true;
    } else if (x.probe && !x.probeDecided) {
        r.rejected = false;
        x.probeDecided = true;
    }
    return true;
}

} // namespace seriallink::detail

void CWSerial1_DataReceived()
{
    // Bytes that come in while an exchange waits for or reads its reply are that reply; an
    // awaited exchange waiting for them is woken: from a port that notifies only from the event
    // loop it resumes at once, as from any event; otherwise at the next pass.
    if (seriallink::exchangeActive() || seriallink::linkMessageOpen()) {
        if (const std::shared_ptr<Course> held = state().held) {
            if (!held->finishing && seriallink::port().notifiesFromEventLoop())
                held->data.resumeHere();
            else
                held->data.set();
        }
        return;
    }
    // The port raises its notification again while this reader polls it for the rest of a
    // frame; those bytes belong to this call.
    ExchangeScope scope;
    SerialPortBase& p = seriallink::port();
    if (!p.isOpen() || p.bytesAvailable() < 1)
        return;
    G.Comm_Fail = 0;
    startIndicator(seriallink::Timer4());

    ReadFrame f;
    const bool complete = readFrame(p, f);
    if (!complete) {
        // A frame cut short or too long for the buffer: nothing of it is kept.
        logRx(f, "data received: short read");
        Message_Box("COM ERROR Occurred!.", msgstyle::Warning, "COMPORT ERROR");
        G.Comm_Fail = 1;
        if (G.Flush_Rx == 1)
            p.discardInput();
        return;
    }
    if (f.b[1] != FrameCodec::kHeader) {
        // A stray byte is no reply: it is dropped and the last reply stays as it was.
        logRx(f, "data received: no header");
        if (G.Flush_Rx == 1)
            p.discardInput();
        return;
    }
    commit(f, G.Rx_Buf);
    const auto& rx = G.Rx_Buf;
    const FrameCodec::Parse verdict = check(f);
    const bool tooShort = verdict == FrameCodec::Parse::BadLength;
    if (incomplete(verdict)) {
        logRx(f, "data received: bad terminator");
        Message_Box("COM ERROR Occurred!.", msgstyle::Warning, "COMPORT ERROR");
        G.Comm_Fail = 1;
    } else if (verdict == FrameCodec::Parse::BadChecksum) {
        logRx(f, "data received: bad checksum");
        Message_Box("CHECK SUM is Not Matched!.", msgstyle::Warning, "CHECK SUM ERROR");
        G.Comm_Fail = 1;
    } else {
        logRx(f, "data received");
    }
    if (G.Flush_Rx == 1)
        p.discardInput();
    if (!tooShort && rx[3] == 3) {
        Message_Box("COMPORT ERROR or CHECK SUM ERROR!.", msgstyle::Warning, "COMPORT ERROR or CHECK SUM ERROR");
        G.Comm_Fail = 1;
    }
    G.Reply_Ok = 1;
}
