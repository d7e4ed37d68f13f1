/*
 * Plays the RF unit's side of the serial protocol. receive collects bytes, cuts them into frames,
 * logs each one, lets handleFrame change the state or build an answer, and passes that answer
 * through applyFault, which may spoil, delay or drop it. Measurements are computed from the state
 * that earlier commands set, so carriers must be tuned, levelled and switched on before products
 * appear above the floor. One mutex guards everything: the public calls take it, while the private
 * helpers rely on receive holding it.
 */
#include "RfUnitSim.h"

#include "core/link/FrameCodec.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Reads a big-endian word; a position without two bytes left gives 0 instead of reading past the
// end.
uint16_t word(const std::vector<uint8_t>& d, std::size_t at)
{
    return at + 1 < d.size() ? static_cast<uint16_t>((d[at] << 8) | d[at + 1]) : 0;
}

// The range admits both signed and unsigned words, so -1 and 65535 both go out as FF FF.
void putWord(std::vector<uint8_t>& d, long v)
{
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 65535L)));
    d.push_back(static_cast<uint8_t>(u >> 8));
    d.push_back(static_cast<uint8_t>(u & 0xFF));
}

// For values the reader takes as signed: putWord alone would let 40000 through, which reads back
// as a negative number.
long clampSigned(long v) { return std::clamp(v, -32768L, 32767L); }

// The LEN a command frame must have (from its index for the measure commands); -1 = unknown.
int expectedLen(uint8_t command, uint8_t index)
{
    // LEN is 5 plus the number of data bytes, so 7 means one word and 6 one byte. The measure
    // commands carry one word per frequency, with the count in the index: three frequencies need
    // LEN 11.
    switch (command) {
    case 0x01: case 0x03: case 0x70:
        return 7;
    case 0x00: case 0x02: case 0x05: case 0x07: case 0x08: case 0x0B: case 0x0C: case 0x0E:
    case 0x50: case 0x71: case 0xC5:
        return 6;
    case 0x09: case 0x11:
        return 5 + 2 * index;
    default:
        return -1;
    }
}

} // namespace

RfUnitSim::RfUnitSim(uint64_t seed) : m_pim(seed) {}

std::vector<RfUnitSim::Reply> RfUnitSim::receive(const uint8_t* bytes, std::size_t count, int64_t nowMs)
{
    // Held for the whole batch, so a setting changed from another thread applies before or after
    // all of its frames.
    std::lock_guard lock(m_mutex);
    m_in.insert(m_in.end(), bytes, bytes + count);
    std::vector<Reply> replies;
    std::size_t pos = 0;
    while (pos < m_in.size()) {
        if (m_in[pos] != FrameCodec::kHeader) {
            ++pos;  // line noise before a header
            continue;
        }
        std::size_t size = 0;
        const auto r = FrameCodec::parse(std::span<const uint8_t>(m_in).subspan(pos), nullptr, &size);
        // An incomplete frame stays in m_in and is completed by a later call.
        if (r == FrameCodec::Parse::NeedMore)
            break;
        if (r == FrameCodec::Parse::BadLength) {
            // Only the header byte is skipped, so a real frame starting inside the bad one can
            // still be found.
            ++pos;
            continue;
        }
        std::vector<uint8_t> frame(m_in.begin() + static_cast<std::ptrdiff_t>(pos),
                                   m_in.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
        const bool ok = r == FrameCodec::Parse::Ok;
        // Malformed frames are logged as well, with ok false.
        m_log.push_back({nowMs, frame, ok});
        while (m_log.size() > m_logCapacity)
            m_log.pop_front();
        ++m_counts[frame[3]];

        bool drop = false;
        // The frame is handled before the fault is applied, so a command whose reply is dropped
        // has still changed the state.
        Reply reply = applyFault(frame[3], handleFrame(frame, ok), drop);
        // Counts the command's bytes and those of the reply as the fault left it, so a truncated
        // reply takes less line time.
        if (m_linePace)
            reply.wireUs = wireUs(frame.size() + reply.bytes.size());
        if (!drop)
            replies.push_back(std::move(reply));
    }
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(pos));
    return replies;
}

std::vector<uint8_t> RfUnitSim::answer(uint8_t status, uint8_t command, uint8_t index,
                                       const std::vector<uint8_t>& data) const
{
    return FrameCodec::build(status, command, index, data);
}

std::vector<uint8_t> RfUnitSim::handleFrame(const std::vector<uint8_t>& frame, bool wellFormed)
{
    const uint8_t mode = frame[2], command = frame[3], index = frame[4];
    // The order of the checks decides the status: a damaged frame or wrong mode gives 5, then an
    // unknown command 3, then a wrong LEN 4. The cases below read data[0] without a test because
    // LEN has been checked by then.
    if (!wellFormed || mode != FrameCodec::modeFor(command))
        return answer(5, command, index, {});
    const int want = expectedLen(command, index);
    if (want < 0)
        return answer(3, command, index, {});
    if (frame[1] != want)
        return answer(4, command, index, {});
    const std::vector<uint8_t> data(frame.begin() + 5, frame.end() - 2);
    State& s = m_state;
    // Carrier slots are 1 and 2. Another index is acknowledged with status 0 but changes nothing.
    const bool carrier = index == 1 || index == 2;

    switch (command) {
    case 0x00: {
        std::vector<uint8_t> d{m_id.band};
        d.insert(d.end(), m_id.calDate.begin(), m_id.calDate.end());
        d.push_back(0);
        d.insert(d.end(), m_id.version.begin(), m_id.version.end());
        d.insert(d.end(), m_id.serial.begin(), m_id.serial.end());
        return answer(0, command, index, d);
    }
    case 0x01:
        // Frequencies travel in tenths of a MHz: 19300 is 1930.0 MHz.
        if (carrier)
            s.freqMhz[index] = word(data, 0) / 10.0;
        break;
    case 0x02:
        if (carrier)
            s.hpaOn[index] = data[0] == 1;
        break;
    case 0x03:
        if (carrier)
            s.levelDbm[index] = static_cast<int16_t>(word(data, 0)) / 10.0;
        break;
    case 0x05:
        // Reversed against the HPA switch: here 0 turns the path on.
        if (carrier)
            s.pathOn[index] = data[0] == 0;
        break;
    case 0x07:
        ++s.started;
        break;
    case 0x08:
        s.bandwidth = data[0];
        break;
    case 0x09:
    case 0x11:
        return measureReply(command, index, data);
    case 0x0B:
        return statusReport();
    case 0x0C:
        s.alcOn = data[0] == 1;
        break;
    case 0x0E:
        s.bandSelect = data[0];
        break;
    case 0x50:
        return detectorReply(index);
    case 0x70:
        if (!m_optional)
            return answer(3, command, index, {});
        // The added tenth undoes the offset that levels carry on the line: -1101 becomes -110.0
        // dBm.
        s.refLevelDbm = (static_cast<int16_t>(word(data, 0)) + 1) / 10.0;
        break;
    case 0x71:
        if (!m_optional)
            return answer(3, command, index, {});
        s.soundLevel = data[0];
        // The index carries the on/off value here, not a carrier number.
        s.soundOn = index;
        break;
    case 0xC5:
        return correctionReply(index);
    default:
        break;
    }
    return answer(0, command, index, {});
}

double RfUnitSim::measuredCarrier(int k)
{
    // An HPA that is off or a path that is off reads 0. Levels below 0 dBm are also cut to 0,
    // which measureReply takes as no carrier.
    if (!m_state.hpaOn[k] || !m_state.pathOn[k])
        return 0.0;
    return std::max(0.0, m_state.levelDbm[k] + m_pim.noise(0.02));
}

std::vector<uint8_t> RfUnitSim::measureReply(uint8_t command, uint8_t n, const std::vector<uint8_t>& data)
{
    // The reply's LEN is 5 plus the count byte, two carrier words, the reverse byte, n level words
    // and the ALC byte, hence 12 + 2n.
    if (12 + 2 * n > FrameCodec::kMaxLen)
        return answer(4, command, n, {});
    const double c1 = measuredCarrier(1), c2 = measuredCarrier(2);
    const bool carriers = c1 > 0 && c2 > 0;
    const double f1 = m_state.freqMhz[1], f2 = m_state.freqMhz[2];
    const double p1 = m_state.levelDbm[1], p2 = m_state.levelDbm[2];

    std::vector<uint8_t> d{n};
    putWord(d, std::lround(c1 * 100));
    putWord(d, std::lround(c2 * 100));
    d.push_back(m_reverse ? 1 : 0);
    for (int k = 0; k < n; ++k) {
        const double f = word(data, static_cast<std::size_t>(2 * k)) / 10.0;
        // Kept for detectorReply, which derives a phase from the first frequency measured last.
        if (k == 0)
            m_state.lastImMhz = f;
        double level = 0;
        bool found = false;
        if (carriers) {
            // Looks for the lowest odd order that lands on f, from either side of the pair. With
            // carriers at 1930 and 1990 MHz, 1870 matches order 3, since 2 * 1930 - 1990 = 1870,
            // and the first carrier is the strong one. One missing carrier leaves every frequency
            // at the floor.
            for (int order = 3; order <= 27 && !found; order += 2) {
                const int m = (order + 1) / 2;
                if (std::fabs(m * f1 - (m - 1) * f2 - f) < 0.051) {
                    level = m_pim.imLevel(order, f, p1, p2);
                    found = true;
                } else if (std::fabs(m * f2 - (m - 1) * f1 - f) < 0.051) {
                    level = m_pim.imLevel(order, f, p2, p1);
                    found = true;
                }
            }
        }
        if (!found)
            level = m_pim.floorLevel();
        // Levels go out in tenths of a dBm less one: -110.0 dBm is sent as -1101.
        putWord(d, clampSigned(std::lround(level * 10) - 1));
    }
    d.push_back(m_alcError ? 1 : 0);
    return answer(0, command, n, d);
}

std::vector<uint8_t> RfUnitSim::statusReport()
{
    std::vector<uint8_t> d;  // positions 6..39
    putWord(d, std::lround(measuredCarrier(1) * 100));
    putWord(d, std::lround(measuredCarrier(2) * 100));
    // A set bit means the HPA is off: both off gives 0x11, only the first on gives 0x01.
    d.push_back(static_cast<uint8_t>((m_state.hpaOn[1] ? 0 : 0x10) | (m_state.hpaOn[2] ? 0 : 0x01)));
    putWord(d, std::lround(m_temp[1] * 10));
    putWord(d, std::lround(m_temp[2] * 10));
    d.push_back(0);                          // 15, 16 over power
    d.push_back(0);
    d.push_back(m_temp[1] > 65.0 ? 1 : 0);   // 17, 18 temperature status
    d.push_back(m_temp[2] > 65.0 ? 1 : 0);
    d.push_back(0);                          // 19, 20
    d.push_back(0);
    d.push_back(1);                          // 21..23 synthesizer and local oscillator locks
    d.push_back(1);
    d.push_back(1);
    // 24: second local oscillator lock on a unit with two receive bands and one transmit band,
    // else HPA1 reverse; 25 HPA2 reverse.
    const bool secondLo = m_id.band == 19 || m_id.band == 61;
    d.push_back(secondLo ? 1 : (m_reverse ? 1 : 0));
    d.push_back(m_reverse ? 1 : 0);
    d.push_back(0);                          // 26
    for (int fan = 0; fan < 8; ++fan)        // 27..34 fans
        d.push_back(0);
    d.resize(34, 0);                         // up to 39
    // Forced bytes are written last so that they win over the computed ones; a negative entry
    // leaves the computed byte. Positions start at 6, so position p is d[p - 6].
    for (int pos = kStatusFirst; pos <= kStatusLast; ++pos)
        if (m_statusBytes[static_cast<std::size_t>(pos)] >= 0)
            d[static_cast<std::size_t>(pos - 6)] = static_cast<uint8_t>(m_statusBytes[static_cast<std::size_t>(pos)]);
    return answer(0, 0x0B, 0, d);
}

// The phase is folded into a triangle between 0 and full scale. For a fault at 3 m with velocity
// factor 1, the delay is 10 ns; at 1930.0 MHz and 1800 mV full scale the raw value 138960 leaves
// 2160 modulo 3600, which folds back to 1440 mV.
double RfUnitSim::phaseMv(double mhz, double fullScaleMv) const
{
    const double tauNs = m_line.faultDistanceM / (0.3 * m_line.velocityFactor);
    double x = std::fmod(0.72 * tauNs * std::round(mhz * 10.0), 2 * fullScaleMv);
    if (x < 0)
        x += 2 * fullScaleMv;
    return x <= fullScaleMv ? x : 2 * fullScaleMv - x;
}

double RfUnitSim::correctionAt(double mhz) const
{
    if (m_table.stepTenths <= 0)
        return 0;
    // Takes the nearest table point without interpolating: from 1930 MHz in steps of 5 tenths,
    // 1931.2 MHz gives 2.4 and so point 2. Outside the table the correction is 0.
    const long k = std::lround((mhz - m_table.startMhz) * 10.0 / m_table.stepTenths);
    return k >= 0 && k < static_cast<long>(m_table.correctionDb.size())
               ? m_table.correctionDb[static_cast<std::size_t>(k)]
               : 0.0;
}

std::vector<uint8_t> RfUnitSim::detectorReply(uint8_t channel)
{
    double mv = 0;
    const double f1 = m_state.freqMhz[1];
    if (channel == 4) {
        double rl = m_line.returnLossDb;
        // If several reflections lie within 0.05 MHz, the last one in the list counts.
        for (const Reflection& r : m_line.reflections)
            if (std::fabs(r.mhz - f1) < 0.05)
                rl = r.rlDb;
        // A return loss of 20 dB without correction gives 30 * 47 = 1410 mV.
        mv = 30.0 * (rl + 27.0 + correctionAt(f1));
    } else if (channel == 3) {
        mv = phaseMv(f1, 1836.0);
    } else {
        // Until a nonzero frequency has been measured, the third-order product 2 * f1 - f2 takes
        // its place.
        mv = phaseMv(m_state.lastImMhz > 0 ? m_state.lastImMhz : 2 * f1 - m_state.freqMhz[2], 1800.0);
    }
    if (m_line.detectorNoiseV > 0)
        mv += m_pim.noise(m_line.detectorNoiseV) * 1000.0;
    // A queued reading replaces the computed one, noise included, and is used up by one reply on
    // whichever channel asks first.
    if (!m_detectorScript.empty()) {
        mv = m_detectorScript.front();
        m_detectorScript.pop_front();
    }
    ++m_detectorReplies;
    // Once the chosen reply is reached, reverse stays set for the later ones too; 0 turns this
    // trigger off.
    const bool reverse = m_reverse || (m_reverseAt > 0 && m_detectorReplies >= m_reverseAt);
    std::vector<uint8_t> d;
    putWord(d, std::clamp(std::lround(mv), 0L, 65535L));
    d.push_back(reverse ? 1 : 0);
    return answer(0, 0x50, channel, d);
}

std::vector<uint8_t> RfUnitSim::correctionReply(uint8_t block)
{
    if (!m_table.present)
        return answer(3, 0xC5, block, {});
    std::vector<uint8_t> d;
    // Sign byte, magnitude in hundredths, then a zero byte: -1.25 becomes 01 00 7D 00.
    const auto signedHundredths = [&d](double v) {
        d.push_back(v < 0 ? 1 : 0);
        putWord(d, std::lround(std::fabs(v) * 100));
        d.push_back(0);
    };
    if (block == 0) {
        d.push_back(static_cast<uint8_t>(m_table.stepTenths));
        putWord(d, std::lround(m_table.startMhz * 10));
        // A negative point count means the table's real size; any other value is reported as it
        // is, even if it disagrees with the table.
        putWord(d, m_table.points >= 0 ? m_table.points : static_cast<long>(m_table.correctionDb.size()));
        d.insert(d.end(), m_table.id.begin(), m_table.id.end());
        signedHundredths(m_table.dtpGain);     // 15..18
        signedHundredths(m_table.dtpOffset);   // 19..22
        signedHundredths(m_table.vswrGain);    // 23..26
        signedHundredths(m_table.vswrOffset);  // 27..30 (30 not read)
        d.pop_back();                          // LEN 29
        return answer(0, 0xC5, 0, d);
    }
    // Block b carries 33 values from point (b - 1) x 32 on.
    const std::size_t first = static_cast<std::size_t>(block - 1) * 32;
    // Neighbouring blocks share one value: block 1 holds points 0 to 32 and block 2 points 32 to
    // 64. Points past the table's end are sent as 0.
    for (std::size_t j = 0; j < 33; ++j) {
        const std::size_t k = first + j;
        const double v = k < m_table.correctionDb.size() ? m_table.correctionDb[k] : 0.0;
        putWord(d, clampSigned(std::lround(v * 100)));
    }
    return answer(0, 0xC5, block, d);
}

RfUnitSim::Reply RfUnitSim::applyFault(uint8_t command, std::vector<uint8_t> reply, bool& drop)
{
    Reply out{std::move(reply), m_delayMs};
    // Only the first matching fault in the list is considered; a negative command matches any.
    // With skip 2 and count 1, two matching replies pass, the third is spoiled and the fault is
    // removed. A count of 0 keeps it until clearFaults.
    auto it = std::find_if(m_faults.begin(), m_faults.end(), [command](const SimFault& f) {
        return f.command < 0 || f.command == command;
    });
    if (it == m_faults.end())
        return out;
    if (it->skip > 0) {
        --it->skip;
        return out;
    }
    // Copied because the erase below invalidates the iterator.
    const SimFault f = *it;
    if (it->count > 0 && --it->count == 0)
        m_faults.erase(it);

    auto& b = out.bytes;
    // Read before the switch, since some cases replace the reply.
    const uint8_t index = b.size() > 4 ? b[4] : 0;
    switch (f.kind) {
    case SimFault::Kind::Silence:
        drop = true;
        break;
    case SimFault::Kind::BadHeader:
        b[0] = 0x55;
        break;
    case SimFault::Kind::BadTerminator:
        b.back() = 0x00;
        break;
    case SimFault::Kind::BadChecksum:
        // The addition wraps from 255 to 0, so the byte differs in every case.
        b[b.size() - 2] = static_cast<uint8_t>(b[b.size() - 2] + 1);
        break;
    case SimFault::Kind::Status3:
        b = answer(3, command, index, {});
        break;
    case SimFault::Kind::Status4:
        b = answer(4, command, index, {});
        break;
    case SimFault::Kind::Status5:
        b = answer(5, command, index, {});
        break;
    case SimFault::Kind::LongLen:
        // The 256 bytes agree with LEN 254 plus two, so the frame is overlong but consistent in
        // itself.
        b[1] = 0xFE;
        b.resize(256, 0);
        break;
    case SimFault::Kind::Truncated:
        b.resize(b.size() / 2);
        break;
    case SimFault::Kind::Delay:
        out.delayMs += f.delayMs;
        break;
    }
    return out;
}

// These setters and getters lock the mutex that receive holds, so they can be called while a
// server thread runs. The getters return copies.
void RfUnitSim::setIdentity(const Identity& id) { std::lock_guard l(m_mutex); m_id = id; }
RfUnitSim::Identity RfUnitSim::identity() const { std::lock_guard l(m_mutex); return m_id; }
void RfUnitSim::setBandCode(uint8_t code) { std::lock_guard l(m_mutex); m_id.band = code; }
void RfUnitSim::setPim(const PimSource::Settings& s) { std::lock_guard l(m_mutex); m_pim.settings = s; }
PimSource::Settings RfUnitSim::pim() const { std::lock_guard l(m_mutex); return m_pim.settings; }
void RfUnitSim::reseed(uint64_t seed) { std::lock_guard l(m_mutex); m_pim.reseed(seed); }
void RfUnitSim::setHpaTemperature(int hpa, double degrees)
{
    std::lock_guard l(m_mutex);
    if (hpa == 1 || hpa == 2)
        m_temp[static_cast<std::size_t>(hpa)] = degrees;
}
void RfUnitSim::setReverse(bool on) { std::lock_guard l(m_mutex); m_reverse = on; }
void RfUnitSim::queueDetectorReadings(const std::vector<int>& mv)
{
    std::lock_guard l(m_mutex);
    m_detectorScript.insert(m_detectorScript.end(), mv.begin(), mv.end());
}

void RfUnitSim::setReverseAtDetectorReply(int n)
{
    std::lock_guard l(m_mutex);
    m_reverseAt = std::max(n, 0);
    // Counting starts anew here, so n refers to the detector replies after this call.
    m_detectorReplies = 0;
}
void RfUnitSim::setAlcError(bool on) { std::lock_guard l(m_mutex); m_alcError = on; }
void RfUnitSim::setOptionalCommands(bool known) { std::lock_guard l(m_mutex); m_optional = known; }
void RfUnitSim::setLine(const Line& line) { std::lock_guard l(m_mutex); m_line = line; }
RfUnitSim::Line RfUnitSim::line() const { std::lock_guard l(m_mutex); return m_line; }
void RfUnitSim::setCorrectionTable(const CorrectionTable& t) { std::lock_guard l(m_mutex); m_table = t; }
RfUnitSim::CorrectionTable RfUnitSim::correctionTable() const { std::lock_guard l(m_mutex); return m_table; }
void RfUnitSim::setReplyDelayMs(int ms) { std::lock_guard l(m_mutex); m_delayMs = std::max(ms, 0); }

void RfUnitSim::setLinePace(bool on) { std::lock_guard l(m_mutex); m_linePace = on; }

bool RfUnitSim::setStatusByte(int position, int value)
{
    if (position < kStatusFirst || position > kStatusLast || value > 255)
        return false;
    std::lock_guard l(m_mutex);
    // A negative value removes the override for this position.
    m_statusBytes[static_cast<std::size_t>(position)] = value < 0 ? -1 : value;
    return true;
}

void RfUnitSim::clearStatusBytes()
{
    std::lock_guard l(m_mutex);
    m_statusBytes = filledMinusOne();
}
void RfUnitSim::injectFault(const SimFault& f) { std::lock_guard l(m_mutex); m_faults.push_back(f); }
void RfUnitSim::clearFaults() { std::lock_guard l(m_mutex); m_faults.clear(); }
RfUnitSim::State RfUnitSim::state() const { std::lock_guard l(m_mutex); return m_state; }

std::vector<RfUnitSim::Received> RfUnitSim::log() const
{
    std::lock_guard l(m_mutex);
    return {m_log.begin(), m_log.end()};
}

int RfUnitSim::countOf(int command) const
{
    std::lock_guard l(m_mutex);
    // Counts go on after old frames have left the bounded log, so they can exceed the number of
    // entries there.
    return command >= 0 && command < 256 ? m_counts[static_cast<std::size_t>(command)] : 0;
}

void RfUnitSim::setLogCapacity(std::size_t frames)
{
    std::lock_guard l(m_mutex);
    // At least one frame is kept. A smaller capacity trims the log only when the next frame
    // arrives.
    m_logCapacity = std::max<std::size_t>(frames, 1);
}

void RfUnitSim::clearLog()
{
    std::lock_guard l(m_mutex);
    // The command counts restart together with the log, while the unit's state and its queued
    // faults stay.
    m_log.clear();
    m_counts.fill(0);
}
