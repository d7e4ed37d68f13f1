#include "faultloc/StartFrames.h"

#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"

#include <cstdint>

namespace faultloc {

coro::Task<bool> startFrames(std::vector<StartFrame> frames)
{
    for (const StartFrame& f : frames) {
        if (!leaving::startGoesOn())
            co_return false;
        if (f.word)
            seriallink::putWord(6, f.value);
        else
            G.Tx_Data[6] = static_cast<uint8_t>(f.value);
        co_await seriallink::exchange(f.word ? 7 : 6, 0, f.command, f.index);
    }
    co_return true;
}

} // namespace faultloc
