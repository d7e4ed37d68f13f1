// The awaited exchange of a run's sequence against the simulated RF unit: it suspends while the
// reply is on its way (the start returns with no time passed) and otherwise does what
// Send_Command does (frames, resends, log, state, messages), its reply and verdict its own value;
// a plain Send_Command called while it waits finishes it first, and the sequence still gets its
// own reply; a sequence destroyed while it waits leaves the link usable; a sequence reads its own
// exchange's reply, whatever ended between its exchange and its reading.
#include "LinkFixture.h"

#include "core/band/BandPlan.h"
#include "platform/Task.h"

#include <optional>

using Bytes = std::vector<uint8_t>;

namespace {

const Bytes kAlcOnFrame = {0xAA, 0x06, 0x00, 0x0C, 0x00, 0x01, 0x0D, 0x80};
const Bytes kAlcReply = {0xAA, 0x05, 0x00, 0x0C, 0x00, 0x0C, 0x80};

// What an exchange left behind, its times aside.
struct Outcome {
    std::vector<Bytes> frames;  // as the unit received them
    QStringList log;            // the frame log: direction, bytes, note
    QStringList messages;
    short commFail, replyOk, retryCount, image;
    QString cmdHex;
    Bytes rx;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << "log [" << o.log.join(" | ").toStdString() << "] messages ["
              << o.messages.join(" | ").toStdString() << "] Comm_Fail " << o.commFail << " Reply_Ok "
              << o.replyOk << " Retry_Count " << o.retryCount << " image " << o.image << " Cmd_Hex "
              << o.cmdHex.toStdString();
}

// Runs an exchange and keeps its value.
coro::Task<> kept(seriallink::Reply& into, coro::Task<seriallink::Reply> exchange)
{
    into = co_await exchange;
}

using Verdict = seriallink::Reply::Verdict;

} // namespace

class AwaitedExchange : public LinkFixture {
protected:
    Outcome outcome() const
    {
        Outcome o{received(), {}, messages(), G.Comm_Fail, G.Reply_Ok, G.Retry_Count, G.Link_Image, G.Cmd_Hex, rx(7)};
        const FrameLog& log = seriallink::frameLog();
        for (std::size_t i = 0; i < log.size(); ++i) {
            const FrameLog::Entry& e = log.at(i);
            o.log << QString(e.dir == FrameLog::Dir::Tx ? "TX " : "RX ") +
                         FrameLog::hex(e.bytes.data(), e.bytes.size()) + " " + e.note;
        }
        return o;
    }

    // Runs the virtual clock until `ended` (a generous guard ends it otherwise).
    static void runUntil(const bool& ended)
    {
        const qint64 t0 = clk::elapsedMs();
        while (!ended && clk::elapsedMs() - t0 < 30000)
            clk::advance(10);
    }
};

TEST_F(AwaitedExchange, DoesWhatSendCommandDoesWithoutHoldingTheProgram)
{
    struct Case {
        const char* what;
        std::vector<const char*> faults;
        int replyDelayMs;
        Verdict verdict;
    };
    const Case cases[] = {
        {"reply", {}, 0, Verdict::Answered},
        {"slow reply", {}, 400, Verdict::Answered},
        {"silence: the time-out path", {"silence"}, 0, Verdict::TimedOut},
        {"bad checksums mended by resends", {"bad-checksum:3"}, 100, Verdict::Answered},
        {"bad checksums to the message", {"bad-checksum:4"}, 100, Verdict::FrameError},
        {"bad headers to the time-out path", {"bad-header:5"}, 0, Verdict::TimedOut},
        {"a reply past the limit", {"delay=2600"}, 0, Verdict::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUpCase = [&] {
            freshCase();
            unit.setReplyDelayMs(c.replyDelayMs);
            for (const char* f : c.faults)
                unit.injectFault(*SimFault::parse(f));
            G.Tx_Data[6] = 1;
        };

        setUpCase();
        qint64 t0 = clk::elapsedMs();
        Send_Command(6, 0, 0x0C, 0);
        const qint64 plainMs = clk::elapsedMs() - t0;
        const Outcome plain = outcome();
        ASSERT_FALSE(plain.frames.empty());

        setUpCase();
        int ticks = 0;
        PTimer t;
        t.setInterval(100);
        t.onTimer = [&] { ++ticks; };
        bool ended = false;
        t0 = clk::elapsedMs();
        seriallink::Reply value;
        coro::Started run(kept(value, seriallink::exchange(seriallink::Request::byte(0x0C, 0, 1))),
                          [&] { ended = true; });
        run.start();
        EXPECT_EQ(clk::elapsedMs(), t0) << "the start waited for the reply";
        // A reply already in is read at once; one on its way is waited for by the event loop.
        EXPECT_EQ(ended, plainMs == 0);
        EXPECT_EQ(seriallink::exchangeActive(), plainMs > 0);
        runUntil(ended);
        const qint64 awaitedMs = clk::elapsedMs() - t0;
        t.setInterval(0);
        EXPECT_TRUE(ended);
        EXPECT_EQ(outcome(), plain);
        // Its value: the verdict, and the reply the shared results were set from.
        EXPECT_EQ(value.verdict, c.verdict);
        EXPECT_TRUE(value.written);
        EXPECT_EQ(value.answered(), G.Reply_Ok == 1);
        if (value.answered()) {
            EXPECT_EQ(Bytes(value.rx.begin() + 1, value.rx.begin() + 8), plain.rx);
        }
        // Each reply seen within one poll step of its coming; the timer ran meanwhile.
        const qint64 waits = static_cast<qint64>(plain.frames.size());
        EXPECT_GE(awaitedMs, plainMs);
        EXPECT_LE(awaitedMs, plainMs + waits * seriallink::kReplyPollMs);
        if (plainMs >= 200) {
            EXPECT_GE(ticks, 1);
        }
        EXPECT_FALSE(seriallink::exchangeActive());
    }
}

TEST_F(AwaitedExchange, APlainCommandMeanwhileFinishesItFirstAndItsResultStaysItsOwn)
{
    unit.setReplyDelayMs(400);
    bool ended = false;
    const qint64 t0 = clk::elapsedMs();
    seriallink::Reply status;
    coro::Started run(kept(status, seriallink::exchange(seriallink::Request::byte(0x0B, 0, 0, 1))),
                      [&] { ended = true; });
    run.start();
    ASSERT_FALSE(ended);
    const Bytes statusFrame = received().at(0);

    // A timer's command while the status request waits: the status reply is read first.
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x0C, 0);
    EXPECT_GE(clk::elapsedMs() - t0, 800) << "the ALC frame did not wait for the status reply";
    EXPECT_EQ(received(), (std::vector<Bytes>{statusFrame, kAlcOnFrame}));
    const FrameLog& log = seriallink::frameLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.at(0).dir, FrameLog::Dir::Tx);
    EXPECT_EQ(log.at(1).dir, FrameLog::Dir::Rx);
    EXPECT_EQ(log.at(1).bytes.at(3), 0x0B);
    EXPECT_EQ(log.at(2).bytes, kAlcOnFrame);
    EXPECT_EQ(log.at(3).bytes, kAlcReply);
    EXPECT_EQ(rx(7), kAlcReply);
    EXPECT_EQ(G.Cmd_Hex, "0C");
    EXPECT_FALSE(ended);

    // The sequence resumes with its own reply as its value, and sends nothing more; the shared
    // results stay those of the exchange that ended last.
    runUntil(ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(status.verdict, Verdict::Answered);
    EXPECT_EQ(status.rx[4], 0x0B);
    EXPECT_TRUE(status.waited);
    EXPECT_EQ(rx(7), kAlcReply);
    EXPECT_EQ(G.Cmd_Hex, "0C");
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_EQ(unit.log().size(), 2u);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(seriallink::exchangeActive());
}

TEST_F(AwaitedExchange, ASequenceDestroyedWhileItWaitsLeavesTheLinkUsable)
{
    unit.setReplyDelayMs(400);
    {
        coro::Started run(seriallink::exchangeUnread(seriallink::Request::byte(0x0B, 0, 0, 1)), [] {});
        run.start();
        EXPECT_TRUE(seriallink::exchangeActive());
    }
    EXPECT_FALSE(seriallink::exchangeActive()) << "the link is still held";
    // The late status reply comes in, and no wait resumes; the next command goes out and gets
    // its own reply.
    clk::advance(1000);
    unit.setReplyDelayMs(0);
    unit.clearLog();
    G.Tx_Data[6] = 1;
    Send_Command(6, 0, 0x0C, 0);
    EXPECT_EQ(received(), std::vector<Bytes>{kAlcOnFrame});
    EXPECT_EQ(rx(7), kAlcReply);
    EXPECT_EQ(G.Reply_Ok, 1);
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_TRUE(messages().isEmpty());
}

// The screens' band query (readBandCode) waits for its first reply while the owed HPA-off frames go
// out (they wait in place and finish the held exchange first); its repeat gets no reply. The band
// is the first query's own reply, not the last off frame's that the shared results hold.
TEST_F(AwaitedExchange, ASequenceReadsItsOwnReplyWhateverEndedBeforeItResumed)
{
    unit.setBandCode(41);
    unit.setReplyDelayMs(400);
    unit.injectFault(*SimFault::parse("silence:1:00:1"));
    bool ended = false;
    std::optional<BandReply> band;
    auto query = [&]() -> coro::Task<> {
        coro::Task<std::optional<BandReply>> read = readBandCode();
        band = co_await read;
    };
    coro::Started run(query(), [&] { ended = true; });
    run.start();
    ASSERT_FALSE(ended);
    ASSERT_TRUE(Send_Owed_Hpa_Off_Pairs());
    EXPECT_EQ(G.Rx_Buf[4], 0x05) << "the shared results hold the last path-off frame's reply";
    runUntil(ended);
    ASSERT_TRUE(ended);

    const std::vector<uint8_t> query41{0xAA, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0x80};
    const auto frames = received();
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames.front(), query41);
    EXPECT_EQ(frames.back(), query41);
    ASSERT_TRUE(band.has_value()) << "the band query read another exchange's reply";
    EXPECT_EQ((*band)[4], 0x00);
    EXPECT_EQ((*band)[6], 41);
    EXPECT_EQ(G.Unit_Band, "SMR800");
}
