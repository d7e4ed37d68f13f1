/*
 * Prepares the receiver read and decodes its answer: choose picks command and frequency, dataBytes
 * encodes the frequency, and fromReply accepts only a reply to that same command.
 */
#include "screens/Rssi.h"

#include "core/util/TextRoutines.h"
#include "platform/VbNum.h"

#include <cmath>

namespace rssi {

Request choose(short dualRx, short dualTx, short analyzerOn, short upperChosen,
               const std::array<float, 31>& im, const std::array<float, 31>& im2)
{
    const bool band2 = dualRx == 1 && dualTx == 0 && analyzerOn == 0 && upperChosen != 0;
    const std::array<float, 31>& table = band2 ? im2 : im;
    const double order = vb::RoundHalfEven(table[1]);
    // Checked before the cast, so a NaN or an outside order never becomes an index.
    const std::size_t n =
        (std::isfinite(order) && order >= 0 && order <= 30) ? static_cast<std::size_t>(order) : 0;
    return {band2 ? 0x11 : 0x09, table[n]};
}

std::array<uint8_t, 2> dataBytes(float freqMhz)
{
    // 1950.5 MHz becomes 19505, hex 4C31, sent as 0x4C and 0x31.
    const QString hex = Hex_Str(static_cast<double>(freqMhz) * 10.0, 4);
    return {static_cast<uint8_t>(Hex_Val(hex.left(2))),
            static_cast<uint8_t>(Hex_Val(hex.right(2)))};
}

std::optional<float> fromReply(const std::array<uint8_t, 256>& rx, int command, float levelOffset)
{
    if (rx[4] != command || rx[2] < 13)
        return std::nullopt;
    // The 16-bit cast restores the sign: 0xFC17 is -1001, which adds -100.0 to the offset.
    const int v = static_cast<int16_t>((rx[12] << 8) | rx[13]);
    return static_cast<float>(static_cast<double>(levelOffset) + (v + 1) / 10.0);
}

} // namespace rssi
