#include "faultloc/StartFrames.h"

#include "core/link/SerialLink.h"
#include "core/state/Leaving.h"

namespace faultloc {

coro::Task<bool> startFrames(std::vector<StartFrame> frames)
{
    for (const StartFrame& f : frames) {
        if (!leaving::startGoesOn())
            co_return false;
        // The start's verdict is the link's (Comm_Fail), read by the measurement after its start.
        co_await seriallink::exchangeUnread(f.word ? seriallink::Request::word(f.command, f.index, f.value)
                                                   : seriallink::Request::byte(f.command, f.index, int(f.value)));
    }
    co_return true;
}

} // namespace faultloc
