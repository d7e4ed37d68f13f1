// The program closed by SIGTERM while a client's run is under way on a slowed unit: in a start,
// just after its first HPA-on frame, and in a running continuous sweep, with a sweep point's
// frame in flight. The program in-process against the simulated unit on the virtual clock, a real
// client over a socket, the signal raised as the system raises it (the program's own action on
// SIGTERM is installed). Where the unit answers at a pace the RF-off order fits in (1.2 s a
// reply), the unit gets that whole order after the signal (ALC off, sound off, each carrier's
// 16.0 dBm level, HPA off and path off), then the close's HPA-off pairs; at every pace up to the
// reply time-out both amplifiers are off at the end; nothing of the run's start or of a sweep
// point goes out after the signal; and the program ends within 15 s of the signal.
#include "RunOfKind.h"
#include "common/OffAtDialog.h"
#include "core/util/AppExit.h"
#include "core/util/SignalCloser.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Where the signal comes: in a start, as the program reads the reply to its first HPA-on frame
// (inside the start's step, before its next frame); in a running sweep, once a sweep point's
// frequency frame reached the slowed unit (the program waits for its reply).
enum class When { StartsFirstHpaOnReply, SweepPoint };

struct CloseCase {
    const char* name;
    std::vector<QByteArray> setup;  // the client's lines before SET RF ON, each answered "1"
    When when;
    int replyMs;             // the unit's pace once the signal is near
    bool wholeRfOffOrder;    // the pace lets the RF-off order go out in full
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// A frame of the unit's log as "command index data…" in hex, e.g. "02 01 00".
std::string frameText(const RfUnitSim::Received& r)
{
    const std::vector<uint8_t>& b = r.bytes;
    if (!r.wellFormed || b.size() < 7)
        return "?";
    std::string s;
    // STX, LEN, mode, command, index, data…, checksum, ETX.
    for (std::size_t i = 3; i + 2 < b.size(); ++i)
        s += QString::asprintf(i == 3 ? "%02X" : " %02X", b[i]).toStdString();
    // The sound frame by its command alone.
    return s.substr(0, 2) == "71" ? "71" : s;
}

// The RF-off order, then the close's HPA-off pairs (the sound-off frame by its command alone).
const std::vector<std::string> kOrderThenPairs{
    "0C 00 00", "71",       "03 01 00 A0", "02 01 00", "05 01 01", "03 02 00 A0", "02 02 00",
    "05 02 01", "02 01 00", "05 01 01",    "02 02 00", "05 02 01"};

// A frame that switches carriers on or moves them: the start, the bandwidth, a frequency, ALC
// on, a path or an amplifier on, a level other than the RF-off order's 16.0 dBm.
bool runFrame(const std::string& f)
{
    const std::string command = f.substr(0, 2);
    if (command == "07" || command == "08" || command == "01")
        return true;
    if (command == "0C")
        return f != "0C 00 00";
    if (command == "05")
        return f.substr(6) == "00";
    if (command == "02")
        return f.substr(6) == "01";
    if (command == "03")
        return f.substr(6) != "00 A0";
    return false;
}

class CloseDuringARun : public RunOfKindFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    CloseDuringARun() : RunOfKindFixture(79) {}

    void SetUp() override
    {
        RunOfKindFixture::SetUp();
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            exitAt = clk::elapsedMs();
            framesAtExit = frames();
        });
        closer.reset(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    }

    void TearDown() override
    {
        closer.reset();
        RunOfKindFixture::TearDown();
    }

    // The frames the unit got from `from` to the program's end.
    std::vector<std::string> framesFrom(std::size_t from) const
    {
        std::vector<std::string> out;
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < std::min(framesAtExit, log.size()); ++i)
            out.push_back(frameText(log[i]));
        return out;
    }

    // The first frame `text` from `from` on; the log's size when none came.
    std::size_t find(const std::string& text, std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (frameText(log[i]) == text)
                return i;
        return log.size();
    }

    void raiseTerm()
    {
        signalAt = clk::elapsedMs();
        framesAtSignal = frames();
        ::raise(SIGTERM);
    }

    script::Task closeIn(const CloseCase& c)
    {
        co_await connect();
        co_await commands(c.setup);
        if (HasFailure())
            co_return;
        std::size_t from = frames();
        if (c.when == When::StartsFirstHpaOnReply) {
            unit.setReplyDelayMs(c.replyMs);
            adapter().onRead = [this, from] {
                if (signalAt < 0 && find("02 01 01", from) < frames())
                    raiseTerm();
            };
            client.send("SET RF ON");
            const bool raised = co_await script::until{[this] { return signalAt >= 0; }, 60000};
            adapter().onRead = nullptr;
            CO_ASSERT(raised, "the start switched no amplifier on");
        } else {
            const std::vector<QByteArray> start{"SET RF ON"};
            co_await commands(start);
            if (HasFailure())
                co_return;
            co_await script::pause(3000);
            unit.setReplyDelayMs(c.replyMs);
            from = frames();
            const bool inFlight = co_await script::until{
                [&] {
                    const std::vector<RfUnitSim::Received> log = unit.log();
                    for (std::size_t i = from; i < log.size(); ++i)
                        if (frameText(log[i]).substr(0, 2) == "01")
                            return true;
                    return false;
                },
                60000};
            CO_ASSERT(inFlight, "the sweep sent no point");
            raiseTerm();
        }
        const bool ended = co_await script::until{[this] { return !exitCodes.empty(); }, 60000};
        CO_ASSERT(ended, "the program did not end");
    }

    std::unique_ptr<SignalCloser> closer;
    std::vector<int> exitCodes;
    qint64 exitAt = -1;
    qint64 signalAt = -1;
    std::size_t framesAtSignal = 0;
    std::size_t framesAtExit = 0;
};

} // namespace

TEST_P(CloseDuringARun, SendsTheOffFramesAndEndsInTime)
{
    const CloseCase& c = GetParam();
    play(closeIn(c), 120000);
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    const std::vector<std::string> sent = framesFrom(framesAtSignal);
    if (c.wholeRfOffOrder) {
        EXPECT_EQ(sent, kOrderThenPairs) << "the RF-off order, then the pairs";
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "0C 00 00") << "the RF-off order first, its ALC off";
    for (const std::string& f : sent)
        EXPECT_FALSE(runFrame(f)) << "a frame of the run after the signal: " << f;
    EXPECT_EQ(testsupport::hpaOffFrames(unit, framesAtSignal).size() >= 4, true) << "the HPA-off frames";
    EXPECT_TRUE(carriersOff()) << "an amplifier left on";
    EXPECT_LE(exitAt - signalAt, 15000) << "the close took " << exitAt - signalAt << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CloseDuringARun,
    ::testing::Values(
        CloseCase{"FieldStart1200", {"SET SCR 0"}, When::StartsFirstHpaOnReply, 1200, true},
        CloseCase{"AnalyzerStart1200", {"SET SCR 1", "SET MOD 0"}, When::StartsFirstHpaOnReply, 1200, true},
        CloseCase{"FieldStart2400", {"SET SCR 0"}, When::StartsFirstHpaOnReply, 2400, false},
        CloseCase{"ContinuousSweep1200", {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET STM CON"}, When::SweepPoint,
                  1200, true},
        CloseCase{"ContinuousSweep2400", {"SET SCR 1", "SET MOD 2", "SET SWP CON", "SET STM CON"}, When::SweepPoint,
                  2400, false}),
    [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });
