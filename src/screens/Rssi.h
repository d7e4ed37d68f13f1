#pragma once
// The received-level (RSSI) read of the main field screen: the receiver is tuned to the IM
// frequency of the lowest order found while the carriers are off, and the level word of the
// measure reply is the RSSI.
#include <array>
#include <cstdint>
#include <optional>

namespace rssi {

// Which receive band and frequency the read uses.
struct Request {
    int command;    // 0x09 receive band 1, 0x11 receive band 2
    float freqMhz;  // element n of the band's IM table, n = its element 1 (lowest order)
};

// Band 2 (Im_Freq2, 0x11) on a plan with two receive bands and one transmit band when the main
// field screen is active and the upper band is chosen; band 1 (Im_Freq, 0x09) otherwise. With
// no order found (element 1 is 0) element 0 is taken. An element 1 that names no element
// (below 0 or above 30) counts as no order found.
Request choose(short dualRx, short dualTx, short analyzerOn, short upperChosen,
               const std::array<float, 31>& im, const std::array<float, 31>& im2);

// The two data bytes of the frequency, MHz x 10, high byte first.
std::array<uint8_t, 2> dataBytes(float freqMhz);

// The RSSI in dBm from a measure reply in `rx` (Rx_Buf by position) to `command`:
// levelOffset + (v + 1) / 10 with v the signed word at positions 12 and 13. Nothing when the
// reply is to another command or too short to hold the word (its bytes would be older ones).
std::optional<float> fromReply(const std::array<uint8_t, 256>& rx, int command, float levelOffset);

} // namespace rssi
