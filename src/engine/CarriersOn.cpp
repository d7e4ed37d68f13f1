#include "engine/CarriersOn.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/util/Delay.h"

namespace engine {

namespace {

// The previous exchange's reply, then whatever ended the start since.
StartEnd replied(CarrierRoad& road)
{
    if (StartEnd e = road.replied())
        return e;
    return road.nextFrame();
}

StartEnd carrierFrames(RunFace& face, CarrierRoad& road, int k)
{
    const CarrierLevel level = road.level(k);
    if (!road.keepsFrequencies()) {
        if (const Trap e = road.putWord(face.carrierFrequency(k) * 10.0))
            return Checked<bool>{false, e};
        if (StartEnd e = road.nextFrame())
            return e;
        Send_Command(7, 0, rfcmd::Frequency, k);
    }
    if (level.hpaOn) {
        if (StartEnd e = road.nextFrame())
            return e;
        Send_Byte_Command(rfcmd::Path, k, 0);
        Delay_Sec(0.2f);
        if (StartEnd e = road.nextFrame())
            return e;
        Send_Byte_Command(rfcmd::Hpa, k, 1);
    }
    if (const Trap e = road.putWord(level.word))
        return Checked<bool>{false, e};
    if (StartEnd e = road.nextFrame())
        return e;
    Send_Command(7, 0, rfcmd::Level, k);
    road.levelSent();
    return std::nullopt;
}

} // namespace

StartEnd sendCarriersOn(RunFace& face, CarrierRoad& road)
{
    if (StartEnd e = replied(road))
        return e;
    Send_Byte_Command(rfcmd::Start, 0, 0);
    road.startSent();
    if (StartEnd e = replied(road))
        return e;
    Send_Byte_Command(rfcmd::Alc, 0, road.alc());
    road.alcSent();
    if (StartEnd e = replied(road))
        return e;
    Send_Byte_Command(rfcmd::Bandwidth, 0, road.bandwidth());
    for (int k = 1; k <= 2; ++k)
        if (StartEnd e = carrierFrames(face, road, k))
            return e;
    return std::nullopt;
}

} // namespace engine
