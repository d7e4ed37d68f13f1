/*
 * Sends the frames that switch the two carriers on, one awaited exchange after another, asking the
 * road before each whether the start still goes on. sendCarriersOn runs the common frames first,
 * then carrierFrames for carrier 1 and carrier 2. The verdicts on the start and ALC frames are
 * handed to the road through replied; the replies to the later frames are not looked at here. An
 * engaged StartEnd from a step is passed straight up, and no further frame goes out.
 */
#include "engine/CarriersOn.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"

namespace engine {

namespace {

// The previous exchange's reply (its verdict `answered`), then whatever ended the start since.
coro::Task<StartEnd> replied(CarrierRoad& road, bool answered)
{
    coro::Task<StartEnd> reply = road.replied(answered);
    // An engaged StartEnd means the start is over, even when the Checked<bool> inside it holds
    // false.
    if (StartEnd e = co_await reply)
        co_return e;
    co_return road.nextFrame();
}

coro::Task<StartEnd> carrierFrames(RunFace& face, CarrierRoad& road, int k)
{
    const CarrierLevel level = road.level(k);
    if (!road.keepsFrequencies()) {
        seriallink::Request frequency = seriallink::Request::word(rfcmd::Frequency, k, 0);
        // The request is built with data 0 and gets its word here: a frequency of 1860.4 is handed
        // over as 18604.
        if (const Trap e = road.putWord(frequency, face.carrierFrequency(k) * 10.0))
            co_return Checked<bool>{false, e};
        if (StartEnd e = road.nextFrame())
            co_return e;
        co_await road.exchanged(seriallink::exchange(std::move(frequency)));
    }
    if (level.hpaOn) {
        if (StartEnd e = road.nextFrame())
            co_return e;
        co_await road.exchanged(sent::byteCommand(rfcmd::Path, k, 0));
        coro::Task<> paused = road.pause(0.2f);
        co_await paused;
        // Asked again after the pause: a stop decided during the 0.2 s must keep the HPA-on frame
        // from going out.
        if (StartEnd e = road.nextFrame())
            co_return e;
        co_await road.exchanged(sent::byteCommand(rfcmd::Hpa, k, 1));
    }
    seriallink::Request levelFrame = seriallink::Request::word(rfcmd::Level, k, 0);
    if (const Trap e = road.putWord(levelFrame, level.word))
        co_return Checked<bool>{false, e};
    if (StartEnd e = road.nextFrame())
        co_return e;
    co_await road.exchanged(seriallink::exchange(std::move(levelFrame)));
    road.levelSent();
    co_return std::nullopt;
}

} // namespace

// Each step's task is named before it is awaited: awaited as a temporary in a condition, GCC 12
// destroys its frame twice.
coro::Task<StartEnd> sendCarriersOn(RunFace& face, CarrierRoad& road)
{
    // The exchange before the start is the link's last, as the start's checks read it.
    coro::Task<StartEnd> first = replied(road, G.Reply_Ok == 1);
    if (StartEnd e = co_await first)
        co_return e;
    coro::Task<seriallink::Reply> start = road.exchanged(sent::byteCommand(rfcmd::Start, 0, 0));
    // The verdict is kept, since startSent comes before the reply is judged.
    const bool started = (co_await start).answered();
    road.startSent();
    coro::Task<StartEnd> second = replied(road, started);
    if (StartEnd e = co_await second)
        co_return e;
    coro::Task<seriallink::Reply> alc = road.exchanged(sent::byteCommand(rfcmd::Alc, 0, road.alc()));
    const bool alcAnswered = (co_await alc).answered();
    road.alcSent();
    coro::Task<StartEnd> third = replied(road, alcAnswered);
    if (StartEnd e = co_await third)
        co_return e;
    co_await road.exchanged(sent::byteCommand(rfcmd::Bandwidth, 0, road.bandwidth()));
    for (int k = 1; k <= 2; ++k) {
        coro::Task<StartEnd> frames = carrierFrames(face, road, k);
        if (StartEnd e = co_await frames)
            co_return e;
    }
    co_return std::nullopt;
}

} // namespace engine
