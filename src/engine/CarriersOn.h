#pragma once
// The carriers-on frames both starts send, the RF switch's start and the aging run's: start
// 0x07, ALC 0x0C, bandwidth 0x08, then per carrier its frequency 0x01 (unless the unit keeps
// them in sweep mode), path 0x05, 0.2 s, HPA on 0x02 and level 0x03; the road's nextFrame()
// before each of them. What differs between the
// starts (the values sent, the waits and checks between the frames, what the screens show on
// the way) is the start's road. The frames are a task: a road whose waits are awaited (the aging
// run's) suspends it there; the RF switch's road waits in its own calls and runs it through.
#include "core/link/SerialLink.h"
#include "engine/RunError.h"
#include "engine/RunFace.h"
#include "platform/Task.h"

#include <optional>

namespace engine {

// How a start ended on the way, as its result; nullopt while it goes on.
using StartEnd = std::optional<Checked<bool>>;

// Carrier k's frames: its path and HPA-on frames or none, and its level word (dBm x 10).
struct CarrierLevel {
    bool hpaOn = true;
    double word = 0;
};

class CarrierRoad {
public:
    virtual ~CarrierRoad() = default;
    // Before the start, ALC and bandwidth frames: the previous exchange's reply (`answered`, its
    // own verdict) and the start's checks.
    virtual coro::Task<StartEnd> replied(bool answered) = 0;
    // The 0.2 s between a carrier's path and HPA-on frames.
    virtual coro::Task<> pause(float seconds) = 0;
    // One frame's exchange (seriallink::exchange), awaited as the start's other waits are; its
    // value is the exchange's.
    virtual coro::Task<seriallink::Reply> exchanged(coro::Task<seriallink::Reply> exchange) = 0;
    // Before every further frame (the start, ALC and bandwidth frames after replied(), each
    // carrier's frequency, path, HPA-on and level frames): a stop, a restart or a close decided
    // since the last frame ends the start there (leaving::startGoesOn), so no carrier frame
    // follows it and the off sequence comes at once.
    virtual StartEnd nextFrame() = 0;
    // The ALC frame's data and the bandwidth index, each read as its frame is sent.
    virtual int alc() = 0;
    virtual int bandwidth() = 0;
    // The unit keeps its carrier frequencies (sweep mode): no frequency frames.
    virtual bool keepsFrequencies() = 0;
    // Carrier k's level (1 or 2), read as its frames begin.
    virtual CarrierLevel level(int k) = 0;
    // The data word of the next frame at its positions 6 and 7; an error ends the start.
    virtual Trap putWord(seriallink::Request& request, double value) = 0;
    // What the screens show after the start frame, the ALC frame and each carrier's level.
    virtual void startSent() {}
    virtual void alcSent() {}
    virtual void levelSent() {}
};

// The frames, each carrier's frequency read from the face as its frames begin; nullopt when
// all are out.
coro::Task<StartEnd> sendCarriersOn(RunFace& face, CarrierRoad& road);

} // namespace engine
