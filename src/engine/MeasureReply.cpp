/*
 * Turns a band's IM frequencies into the words of a measure command, and reply bytes back into
 * carrier, IM and temperature values. The functions keep no state: the run passes in the tables
 * and the received frame, and stores what comes back. The command and its decoder must get the
 * same IM count, because that count fixes the length check and the position of the ALC byte.
 */
#include "engine/MeasureReply.h"

#include "platform/VbNum.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kMeasureBand1 = 0x09;
constexpr int kMeasureBand2 = 0x11;
constexpr int kStatusReport = 0x0B;

uint16_t word(const std::array<uint8_t, 256>& rx, int pos)
{
    return static_cast<uint16_t>((rx[static_cast<std::size_t>(pos)] << 8) |
                                 rx[static_cast<std::size_t>(pos + 1)]);
}

} // namespace

int measureCount(short count) { return std::clamp<int>(count, 0, kMaxImPerCommand); }

Checked<MeasureCommand> measureCommand(int band, short dualTx, const std::array<float, 31>& im,
                                       short first, int n)
{
    MeasureCommand c;
    n = std::clamp(n, 0, kMaxImPerCommand);
    c.len = 2 * n + 5;
    c.index = n;
    c.command = (band == 2 && dualTx != 1) ? kMeasureBand2 : kMeasureBand1;
    for (int k = 0; k < n; ++k) {
        const Checked<float> f = imFreqAt(im, first + 2 * k);
        if (!f.ok())
            return {c, f.error};
        // The product is formed in single precision and only then widened for rounding: 1842.5 MHz
        // gives 18425.
        const Checked<int> w = toWord(static_cast<double>(f.value * 10.0f));
        if (!w.ok() || w.value < 0)
            return fail<MeasureCommand>(Overflow);
        c.words[static_cast<std::size_t>(k)] = w.value;
    }
    return {c, std::nullopt};
}

float carrierDbm(uint16_t w) { return static_cast<float>(w) / 100.0f; }

float imDbm(int16_t w) { return static_cast<float>(static_cast<int>(w) + 1) / 10.0f; }

float meanCarrier(float carrier1, float carrier2) { return (carrier2 + carrier1) / 2.0f; }

float imDbc(float dbm, float meanCarrierDbm, float levelOffset)
{
    return dbm - meanCarrierDbm + levelOffset;
}

void trackSlot(SlotTracker t, short order, float levelDbc)
{
    // Both comparisons below run for each reading, so after a restart a first level of -60.0
    // replaces both 0 and -200 and becomes minimum and maximum at once.
    if (t.order != order) {
        t.minDbc = 0;
        t.maxDbc = -200;
        t.order = order;
    }
    if (levelDbc >= t.maxDbc)
        t.maxDbc = levelDbc;
    if (levelDbc <= t.minDbc)
        t.minDbc = levelDbc;
}

bool levelGateClosed(const std::array<float, 2>& levelSet)
{
    // The test uses the set levels, not the measured ones, and exactly 15.0 already closes the
    // gate.
    return levelSet[0] <= 15.0f || levelSet[1] <= 15.0f;
}

std::optional<MeasureReply> decodeMeasureReply(const std::array<uint8_t, 256>& rx, int command, int n)
{
    // With four IM words the ALC byte is at 20, so a LEN of 19 is refused before any level is
    // read.
    n = std::clamp(n, 0, kMaxImPerCommand);
    // Data run from position 6 to LEN; the ALC status is the last byte read.
    if (rx[1] != 0xAA || rx[4] != command || rx[2] < 12 + 2 * n)
        return std::nullopt;
    MeasureReply r;
    r.n = n;
    r.carrier1 = carrierDbm(word(rx, 7));
    r.carrier2 = carrierDbm(word(rx, 9));
    r.reverse = rx[11] != 0;
    // The cast restores the sign: bytes FB B3 are 64435 unsigned but -1101 signed, hence -110.0
    // dBm.
    for (int k = 0; k < n; ++k)
        r.imDbm[static_cast<std::size_t>(k)] = imDbm(static_cast<int16_t>(word(rx, 12 + 2 * k)));
    r.alcError = rx[static_cast<std::size_t>(12 + 2 * n)] != 0;
    return r;
}

float hpaTemperature(uint16_t w)
{
    const float t = static_cast<float>(w) / 10.0f;
    // Word 1000 stays 100.0, while 1001 becomes 0.
    return t > 100.0f ? 0.0f : t;
}

std::optional<HpaTemperatures> decodeHpaTemperatures(const std::array<uint8_t, 256>& rx)
{
    if (rx[1] != 0xAA || rx[4] != kStatusReport || rx[2] < 14)
        return std::nullopt;
    return HpaTemperatures{hpaTemperature(word(rx, 11)), hpaTemperature(word(rx, 13))};
}

QString hpaTemperatureText(const HpaTemperatures& t)
{
    return "HPA1 Temp.: " + vb::CStr(t.t1) + "deg., HPA2 Temp.: " + vb::CStr(t.t2) + "deg.";
}

bool hpaOverTemperature(const HpaTemperatures& t) { return t.t1 > 65.0f || t.t2 > 65.0f; }

} // namespace engine
