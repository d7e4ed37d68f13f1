// The shared command senders and the status report, against the simulated RF unit.
#include "LinkFixture.h"

#include "common/AwaitedRun.h"
#include "common/StandInAging.h"
#include "core/state/RunOwner.h"
#include "platform/Clock.h"

#include <map>
#include <optional>

using Bytes = std::vector<uint8_t>;

// Adds nothing to the fixture. The tests drive the senders through its link, port and unit, and
// the suite keeps its own name.
class RfCommands : public LinkFixture {};

// Each case gives the whole frame: AA, a length that is the frame's size less two, 00, the
// command, data, a checksum and 80. The checksum is the low byte of the sum from the third byte up
// to itself, leaving out the length: 03+01+01+B3 = B8 in the first frame.
TEST_F(RfCommands, SendersWriteTheirFramesByteForByte)
{
    struct Case {
        const char* name;
        // Sets up the case's globals and hooks, then returns the task. It is called after the
        // loop's resets, so what it sets is still in place when the frames are built.
        std::function<coro::Task<>()> send;
        std::vector<Bytes> frames;
    };
    const Case cases[] = {
        {"carrier levels 43.0 / 43.5 dBm, offset 0.5 dB",
         [] {
             // Levels go out in tenths with the offset added, high byte first: 43.0 + 0.5 gives
             // 435 = 0x01B3, and 43.5 + 0.5 gives 440 = 0x01B8.
             G.Tx_Level_Set = {43.0f, 43.5f};
             hooks().levelOffset = [] { return 0.5; };
             return sent::carrierLevels();
         },
         {{0xAA, 0x07, 0x00, 0x03, 0x01, 0x01, 0xB3, 0xB8, 0x80},
          {0xAA, 0x07, 0x00, 0x03, 0x02, 0x01, 0xB8, 0xBE, 0x80}}},
        {"negative carrier level",
         [] {
             // A negative level is sent in two's complement: -1.0 becomes -10 = 0xFFF6. The sum
             // 03+01+FF+F6 = 0x1F9 keeps just F9 as its checksum.
             G.Tx_Level_Set = {-1.0f, 16.0f};
             return sent::carrierLevels();
         },
         {{0xAA, 0x07, 0x00, 0x03, 0x01, 0xFF, 0xF6, 0xF9, 0x80},
          {0xAA, 0x07, 0x00, 0x03, 0x02, 0x00, 0xA0, 0xA5, 0x80}}},
        {"reference -153 dB at 43 dBm: -1101",
         [] {
             // -1101 is 0xFBB3 in two's complement, and 70+00+FB+B3 = 0x21E leaves the checksum
             // 1E.
             G.Tx_Level_Set = {43.0f, 43.0f};
             return testsupport::valueIgnored(sent::refLevel(-153.0f));
         },
         {{0xAA, 0x07, 0x00, 0x70, 0x00, 0xFB, 0xB3, 0x1E, 0x80}}},
        {"sound level 5 on", [] { return testsupport::valueIgnored(sent::soundLevel(5, 1)); },
         {{0xAA, 0x06, 0x00, 0x71, 0x01, 0x32, 0xA4, 0x80}}},
        {"sound off", [] { return testsupport::valueIgnored(sent::soundLevel(5, 0)); },
         {{0xAA, 0x06, 0x00, 0x71, 0x00, 0x32, 0xA3, 0x80}}},
        {"ALC on",
         [] {
             // The hook lasts for this case alone. The next one runs after resetHooks and expects
             // the data byte 0 with no hook set.
             hooks().alcButtonOn = [] { return true; };
             return sent::alc();
         },
         {{0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x80}}},
        {"ALC off", [] { return sent::alc(); }, {{0xAA, 0x06, 0x00, 0x0C, 0x00, 0x00, 0x0C, 0x80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G = {};
        G.Flush_Rx = 1;
        // Both flags are raised again for each case, so a sender always starts with its change
        // pending.
        G.Level_Dirty = 1;
        G.Alc_Dirty = 1;
        unit.clearLog();
        // Without this the 0.5 dB offset of the first case would carry over into the levels of the
        // later ones.
        resetHooks();
        ASSERT_TRUE(testsupport::runThrough(c.send()));
        EXPECT_EQ(received(), c.frames);
        EXPECT_EQ(G.Cmd_Optional, 0);
        EXPECT_EQ(G.Comm_Fail, 0);
    }
    // Speaks for the last case only, an ALC sender, because every pass of the loop raises the flag
    // again.
    EXPECT_EQ(G.Alc_Dirty, 0);
    EXPECT_TRUE(messages().isEmpty());
}

// Each sender clears its own flag and no other: the ALC flag must outlive the carrier levels, or a
// pending ALC change would be lost.
TEST_F(RfCommands, DirtyFlagsClearedBySenders)
{
    G.Level_Dirty = 1;
    G.Alc_Dirty = 1;
    ASSERT_TRUE(testsupport::runThrough(sent::carrierLevels()));
    EXPECT_EQ(G.Level_Dirty, 0);
    EXPECT_EQ(G.Alc_Dirty, 1);
    ASSERT_TRUE(testsupport::runThrough(sent::alc()));
    EXPECT_EQ(G.Alc_Dirty, 0);
    EXPECT_EQ(unit.state().levelDbm[1], 0.0);
}

namespace {

// A status report reply with the given bytes at frame positions.
std::array<uint8_t, 256> report(std::map<int, uint8_t> at)
{
    // Positions that are not named stay zero, so a test lists just the bytes it depends on.
    std::array<uint8_t, 256> rx{};
    for (auto [pos, v] : at)
        rx[static_cast<std::size_t>(pos)] = v;
    return rx;
}

} // namespace

TEST_F(RfCommands, StatusReportDecoding)
{
    using rfcommands::decodeStatusReport;
    // HPA1 on (high nibble 0), HPA2 off; 43.50 dBm and 7.99 dBm; 100.0 and 100.1 degrees.
    const auto rx = report({{6, 0x10}, {7, 0xFE}, {8, 0x03}, {9, 0x1F}, {10, 0x01},
                            {11, 0x03}, {12, 0xE8}, {13, 0x03}, {14, 0xE9},
                            {15, 0}, {16, 1}, {17, 0}, {18, 2}, {21, 1}, {22, 0}, {23, 5},
                            {24, 1}, {25, 0}, {27, 1}, {34, 0}});
    // Levels are hundredths and temperatures tenths, high byte first: 0x10FE = 4350 shows 43.5,
    // 0x031F = 799 is below the lower limit, 0x03E8 = 1000 shows 100.0 and 0x03E9 = 1001 is over.
    auto e = decodeStatusReport(rx, true, false);
    EXPECT_EQ(*e[0], "43.5");
    EXPECT_EQ(*e[1], "over");
    EXPECT_EQ(*e[2], "ON");
    EXPECT_EQ(*e[3], "OFF");
    EXPECT_EQ(*e[4], "100.0");
    EXPECT_EQ(*e[5], "over");
    EXPECT_EQ(*e[6], "PASS");
    EXPECT_EQ(*e[7], "FAIL");
    EXPECT_EQ(*e[8], "PASS");
    EXPECT_EQ(*e[9], "FAIL");
    EXPECT_EQ(*e[12], "LOCK");
    EXPECT_EQ(*e[13], "UNLOCK");
    EXPECT_EQ(*e[14], "LOCK");
    // An empty element means the report has nothing for that label. The self-test calls its result
    // hook for neither 10 nor 11.
    EXPECT_FALSE(e[10]);
    EXPECT_FALSE(e[11]);
    EXPECT_EQ(*e[15], "FAIL");  // byte 24
    EXPECT_EQ(*e[16], "PASS");  // byte 25
    EXPECT_EQ(*e[17], "PASS");  // byte 34
    EXPECT_EQ(*e[24], "FAIL");  // byte 27

    // RF and aging off: outputs show OFF whatever the reply says.
    e = decodeStatusReport(rx, false, false);
    EXPECT_EQ(*e[0], "OFF");
    EXPECT_EQ(*e[1], "OFF");

    // Second receive band with one transmit band: byte 24 is the second LO lock.
    e = decodeStatusReport(rx, true, true);
    // Byte 24 is 1, which reads as LOCK here but was FAIL at element 15 above. Element 15 now
    // passes, so it no longer comes from that byte.
    EXPECT_EQ(*e[10], "LOCK");
    EXPECT_EQ(*e[15], "PASS");
    EXPECT_EQ(*e[16], "PASS");

    // Limits of rule A: 8.00 and 50.00 dBm show, 50.01 is over.
    struct Out {
        uint8_t hi, lo;
        const char* text;
    };
    // The last two pairs are 4341 and 4342 hundredths; both show 43.4, as the second decimal is
    // dropped.
    for (const Out o : {Out{0x03, 0x20, "8.0"}, Out{0x13, 0x88, "50.0"}, Out{0x13, 0x89, "over"},
                        Out{0xFF, 0xFF, "over"}, Out{0x10, 0xF5, "43.4"}, Out{0x10, 0xF6, "43.4"}}) {
        const auto r = report({{6, o.hi}, {7, o.lo}});
        EXPECT_EQ(*decodeStatusReport(r, true, false)[0], o.text) << int(o.hi) << " " << int(o.lo);
    }
}

// Two identical requests go out, but each label is set once, in element order, from the second
// reply.
TEST_F(RfCommands, SelfTestShowsTheSecondReport)
{
    std::vector<int> order;
    std::map<int, QString> labels;
    hooks().selfTestResult = [&](int el, const QString& t) {
        order.push_back(el);
        labels[el] = t;
    };
    int enabled = 0;
    hooks().selfTestTimedOut = [&] { ++enabled; };
    unit.setHpaTemperature(1, 45.5);
    unit.setHpaTemperature(2, 70.0);
    // The self-test sends nothing until this flag reports a completed exchange; with 0 it waits
    // and gives up, as the next test shows.
    G.Reply_Ok = 1;
    ASSERT_TRUE(testsupport::runThrough(selfTest()));
    const Bytes request{0xAA, 0x06, 0x01, 0x0B, 0x00, 0x00, 0x0C, 0x80};
    EXPECT_EQ(received(), (std::vector<Bytes>{request, request}));
    // Rx_Buf counts from 1, so position 2 is the length byte. The data begin at position 6, and 34
    // of them end at 39, before the checksum and the end byte.
    EXPECT_EQ(G.Rx_Buf[2], 39);  // 34 data bytes
    const std::vector<int> want{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24};
    EXPECT_EQ(order, want);
    EXPECT_EQ(labels[0], "OFF");
    EXPECT_EQ(labels[2], "OFF");
    EXPECT_EQ(labels[4], "45.5");
    EXPECT_EQ(labels[5], "70.0");
    EXPECT_EQ(labels[8], "PASS");
    EXPECT_EQ(labels[9], "FAIL");
    EXPECT_EQ(labels[12], "LOCK");
    EXPECT_EQ(enabled, 0);

    // With an aging run on, the outputs are read from the report.
    unit.clearLog();
    // The commands switch the simulated unit on, and startAging sets the program's side. Both are
    // needed: with no run on, the labels would read OFF whatever the unit reports.
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x02, 1);
    G.Tx_Data[6] = 0;
    Send_Command(6, 0, 0x05, 1);
    G.Tx_Data[6] = 0x01;
    G.Tx_Data[7] = 0xAE;  // 43.0 dBm
    Send_Command(7, 0, 0x03, 1);
    testsupport::startAging();
    ASSERT_TRUE(testsupport::runThrough(selfTest()));
    // The label has one decimal, so the tolerance accepts a reading one tenth off, such as 42.9.
    EXPECT_NEAR(labels[0].toDouble(), 43.0, 0.11);
    EXPECT_EQ(labels[2], "ON");
}

TEST_F(RfCommands, SelfTestGivesUpWithoutACompletedExchange)
{
    std::vector<int> labels;
    hooks().selfTestResult = [&](int el, const QString&) { labels.push_back(el); };
    int enabled = 0;
    hooks().selfTestTimedOut = [&] { ++enabled; };

    G.Reply_Ok = 0;
    const qint64 t0 = clk::elapsedMs();
    ASSERT_TRUE(testsupport::runThrough(selfTest()));
    // This is virtual time, so the wait of over a second costs the test no real one.
    EXPECT_GT(clk::elapsedMs() - t0, 1000);
    EXPECT_EQ(port.writes(), 0);
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(labels.empty());

    // The second request fails: labels stay, the button stays as it is.
    G.Reply_Ok = 1;
    // 0x0B is the command byte of the status request, as in the frames of the test above.
    unit.injectFault(SimFault{SimFault::Kind::BadChecksum, 4, 0x0B, 0});
    unit.injectFault(SimFault{SimFault::Kind::BadChecksum, 4, 0x0B, 0});
    ASSERT_TRUE(testsupport::runThrough(selfTest()));
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_TRUE(labels.empty());
    // Still 1 from the first part: the time-out hook is for a wait that ran out, not for a failed
    // exchange.
    EXPECT_EQ(enabled, 1);
}

// The one wait for a reply, on the virtual clock (steps of 10 ms), read from the exchange's own
// verdict: the plain wait takes a reply at once; a run's step (passFirst) passes events first; no
// reply waits out the limit, and the link's shared flag set on the way by another exchange (a
// client's line, a screen's poll served in the wait) does not end it; goOn ends the wait at once.
TEST_F(RfCommands, RepliedKeepsEachWaitsTimingAndReadsItsOwnVerdict)
{
    struct Case {
        const char* name;
        bool passFirst;
        bool answered;
        qint64 othersReplyAtMs;  // when another exchange's reply sets Reply_Ok; -1: never
        bool stopAfterFirstPass;
        bool replied;
        qint64 endsAtMs;
    };
    // The limit is passed at the 101st step of 10 ms, hence 1010. The other exchange's 505 falls
    // between two steps, well before the limit.
    const Case cases[] = {
        {"plain: a reply counts at once", false, true, -1, false, true, 0},
        {"plain: none waits out the limit", false, false, -1, false, false, 1010},
        {"plain: another exchange's reply on the way does not count", false, false, 505, false, false, 1010},
        {"step: a reply still waits one pass", true, true, -1, false, true, 0},
        {"step: none waits out the limit", true, false, -1, false, false, 1010},
        {"step: another exchange's reply on the way does not count", true, false, 505, false, false, 1010},
        {"step: goOn false ends after the first pass", true, true, -1, true, false, 0},
        {"step: goOn false ends a wait without reply", true, false, -1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared flag starts at 0 even in the answered cases, so a true result can come only
        // from the exchange's own verdict.
        G.Reply_Ok = 0;
        PTimer other;
        // Fires once, then switches itself off. It captures itself by reference, which holds
        // because timer and handler end together with the pass of the loop.
        other.onTimer = [&other] {
            G.Reply_Ok = 1;
            other.setEnabled(false);
        };
        if (c.othersReplyAtMs > 0) {
            other.setInterval(static_cast<int>(c.othersReplyAtMs));
            other.setEnabled(true);
        }
        int passes = 0;
        ReplyWait how;
        how.answered = c.answered;
        how.passFirst = c.passFirst;
        // The count goes up on every call and is therefore above zero, so the answer depends on
        // stopAfterFirstPass alone.
        how.goOn = [&] { return ++passes > 0 && !c.stopAfterFirstPass; };
        const qint64 t0 = clk::elapsedMs();
        std::optional<bool> replied;
        // The wait's settings are passed as parameters, which the coroutine keeps in its own
        // frame; captures would be gone with the temporary lambda. The :: is needed because the
        // local variable replied hides the function.
        coro::Started wait(
            [](ReplyWait w, std::optional<bool>& out) -> coro::Task<> { out = co_await ::replied(std::move(w)); }(
                how, replied),
            [] {});
        wait.start();
        // The optional stays empty until the wait has ended. A wait that ends inside start() skips
        // the loop, and its elapsed time is 0.
        while (!replied)
            clk::waitForNext(10);
        EXPECT_EQ(*replied, c.replied);
        EXPECT_EQ(clk::elapsedMs() - t0, c.endsAtMs);
        // A plain wait looks before it passes events: 0 passes when answered, 1010 / 10 = 101 when
        // not. A step has made at least one pass even when it ends at 0 ms.
        if (c.passFirst)
            EXPECT_GE(passes, 1) << "a step's wait passes events before it looks";
        else
            EXPECT_EQ(passes, static_cast<int>(c.endsAtMs / 10)) << "one pass per step";
    }
}
