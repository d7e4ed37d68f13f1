// The measure command of a receive band and the decoding of its reply and of the HPA
// temperatures, against reply bytes written out by hand.
#include "engine/MeasureReply.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// A reply as it stands in Rx_Buf: positions 1.. from the given bytes.
std::array<uint8_t, 256> rxOf(std::initializer_list<int> bytes)
{
    // The array starts zeroed, so a test lists just the bytes it cares about: position 0 and
    // whatever lies past the list read as 0.
    std::array<uint8_t, 256> rx{};
    std::size_t pos = 1;
    for (int b : bytes)
        rx[pos++] = static_cast<uint8_t>(b);
    return rx;
}

// Builds an IM result array in the layout the command builder reads: count in element 0, first
// order in element 1, each frequency at its own order number. With first = 3, six frequencies land
// in elements 3, 5, 7, 9, 11 and 13. The count is stored as given and not checked against the
// list, and an order above 30 would write outside the array.
std::array<float, 31> imPlan(short count, short first, std::initializer_list<float> freqs)
{
    std::array<float, 31> im{};
    im[0] = count;
    im[1] = first;
    int order = first;
    for (float f : freqs) {
        im[static_cast<std::size_t>(order)] = f;
        order += 2;
    }
    return im;
}

} // namespace

TEST(MeasureReply, DecodeTable)
{
    struct Case {
        const char* name;
        int c1hi, c1lo, c2hi, c2lo, imHi, imLo;
        float offset;
        float carrier1, carrier2, dbm, dbc;
    };
    // Carriers are unsigned hundredths: 0x1194 = 4500 gives 45.0, and 0xFFFF gives 655.35. The IM
    // word is signed and shifted by one before the division by ten: 0xFFFF is -1, giving 0.0, and
    // 0x8000 is -32768, giving -3276.7. The offset is added to dBc: -110.0 - 44.0 + 2.5 = -151.5.
    const Case cases[] = {
        // 4500 and 4300 with 0xFBB3 (-1101): -110.0 dBm, mean 44.0, -154.0 dBc.
        {"reference", 0x11, 0x94, 0x10, 0xCC, 0xFB, 0xB3, 0.0f, 45.0f, 43.0f, -110.0f, -154.0f},
        {"offset 2.5 dB", 0x11, 0x94, 0x10, 0xCC, 0xFB, 0xB3, 2.5f, 45.0f, 43.0f, -110.0f, -151.5f},
        {"IM FFFF", 0x11, 0x94, 0x10, 0xCC, 0xFF, 0xFF, 0.0f, 45.0f, 43.0f, 0.0f, -44.0f},
        {"IM 8000", 0x11, 0x94, 0x10, 0xCC, 0x80, 0x00, 0.0f, 45.0f, 43.0f, -3276.7f, -3320.7f},
        {"carrier FFFF", 0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0xB3, 0.0f, 655.35f, 655.35f, -110.0f,
         -765.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LEN 14: status 0, command 09, index 1, n, carriers, reverse 0, one IM word, ALC 0.
        const auto rx = rxOf({0xAA, 14, 0, 0x09, 1, 1, c.c1hi, c.c1lo, c.c2hi, c.c2lo, 0, c.imHi,
                              c.imLo, 0, 0, 0x80});
        const auto r = engine::decodeMeasureReply(rx, 0x09, 1);
        ASSERT_TRUE(r.has_value());
        EXPECT_FLOAT_EQ(r->carrier1, c.carrier1);
        EXPECT_FLOAT_EQ(r->carrier2, c.carrier2);
        EXPECT_FLOAT_EQ(r->imDbm[0], c.dbm);
        const float mean = engine::meanCarrier(r->carrier1, r->carrier2);
        EXPECT_FLOAT_EQ(engine::imDbc(r->imDbm[0], mean, c.offset), c.dbc);
        EXPECT_FALSE(r->reverse);
        EXPECT_FALSE(r->alcError);
    }
}

// The IM words start at position 12 and take two bytes each, so the ALC status moves to 12 + 2n,
// while the reverse byte stays at position 11.
TEST(MeasureReply, ReverseAndAlcBytesFollowTheCount)
{
    // n = 0: the ALC status sits at position 12.
    auto rx = rxOf({0xAA, 12, 0, 0x09, 0, 0, 0x10, 0xCC, 0x10, 0xCC, 1, 1, 0, 0x80});
    auto r = engine::decodeMeasureReply(rx, 0x09, 0);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->reverse);
    EXPECT_TRUE(r->alcError);
    // n = 2: at position 16.
    rx = rxOf({0xAA, 16, 0, 0x11, 2, 2, 0x10, 0xCC, 0x10, 0xCC, 0, 0xFB, 0xB3, 0xFB, 0x4F, 1, 0, 0x80});
    r = engine::decodeMeasureReply(rx, 0x11, 2);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->reverse);
    // The second word, 0xFB4F, is -1201 and decodes to -120.0; reading it from positions 14 and 15
    // shows that the words are taken in sequence.
    EXPECT_FLOAT_EQ(r->imDbm[1], -120.0f);
    EXPECT_TRUE(r->alcError);
}

TEST(MeasureReply, ShortOrForeignRepliesGiveNoValue)
{
    // LEN counts the bytes after itself, here 14 for one IM word; two words need 16. The same
    // bytes are first accepted with matching arguments, so each refusal below comes from the one
    // argument that changed.
    const auto good = rxOf({0xAA, 14, 0, 0x09, 1, 1, 0x11, 0x94, 0x10, 0xCC, 0, 0xFB, 0xB3, 0, 0, 0x80});
    EXPECT_TRUE(engine::decodeMeasureReply(good, 0x09, 1).has_value());
    EXPECT_FALSE(engine::decodeMeasureReply(good, 0x11, 1).has_value()) << "another command";
    EXPECT_FALSE(engine::decodeMeasureReply(good, 0x09, 2).has_value()) << "too short for 2 words";
    const auto ack = rxOf({0xAA, 5, 0, 0x09, 1, 0x0A, 0x80});
    EXPECT_FALSE(engine::decodeMeasureReply(ack, 0x09, 1).has_value()) << "no data";
}

TEST(MeasureReply, CommandByCount)
{
    struct Case {
        const char* name;
        int band;
        short dualTx;
        short count;
        int len, command, index;
        std::vector<int> words;
    };
    const auto im = imPlan(6, 3, {2050.0f, 1990.0f, 1930.25f, 1870.0f, 1810.0f, 1750.0f});
    // LEN is 5 + 2n, where n is the count after capping at four. Words are tenths of a MHz, and
    // 1930.25 gives 19302.5, which must become 19302, not 19303. Band 2 has command 0x11 with one
    // transmit band but shares 0x09 with band 1 when there are two.
    const Case cases[] = {
        {"band 1, none", 1, 0, 0, 5, 0x09, 0, {}},
        {"band 1, one", 1, 0, 1, 7, 0x09, 1, {20500}},
        {"band 1, four", 1, 0, 4, 13, 0x09, 4, {20500, 19900, 19302, 18700}},
        {"band 1, six: the first four", 1, 0, 6, 13, 0x09, 4, {20500, 19900, 19302, 18700}},
        {"band 2", 2, 0, 2, 9, 0x11, 2, {20500, 19900}},
        {"band 2, two transmit bands", 2, 1, 1, 7, 0x09, 1, {20500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = engine::measureCount(c.count);
        // The count is capped first because the command builder takes the number of words to send,
        // not the raw count from element 0.
        const auto cmd = engine::measureCommand(c.band, c.dualTx, im, 3, n);
        ASSERT_TRUE(cmd.ok());
        EXPECT_EQ(cmd.value.len, c.len);
        EXPECT_EQ(cmd.value.command, c.command);
        EXPECT_EQ(cmd.value.index, c.index);
        for (std::size_t k = 0; k < c.words.size(); ++k)
            EXPECT_EQ(cmd.value.words[k], c.words[k]) << k;
    }
    // A negative count is treated as no orders.
    EXPECT_EQ(engine::measureCount(-3), 0);
}

TEST(MeasureReply, OrdersBeyondTheArrayOrWordAreRunTimeErrors)
{
    // Two orders from 29 need elements 29 and 31, but the array ends at 30, so the second lookup
    // gives error 9.
    auto im = imPlan(1, 29, {});
    auto cmd = engine::measureCommand(1, 0, im, 29, 2);
    ASSERT_FALSE(cmd.ok());
    EXPECT_EQ(cmd.error->number, 9);
    // 7000 MHz in tenths is 70000, too large for a 16-bit word, hence error 6.
    im = imPlan(1, 3, {7000.0f});
    cmd = engine::measureCommand(1, 0, im, 3, 1);
    ASSERT_FALSE(cmd.ok());
    EXPECT_EQ(cmd.error->number, 6);
}

TEST(MeasureReply, LevelGate)
{
    // One carrier at 15.0 is enough to close the gate, whichever it is; the limit itself counts as
    // closed.
    EXPECT_TRUE(engine::levelGateClosed({15.0f, 43.0f}));
    EXPECT_TRUE(engine::levelGateClosed({43.0f, 15.0f}));
    EXPECT_FALSE(engine::levelGateClosed({15.1f, 15.1f}));
}

TEST(MeasureReply, HpaTemperatures)
{
    struct Case {
        int t1hi, t1lo, t2hi, t2lo;
        float t1, t2;
        bool hot;
        const char* text;
    };
    // Temperatures are tenths of a degree: 0x028A = 650 is 65.0 and not yet hot, 0x028B = 651 is
    // 65.1 and hot, for either HPA. 0x03E9 = 1001 reads as 0 instead of 100.1, so it does not
    // count as hot. The text drops a zero decimal.
    const Case cases[] = {
        {0x02, 0x8A, 0x01, 0xC5, 65.0f, 45.3f, false, "HPA1 Temp.: 65deg., HPA2 Temp.: 45.3deg."},
        {0x02, 0x8B, 0x01, 0xC5, 65.1f, 45.3f, true, "HPA1 Temp.: 65.1deg., HPA2 Temp.: 45.3deg."},
        {0x03, 0xE9, 0x01, 0xC2, 0.0f, 45.0f, false, "HPA1 Temp.: 0deg., HPA2 Temp.: 45deg."},
        {0x01, 0xC2, 0x02, 0x8B, 45.0f, 65.1f, true, "HPA1 Temp.: 45deg., HPA2 Temp.: 65.1deg."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temperatures stand at positions 11 to 14; the rest of the 39 announced bytes are the
        // zeros left by rxOf.
        auto rx = rxOf({0xAA, 39, 0, 0x0B, 0, 0, 0, 0, 0, 0, c.t1hi, c.t1lo, c.t2hi, c.t2lo});
        const auto t = engine::decodeHpaTemperatures(rx);
        ASSERT_TRUE(t.has_value());
        EXPECT_FLOAT_EQ(t->t1, c.t1);
        EXPECT_FLOAT_EQ(t->t2, c.t2);
        EXPECT_EQ(engine::hpaOverTemperature(*t), c.hot);
        EXPECT_EQ(engine::hpaTemperatureText(*t), c.text);
    }
    // The first reply has the right command but is too short to hold temperatures; the second
    // announces enough bytes but answers another command.
    EXPECT_FALSE(engine::decodeHpaTemperatures(rxOf({0xAA, 5, 0, 0x0B, 0, 0x10, 0x80})).has_value());
    EXPECT_FALSE(engine::decodeHpaTemperatures(rxOf({0xAA, 39, 0, 0x09, 0, 0})).has_value());
}
