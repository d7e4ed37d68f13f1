#include "faultloc/StartFrames.h"

#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Leaving.h"

#include <cstdint>

namespace faultloc {

bool startByte(int command, int index, int value)
{
    if (!leaving::startGoesOn())
        return false;
    G.Tx_Data[6] = static_cast<uint8_t>(value);
    Send_Command(6, 0, command, index);
    return true;
}

bool startWord(int command, int index, double value)
{
    if (!leaving::startGoesOn())
        return false;
    seriallink::putWord(6, value);
    Send_Command(7, 0, command, index);
    return true;
}

} // namespace faultloc
