// The simulated RF unit on its own: reply layouts read back by the rules the program uses,
// run-time settings, faults and the log of received frames.
#include "RfUnitSim.h"
#include "SimFault.h"
#include "SimOptions.h"
#include "core/link/FrameCodec.h"

#include <gtest/gtest.h>

#include <cmath>

using Bytes = std::vector<uint8_t>;

namespace {

// Sends one command and returns the unit's single reply (empty when it stays silent).
Bytes exchange(RfUnitSim& unit, uint8_t command, uint8_t index, Bytes data = {})
{
    // A frame is 0xAA, length, mode, command, index, data, checksum and 0x80; the length counts
    // what follows it, so it is the total less 2. A reply has the same shape with a status in
    // place of the mode, which puts its data at position 6 and makes the data size the length less
    // 5. modeFor supplies the mode that belongs to the command; a wrong one is answered with
    // status 5.
    const Bytes frame = FrameCodec::build(FrameCodec::modeFor(command), command, index, data);
    const auto replies = unit.receive(frame.data(), frame.size(), 0);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can stand only in a function
    // returning void. A silent unit yields an empty vector, on which at() throws instead of
    // reading past the end.
    EXPECT_LE(replies.size(), 1u);
    return replies.empty() ? Bytes{} : replies[0].bytes;
}

// High byte first, as the frames carry their 16-bit values: 9350 becomes 0x24, 0x86. Masking the
// shifted value keeps two's complement for negative numbers.
Bytes word(int v) { return {static_cast<uint8_t>((v >> 8) & 0xFF), static_cast<uint8_t>(v & 0xFF)}; }

// Byte at 1-based frame position p.
uint8_t at(const Bytes& r, int p) { return r.at(static_cast<std::size_t>(p - 1)); }
// Joins positions p and p + 1, high byte first, without a sign; used for powers, temperatures and
// millivolts.
int u16(const Bytes& r, int p) { return (at(r, p) << 8) | at(r, p + 1); }
// The cast to 16 bits restores the sign: 0xFBB3 is 64435 unsigned and -1101 here.
int s16(const Bytes& r, int p) { return static_cast<int16_t>(u16(r, p)); }

// Puts both carriers in the state the PIM source needs before it yields a product: frequency,
// path, amplifier and level set for index 1 and 2. Frequencies and levels travel as whole tenths,
// so 960.5 MHz is sent as 9605 and 43.0 dBm as 430.
void carriersOn(RfUnitSim& unit, double f1, double f2, double level)
{
    // Carrier numbers start at 1, as do the arrays in the unit's state that the tests read back.
    for (uint8_t k : {1, 2}) {
        // lround, not a plain cast: a decimal times ten may land just below the whole number, and
        // truncation would then set a frequency 0.1 MHz too low.
        exchange(unit, 0x01, k, word(static_cast<int>(std::lround((k == 1 ? f1 : f2) * 10))));
        exchange(unit, 0x05, k, {0});
        exchange(unit, 0x02, k, {1});
        exchange(unit, 0x03, k, word(static_cast<int>(std::lround(level * 10))));
    }
}

} // namespace

// The identity is read when the command arrives, not fixed at construction: after setBandCode the
// same unit reports the new band in its next reply.
TEST(RfUnitSim, IdentityReplyAndRunTimeBandChange)
{
    RfUnitSim unit;
    RfUnitSim::Identity id;
    id.band = 12;
    id.calDate = {20, 25, 12, 31};
    id.version = {1, 0, 2, 89};
    id.serial = {0, 7, 42, 99};
    unit.setIdentity(id);
    Bytes r = exchange(unit, 0x00, 0, {1});
    ASSERT_EQ(FrameCodec::parse(r), FrameCodec::Parse::Ok);
    // Length 19 means 21 bytes in the frame, 14 of them data at positions 6 to 19.
    EXPECT_EQ(at(r, 2), 19);
    EXPECT_EQ(at(r, 3), 0);  // accepted
    EXPECT_EQ(at(r, 4), 0x00);
    EXPECT_EQ(at(r, 6), 12);
    // Iterator offsets count from 0 while at() counts from 1: offsets 6 to 9 are positions 7 to
    // 10. The version follows at 12 to 15 and the serial number at 16 to 19, so position 11 lies
    // between the date and the version.
    EXPECT_EQ(Bytes(r.begin() + 6, r.begin() + 10), (Bytes{20, 25, 12, 31}));
    EXPECT_EQ(Bytes(r.begin() + 11, r.begin() + 15), (Bytes{1, 0, 2, 89}));
    EXPECT_EQ(Bytes(r.begin() + 15, r.begin() + 19), (Bytes{0, 7, 42, 99}));
    unit.setBandCode(36);
    r = exchange(unit, 0x00, 0, {0});
    EXPECT_EQ(at(r, 6), 36);
}

// Sends the setting commands and then reads the unit's state directly, so the decoding of units
// and signs is checked without relying on a reply layout.
TEST(RfUnitSim, SettingCommandsChangeItsState)
{
    RfUnitSim unit;
    carriersOn(unit, 935.0, 960.5, 43.0);
    // 0xFFF6 is -10 as a signed word, in tenths -1.0 dBm. It comes after carriersOn and replaces
    // the level of carrier 2 alone; carrier 1 must still show 43.0 below.
    exchange(unit, 0x03, 2, word(0xFFF6));  // -1.0 dBm
    exchange(unit, 0x0C, 0, {1});
    exchange(unit, 0x08, 0, {2});
    exchange(unit, 0x0E, 0, {1});
    exchange(unit, 0x07, 0, {0});
    // This word is one tenth lower than the level it stands for: -1101 gives (-1101 + 1) / 10 =
    // -110.0 dBm. The measured levels in the 0x09 and 0x11 replies carry the same offset.
    exchange(unit, 0x70, 0, word(0xFBB3));  // -1101: -110.0 dBm
    // The data byte is the sound level, 50, while the switch for the sound has to come from the
    // index.
    exchange(unit, 0x71, 1, {50});
    const auto s = unit.state();
    EXPECT_DOUBLE_EQ(s.freqMhz[1], 935.0);
    EXPECT_DOUBLE_EQ(s.freqMhz[2], 960.5);
    EXPECT_DOUBLE_EQ(s.levelDbm[1], 43.0);
    EXPECT_DOUBLE_EQ(s.levelDbm[2], -1.0);
    EXPECT_TRUE(s.hpaOn[1] && s.hpaOn[2] && s.pathOn[1] && s.pathOn[2]);
    EXPECT_TRUE(s.alcOn);
    EXPECT_EQ(s.bandwidth, 2);
    EXPECT_EQ(s.bandSelect, 1);
    EXPECT_EQ(s.started, 1);
    EXPECT_DOUBLE_EQ(s.refLevelDbm, -110.0);
    EXPECT_EQ(s.soundLevel, 50);
    EXPECT_EQ(s.soundOn, 1);
}

// Follows a measure command from the PIM settings to the reply: the frequencies asked for are
// matched against the products of the two carriers, and each one gets a level word. The index
// tells how many frequencies the data holds.
TEST(RfUnitSim, MeasureReplyCarriesLevelsFromThePimSource)
{
    RfUnitSim unit(3);
    PimSource::Settings pim;
    pim.levelDbm = -110.0;
    // Without noise the levels are exact apart from their rounding to tenths, so narrow tolerances
    // can be used.
    pim.noiseDb = 0.0;
    // Step from one order to the next: IM3 stands at levelDbm, -110, and IM5 one step lower at
    // -118.
    pim.orderStepDb = 8.0;
    pim.floorDbm = -130.0;
    unit.setPim(pim);
    carriersOn(unit, 935.0, 960.0, 43.0);
    // IM3 = 2 x 935 - 960 = 910, IM5 = 885, and a frequency where no product falls.
    Bytes data = word(9100);
    // Appended high byte first behind the first word, which makes six data bytes for the three
    // frequencies announced by index 3.
    for (int f : {8850, 9000})
        for (uint8_t b : word(f))
            data.push_back(b);
    Bytes r = exchange(unit, 0x09, 3, data);
    ASSERT_EQ(FrameCodec::parse(r), FrameCodec::Parse::Ok);
    // Twelve plus two per frequency: positions 7 to 10 hold the two carrier powers in hundredths
    // of a dBm, 11 the reverse flag, the level words start at 12, and the ALC status comes after
    // the last of them.
    ASSERT_EQ(at(r, 2), 12 + 2 * 3);
    EXPECT_NEAR(u16(r, 7) / 100.0, 43.0, 0.1);
    EXPECT_NEAR(u16(r, 9) / 100.0, 43.0, 0.1);
    EXPECT_EQ(at(r, 11), 0);
    // The word is one less than the level in tenths, so -110.0 dBm is sent as -1101 and 1 is added
    // before dividing. The tolerance of 0.11 allows one unit of the last digit plus floating point
    // error.
    EXPECT_NEAR((s16(r, 12) + 1) / 10.0, -110.0, 0.11);
    EXPECT_NEAR((s16(r, 14) + 1) / 10.0, -118.0, 0.11);
    // 900.0 MHz matches no product of 935 and 960, so the receiver's floor of -130 is reported.
    EXPECT_NEAR((s16(r, 16) + 1) / 10.0, -130.0, 0.11);
    EXPECT_EQ(at(r, 18), 0);  // ALC status at 12 + 2n

    // The upper product 2 x F2 - F1 is found too, and 1 dB more on both carriers gives 3 dB.
    carriersOn(unit, 935.0, 960.0, 44.0);
    // 2 x 960 - 935 = 985 MHz. The carriers are now at 44 dBm instead of 43, so the third-order
    // level goes from -110 to -107. Command 0x11 answers in the same layout as 0x09.
    r = exchange(unit, 0x11, 1, word(9850));
    EXPECT_NEAR((s16(r, 12) + 1) / 10.0, -107.0, 0.11);

    // Carriers off: the receiver's floor (RSSI); no order: the ALC status stands at 12.
    exchange(unit, 0x02, 1, {0});
    unit.setReverse(true);
    unit.setAlcError(true);
    r = exchange(unit, 0x09, 1, word(9100));
    EXPECT_EQ(u16(r, 7), 0);
    EXPECT_NEAR((s16(r, 12) + 1) / 10.0, -130.0, 0.11);
    EXPECT_EQ(at(r, 11), 1);
    // With one frequency the ALC status is at 12 + 2 x 1 = 14; with none, as in the next exchange,
    // it moves down to 12 and the length is 12.
    EXPECT_EQ(at(r, 14), 1);
    r = exchange(unit, 0x09, 0);
    EXPECT_EQ(at(r, 2), 12);
    EXPECT_EQ(at(r, 12), 1);
}

// First the frequency slope without noise, then the noise alone: a seed must give a repeatable
// series, so that a run of the simulator can be reproduced.
TEST(RfUnitSim, PimLevelFollowsFrequencyAndNoiseIsSeeded)
{
    PimSource::Settings pim;
    pim.levelDbm = -100.0;
    pim.refMhz = 900.0;
    pim.slopeDbPerMhz = -0.5;
    pim.noiseDb = 0.0;
    RfUnitSim unit;
    unit.setPim(pim);
    carriersOn(unit, 935.0, 960.0, 43.0);
    const Bytes r = exchange(unit, 0x09, 1, word(9100));
    // The level set for 900 MHz is shifted by the slope times the distance: -100 + (910 - 900) x
    // -0.5 = -105.
    EXPECT_NEAR((s16(r, 12) + 1) / 10.0, -105.0, 0.11);

    pim.noiseDb = 1.0;
    // pim is captured by reference, so the units built here see the noise of 1 dB set just above.
    auto series = [&](uint64_t seed) {
        // A new unit per call starts the generator from its seed again; reusing one unit would
        // continue the sequence and the two runs with seed 5 would differ.
        RfUnitSim u(seed);
        u.setPim(pim);
        carriersOn(u, 935.0, 960.0, 43.0);
        std::vector<int> words;
        for (int i = 0; i < 20; ++i)
            words.push_back(s16(exchange(u, 0x09, 1, word(9100)), 12));
        return words;
    };
    EXPECT_EQ(series(5), series(5));
    // Twenty readings are compared as one series, since a single reading rounded to 0.1 dB could
    // well agree between two seeds.
    EXPECT_NE(series(5), series(6));
}

// Checks the 0x0B report by frame position, the way the program reads it, first for a unit with
// one amplifier on and one too hot, then for another band.
TEST(RfUnitSim, StatusReportLayout)
{
    RfUnitSim unit;
    unit.setHpaTemperature(1, 45.3);
    // One temperature on either side of the limit: 45.3 leaves its flag at 0 and 66.0 sets the
    // flag of the second amplifier.
    unit.setHpaTemperature(2, 66.0);
    exchange(unit, 0x02, 1, {1});
    const Bytes r = exchange(unit, 0x0B, 0, {0});
    ASSERT_EQ(FrameCodec::parse(r), FrameCodec::Parse::Ok);
    // The length less 5 is the number of data bytes; 34 of them from position 6 reach to position
    // 39, so the positions read below exist.
    EXPECT_GE(at(r, 2) - 5, 34);  // data bytes
    EXPECT_EQ(at(r, 10), 0x01);   // HPA1 on, HPA2 off
    // Temperatures are words in tenths of a degree: 45.3 is sent as 453.
    EXPECT_EQ(u16(r, 11), 453);
    EXPECT_EQ(u16(r, 13), 660);
    EXPECT_EQ(at(r, 17), 0);
    EXPECT_EQ(at(r, 18), 1);      // HPA2 over temperature
    EXPECT_EQ(at(r, 21), 1);
    for (int p = 27; p <= 34; ++p)
        EXPECT_EQ(at(r, p), 0) << p;

    // A band with a second receive band and one transmit band reports the second LO at 24.
    unit.setBandCode(19);
    unit.setReverse(true);
    const Bytes r2 = exchange(unit, 0x0B, 0, {0});
    EXPECT_EQ(at(r2, 24), 1);
    EXPECT_EQ(at(r2, 25), 1);
}

// Sweeps the frequency in steps of 0.1 MHz and looks at the differences between neighbouring
// readings, since the delay of the fault shows in the slope and not in a single value.
TEST(RfUnitSim, PhaseDetectorRisesWithTheDelayOfTheFault)
{
    // A fault whose one-way delay is 50 ns turns the phase by 0.72 x 50 = 36 mV per 0.1 MHz,
    // folded at 0 and at the channel's full scale: 1800 mV on channel 1 (at the last measured IM
    // frequency), 1836 mV on channel 3 (at carrier 1). No noise: equal frequencies read equal.
    RfUnitSim unit;
    RfUnitSim::Line line;
    line.velocityFactor = 0.88;
    // Delay times velocity factor times 0.3 m per ns, the speed of light: 50 x 0.88 x 0.3 = 13.2
    // m. The signal runs there and back, 100 ns, which over 0.1 MHz is 0.01 of a turn or 3.6
    // degrees.
    line.faultDistanceM = 50.0 * 0.88 * 0.3;
    unit.setLine(line);
    const struct {
        uint8_t channel;
        int fullScale;
    } channels[] = {{1, 1800}, {3, 1836}};
    for (const auto& c : channels) {
        // The cast makes the message show a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "channel " << int(c.channel));
        std::vector<int> v;
        // 200 points from 1920.0 to 1939.9 MHz. They cover 199 x 36 = 7164 mV of travel, about
        // four times the full scale, so the readings pass through both the rising and the falling
        // side of the fold.
        for (int k = 0; k < 200; ++k) {
            SCOPED_TRACE(testing::Message() << "step " << k);
            // The two channels take their frequency from different commands: channel 1 from the
            // last measure command, channel 3 from the setting of carrier 1. Sending the wrong one
            // would leave the reading constant.
            if (c.channel == 1)
                exchange(unit, 0x09, 1, word(19200 + k));
            else
                exchange(unit, 0x01, 1, word(19200 + k));
            const Bytes r = exchange(unit, 0x50, c.channel, {0});
            // Three data bytes: the reading in mV at positions 6 and 7 and the reverse flag at 8.
            ASSERT_EQ(at(r, 2), 8);
            v.push_back(u16(r, 6));
        }
        int rising = 0, top = 0;
        for (std::size_t k = 1; k < v.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "reading " << k);
            EXPECT_LE(v[k], c.fullScale);
            top = std::max(top, v[k]);
            // The absolute difference counts falling stretches as well as rising ones. A step that
            // crosses a fold comes out smaller and is not counted.
            if (std::abs(v[k] - v[k - 1]) == 36)
                ++rising;
        }
        // With 199 differences and about four folds nearly all steps are whole; 150 leaves room.
        EXPECT_GT(rising, 150) << int(c.channel);
        // Readings lie 36 mV apart along the folded line, so at least one must come within a step
        // of the full scale.
        EXPECT_GT(top, c.fullScale - 36) << int(c.channel);
        // The same frequency again reads the same.
        if (c.channel == 1)
            exchange(unit, 0x09, 1, word(19200));
        else
            exchange(unit, 0x01, 1, word(19200));
        // After the sweep the first frequency must read as it did at the start: the reading
        // depends on the frequency, not on what was measured in between.
        EXPECT_EQ(u16(exchange(unit, 0x50, c.channel, {0}), 6), v[0]);
    }
}

// Separates the three parts of the magnitude reading: the general return loss, a reflection at one
// frequency, and the correction taken from the table.
TEST(RfUnitSim, MagnitudeDetectorWithReflectionsAndTheTableCorrection)
{
    // Channel 4: 30 (RL(f) + 27 + c(f)) mV at carrier 1's frequency.
    RfUnitSim unit;
    // Starts from the unit's own line and changes two members, so the others keep their values.
    // The table below is handled the same way.
    RfUnitSim::Line line = unit.line();
    line.returnLossDb = -12.0;
    line.reflections = {{1925.0, -6.0}};
    unit.setLine(line);
    RfUnitSim::CorrectionTable t = unit.correctionTable();
    // Zeros in the whole table, so that the single entry set next is the only correction that can
    // show.
    t.correctionDb.assign(601, 0.0);
    t.correctionDb[100] = 0.5;  // 1930.0 MHz
    unit.setCorrectionTable(t);
    // With -12 dB the reading is 30 x (-12 + 27) = 450. The reflection of -6 dB gives 30 x 21 =
    // 630 at 1925.0 MHz and is gone at 1925.1. The entry of 0.5 gives 30 x 15.5 = 465 at 1930.0.
    // At 2500.0 neither applies and the reading is 450 again.
    const struct {
        int tenths;
        int mv;
    } cases[] = {{19200, 450}, {19250, 630}, {19251, 450}, {19300, 465}, {25000, 450}};
    for (const auto& c : cases) {
        exchange(unit, 0x01, 1, word(c.tenths));
        EXPECT_EQ(u16(exchange(unit, 0x50, 4, {0}), 6), c.mv) << c.tenths;
    }
    unit.setReverse(true);
    EXPECT_EQ(at(exchange(unit, 0x50, 4, {0}), 8), 1);
}

// Two ways to script the detector: a reverse flag that starts at a chosen reply, and readings
// queued to replace the computed ones.
TEST(RfUnitSim, ReverseFromTheNthDetectorReplyAndQueuedReadings)
{
    RfUnitSim unit;
    unit.setReverseAtDetectorReply(3);
    std::vector<int> flags;
    for (int k = 0; k < 4; ++k)
        flags.push_back(at(exchange(unit, 0x50, 1, {0}), 8));
    // The third reply is the first with the flag, and it stays set from then on.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(at(exchange(unit, 0x09, 1, word(20500)), 11), 0);  // the measure reply does not
    // 0 switches the scripted flag off again.
    unit.setReverseAtDetectorReply(0);
    EXPECT_EQ(at(exchange(unit, 0x50, 1, {0}), 8), 0);

    // Queued readings go out in order, one per detector command, whichever channel asks: channel 3
    // takes 1234 and channel 1 the 0. A 0 is a reading like others, not the end of the queue.
    unit.queueDetectorReadings({1234, 0});
    EXPECT_EQ(u16(exchange(unit, 0x50, 3, {0}), 6), 1234);
    EXPECT_EQ(u16(exchange(unit, 0x50, 1, {0}), 6), 0);
}

// Index 0 of command 0xC5 returns the table's header, a higher index one block of values. The two
// write negative numbers differently, which is why single bytes are checked.
TEST(RfUnitSim, CorrectionTableHeaderAndBlocks)
{
    RfUnitSim unit;
    RfUnitSim::CorrectionTable t;
    t.startMhz = 1920.0;
    t.stepTenths = 1;
    // 33 points fill one block exactly, so the point with index 32 is the last value of block 1
    // and the first of block 2.
    t.correctionDb.assign(33, 0.0);
    t.correctionDb[0] = -0.12;
    t.correctionDb[32] = 0.25;
    t.id = {20, 26, 3, 7};
    t.dtpGain = -1.23;
    t.vswrOffset = 2.5;
    unit.setCorrectionTable(t);
    const Bytes h = exchange(unit, 0xC5, 0, {0});
    ASSERT_EQ(FrameCodec::parse(h), FrameCodec::Parse::Ok);
    EXPECT_EQ(at(h, 2), 29);
    EXPECT_EQ(at(h, 6), 1);
    EXPECT_EQ(u16(h, 7), 19200);
    EXPECT_EQ(u16(h, 9), 33);
    EXPECT_EQ(Bytes(h.begin() + 10, h.begin() + 14), (Bytes{20, 26, 3, 7}));
    // The header has a sign byte before the size in hundredths: -1.23 is sent as 1, 0x00, 0x7B,
    // the last two being 123. The offset at 27 to 29 has the same form, 0 and 250 for 2.5.
    EXPECT_EQ(at(h, 15), 1);
    EXPECT_EQ(at(h, 16), 0x00);
    EXPECT_EQ(at(h, 17), 0x7B);
    EXPECT_EQ(at(h, 27), 0);
    EXPECT_EQ(u16(h, 28), 250);

    const Bytes b1 = exchange(unit, 0xC5, 1, {0});
    // 71 less 5 leaves 66 data bytes, 33 words at positions 6 to 71; the value with index 32 is
    // therefore at 6 + 2 x 32 = 70.
    EXPECT_EQ(at(b1, 2), 71);
    // Unlike the header, a block holds signed words in hundredths: -0.12 is -12, or 0xFFF4.
    EXPECT_EQ(at(b1, 6), 0xFF);
    EXPECT_EQ(at(b1, 7), 0xF4);
    EXPECT_EQ(s16(b1, 70), 25);  // value 32, the 33rd of the block
    const Bytes b2 = exchange(unit, 0xC5, 2, {0});
    EXPECT_EQ(s16(b2, 6), 25);   // the next block starts on the same point

    // A unit without a table answers with status 3, the same as for an unknown command.
    t.present = false;
    unit.setCorrectionTable(t);
    EXPECT_EQ(at(exchange(unit, 0xC5, 0, {0}), 3), 3);
}

// Status 3 stands for a command the unit does not know, 4 for data that do not fit the command or
// its index, 5 for a wrong mode or checksum.
TEST(RfUnitSim, BadCommandsGetTheirStatus)
{
    RfUnitSim unit;
    EXPECT_EQ(at(exchange(unit, 0x42, 0, {0}), 3), 3);        // unknown command
    EXPECT_EQ(at(exchange(unit, 0x01, 1, {0}), 3), 4);        // one data byte short
    EXPECT_EQ(at(exchange(unit, 0x09, 2, word(9100)), 3), 4); // index says two frequencies
    // Built here with mode 0, because exchange() would put in the mode that belongs to 0x0B.
    Bytes wrongMode = FrameCodec::build(0, 0x0B, 0, Bytes{0});
    EXPECT_EQ(at(unit.receive(wrongMode.data(), wrongMode.size(), 0)[0].bytes, 3), 5);
    Bytes badSum = FrameCodec::build(0, 0x07, 0, Bytes{0});
    // The frame has eight bytes, and offset 6 is the checksum just before the final 0x80; flipping
    // one bit spoils it and leaves the rest valid.
    badSum[6] ^= 1;
    EXPECT_EQ(at(unit.receive(badSum.data(), badSum.size(), 0)[0].bytes, 3), 5);
    // With the optional commands off, 0x70 and 0x71 are treated as unknown.
    unit.setOptionalCommands(false);
    EXPECT_EQ(at(exchange(unit, 0x71, 0, {0}), 3), 3);
    EXPECT_EQ(at(exchange(unit, 0x70, 0, word(0)), 3), 3);
}

TEST(RfUnitSim, FramesSplitAcrossReadsAndNoiseBetweenThem)
{
    RfUnitSim unit;
    // Two bytes that cannot start a frame, since a frame starts with 0xAA; the unit has to skip
    // them.
    Bytes stream{0x00, 0x13};
    for (uint8_t c : {0x07, 0x0C}) {
        const Bytes f = FrameCodec::build(0, c, 0, Bytes{0});
        stream.insert(stream.end(), f.begin(), f.end());
    }
    std::size_t replies = 0;
    // One byte per call: the unit must keep the unfinished frame between calls and reply once,
    // when the last byte arrives.
    for (uint8_t b : stream)
        replies += unit.receive(&b, 1, 0).size();
    EXPECT_EQ(replies, 2u);
    EXPECT_EQ(unit.countOf(0x07), 1);
    EXPECT_EQ(unit.countOf(0x0C), 1);
    ASSERT_EQ(unit.log().size(), 2u);
    // The log holds the frame from its header on, without the skipped bytes in front.
    EXPECT_EQ(unit.log()[1].bytes, (Bytes{0xAA, 0x06, 0x00, 0x0C, 0x00, 0x00, 0x0C, 0x80}));
    EXPECT_TRUE(unit.log()[1].wellFormed);
}

// The log keeps the latest frames up to its capacity; the counts go on counting every frame.
TEST(RfUnitSim, LogKeepsTheLatestFramesUpToItsCapacity)
{
    RfUnitSim unit;
    unit.setLogCapacity(2);
    // The loop number is sent as the frame's index, at offset 4, which tells afterwards which
    // frames were kept: 3 and 4, the older first.
    for (uint8_t index = 0; index < 5; ++index)
        exchange(unit, 0x0C, index, {0});
    EXPECT_EQ(unit.countOf(0x0C), 5);
    const std::vector<RfUnitSim::Received> log = unit.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].bytes[4], 3);
    EXPECT_EQ(log[1].bytes[4], 4);
}

// A fault text reads kind, count and command in hex. For each kind the test sends the command
// twice under the fault and once more after it has run out.
TEST(RfUnitSim, FaultsShapeTheReplies)
{
    struct Case {
        const char* text;
        // Receives the reply, or a null pointer when the unit stayed silent.
        std::function<void(const RfUnitSim::Reply*)> check;
    };
    // The undisturbed reply to 0x07: no data, so length 5 and seven bytes in all.
    const Bytes good{0xAA, 0x05, 0x00, 0x07, 0x00, 0x07, 0x80};
    const Case cases[] = {
        {"silence", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r, nullptr); }},
        {"bad-header", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r->bytes[0], 0x55); }},
        {"bad-terminator", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r->bytes.back(), 0x00); }},
        {"bad-checksum", [](const RfUnitSim::Reply* r) { EXPECT_EQ(FrameCodec::parse(r->bytes), FrameCodec::Parse::BadChecksum); }},
        {"status3", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r->bytes[2], 3); }},
        {"status4", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r->bytes[2], 4); }},
        {"status5", [](const RfUnitSim::Reply* r) { EXPECT_EQ(r->bytes[2], 5); }},
        {"long-len", [](const RfUnitSim::Reply* r) { EXPECT_GT(r->bytes[1], 253); }},
        {"truncated", [&good](const RfUnitSim::Reply* r) { EXPECT_LT(r->bytes.size(), good.size()); }},
        {"delay=3000", [&good](const RfUnitSim::Reply* r) {
             EXPECT_EQ(r->delayMs, 3000);
             EXPECT_EQ(r->bytes, good);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RfUnitSim unit;
        // Count 2 and command 07 complete the text, for instance delay=3000:2:07, where 3000 is
        // the value of the kind.
        const auto fault = SimFault::parse(std::string(c.text) + ":2:07");
        ASSERT_TRUE(fault);
        unit.injectFault(*fault);
        const Bytes f = FrameCodec::build(0, 0x0C, 0, Bytes{0});
        // A different command passes unharmed and must not use up one of the two counts.
        EXPECT_EQ(unit.receive(f.data(), f.size(), 0).size(), 1u);  // other commands untouched
        for (int i = 0; i < 2; ++i) {
            const Bytes g = FrameCodec::build(0, 0x07, 0, Bytes{0});
            const auto rs = unit.receive(g.data(), g.size(), 0);
            c.check(rs.empty() ? nullptr : &rs[0]);
        }
        // The third 0x07 finds the fault used up and gets the normal reply.
        const Bytes g = FrameCodec::build(0, 0x07, 0, Bytes{0});
        const auto rs = unit.receive(g.data(), g.size(), 0);
        ASSERT_EQ(rs.size(), 1u);
        EXPECT_EQ(rs[0].bytes, (Bytes{0xAA, 0x05, 0x00, 0x07, 0x00, 0x07, 0x80}));
    }
}

TEST(RfUnitSim, FaultTextsAndSettingsByName)
{
    // Refused in turn: an unknown kind, a count of 0, a command that is not hex, a value for a
    // kind that takes none, and too many fields.
    EXPECT_FALSE(SimFault::parse("nonsense"));
    EXPECT_FALSE(SimFault::parse("silence:0"));
    EXPECT_FALSE(SimFault::parse("silence:1:GG"));
    EXPECT_FALSE(SimFault::parse("silence=5"));
    EXPECT_FALSE(SimFault::parse("a:1:2:3"));
    const auto f = SimFault::parse("bad-checksum:-1:0B");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, SimFault::Kind::BadChecksum);
    EXPECT_EQ(f->count, -1);
    EXPECT_EQ(f->command, 0x0B);

    RfUnitSim unit;
    std::string error;
    EXPECT_TRUE(simoptions::apply(unit, "band", "44", &error));
    EXPECT_TRUE(simoptions::apply(unit, "version", "1.0.2.90", &error));
    EXPECT_TRUE(simoptions::apply(unit, "pim-dbm", "-97.5", &error));
    EXPECT_TRUE(simoptions::apply(unit, "fault-distance", "12.5", &error));
    EXPECT_TRUE(simoptions::apply(unit, "table-start", "3400", &error));
    // The list sets three values, while table-points sets 601 as a separate number; the two need
    // not agree, and both are read back below.
    EXPECT_TRUE(simoptions::apply(unit, "table-values", "-0.12,0.25,0", &error));
    EXPECT_TRUE(simoptions::apply(unit, "table-points", "601", &error));
    EXPECT_TRUE(simoptions::apply(unit, "table-id", "20.26.1.15", &error));
    EXPECT_TRUE(simoptions::apply(unit, "dtp-gain", "-1.23", &error));
    EXPECT_TRUE(simoptions::apply(unit, "reflection", "1930.5:-8", &error));
    EXPECT_TRUE(simoptions::apply(unit, "reverse-at", "5", &error));
    // The refused settings stand before the table and the line are read back, so the checks also
    // show that a bad text leaves the earlier values and adds no second reflection.
    EXPECT_FALSE(simoptions::apply(unit, "table-values", "1,x", &error));
    EXPECT_FALSE(simoptions::apply(unit, "reflection", "1930", &error));
    EXPECT_FALSE(simoptions::apply(unit, "table-step", "300", &error));
    const RfUnitSim::CorrectionTable t = unit.correctionTable();
    EXPECT_DOUBLE_EQ(t.startMhz, 3400.0);
    EXPECT_EQ(t.correctionDb, (std::vector<double>{-0.12, 0.25, 0.0}));
    EXPECT_EQ(t.points, 601);
    EXPECT_EQ(t.id, (std::array<uint8_t, 4>{20, 26, 1, 15}));
    EXPECT_DOUBLE_EQ(t.dtpGain, -1.23);
    ASSERT_EQ(unit.line().reflections.size(), 1u);
    EXPECT_DOUBLE_EQ(unit.line().reflections[0].rlDb, -8.0);
    EXPECT_EQ(unit.identity().band, 44);
    EXPECT_EQ(unit.identity().version, (std::array<uint8_t, 4>{1, 0, 2, 90}));
    EXPECT_DOUBLE_EQ(unit.pim().levelDbm, -97.5);
    EXPECT_DOUBLE_EQ(unit.line().faultDistanceM, 12.5);
    // The band goes out as one byte, so 300 has no valid form.
    EXPECT_FALSE(simoptions::apply(unit, "band", "300", &error));
    EXPECT_FALSE(simoptions::apply(unit, "colour", "red", &error));
    EXPECT_EQ(error, "unknown setting: colour");
}
