#pragma once
// The measure command of one receive band and its reply, and the HPA temperatures of the status
// report: frame data built from the IM frequencies, reply bytes decoded into levels, in single
// precision. Positions are 1-based frame positions (G.Rx_Buf, G.Tx_Data).
//
// Measure reply: 7-8 carrier 1 level x 100 and 9-10 carrier 2 level x 100 (unsigned, high byte
// first), 11 reverse report, 12 + 2k IM word k (signed), 12 + 2n ALC status.
#include "engine/RunError.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace engine {

constexpr int kMaxImPerCommand = 4;

// IM frequencies one command carries: the band's count, at most 4, never below 0.
int measureCount(short count);

// The measure command of receive band `band` (1 or 2) for n orders from `first` upwards:
// LEN 2n + 5, index n, data word k = frequency of order first + 2k in MHz x 10 (rounded, halves
// to even). Band 1 uses 0x09; band 2 uses 0x11, or 0x09 on the plan with two transmit bands.
// Subscript out of range for an order beyond the array, Overflow for a frequency a word cannot
// carry.
struct MeasureCommand {
    int len = 5;
    int command = 0x09;
    int index = 0;
    std::array<int, kMaxImPerCommand> words{};
};
Checked<MeasureCommand> measureCommand(int band, short dualTx, const std::array<float, 31>& im,
                                       short first, int n);

// Carrier level in dBm of a carrier word (4500 = 45.00; never negative).
float carrierDbm(uint16_t word);
// IM level in dBm of an IM word: (word + 1) / 10 (-1101 = -110.0, -1 = 0.0, -32768 = -3276.7).
float imDbm(int16_t word);
// Mean of the two measured carrier levels: (carrier 2 + carrier 1) / 2.
float meanCarrier(float carrier1, float carrier2);
// IM level in dBc: dBm - mean carrier level + level offset.
float imDbc(float dbm, float meanCarrierDbm, float levelOffset);
// True when a carrier is sent at 15.0 dBm or less: the IM levels are not decoded then.
bool levelGateClosed(const std::array<float, 2>& levelSet);

// A result slot's running extremes (dBc) belong to the IM order the slot measures: a reading of
// another order starts them again (minimum 0, maximum -200, as at RF on) before it counts, and
// the slot then tracks that order.
struct SlotTracker {
    float& minDbc;
    float& maxDbc;
    short& order;
};
void trackSlot(SlotTracker t, short order, float levelDbc);

struct MeasureReply {
    float carrier1 = 0;  // dBm
    float carrier2 = 0;
    bool reverse = false;
    int n = 0;
    std::array<float, kMaxImPerCommand> imDbm{};
    bool alcError = false;
};
// The reply in `rx` to `command` carrying n IM words; nullopt when rx holds a reply to another
// command or one too short for n words (such a reply gives no value).
std::optional<MeasureReply> decodeMeasureReply(const std::array<uint8_t, 256>& rx, int command, int n);

// HPA temperatures of a status report (0x0B): positions 11-12 and 13-14, degrees x 10.
struct HpaTemperatures {
    float t1 = 0;
    float t2 = 0;
};
// Degrees of one temperature word; a value above 100.0 reads as 0.
float hpaTemperature(uint16_t word);
// nullopt when rx holds no status report long enough.
std::optional<HpaTemperatures> decodeHpaTemperatures(const std::array<uint8_t, 256>& rx);
// Status-bar text: "HPA1 Temp.: 45.3deg., HPA2 Temp.: 45deg." (shortest decimal texts).
QString hpaTemperatureText(const HpaTemperatures& t);
// Either HPA above 65.0 degrees.
bool hpaOverTemperature(const HpaTemperatures& t);
inline const QString kHpaAlarmText =
    QStringLiteral("ERROR Occurred! (Temperature of HPA exeeds 65 degree! )");
inline const QString kHpaAlarmTitle = QStringLiteral("MESSAGE ERROR");

} // namespace engine
