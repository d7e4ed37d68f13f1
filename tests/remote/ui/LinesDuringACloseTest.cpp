// A client's lines while a SIGTERM closes the program during the client's frequency run on a
// slowed unit: the client reads in step (each line sent once the reply to the one before came),
// and every line gets exactly one reply, in order, until the program ends. The run's closing "1"
// goes only to a SET RF OFF that waits for it: a close that the client did not ask for sends it
// to nobody, and a SET RF OFF that meets the run still ending is answered by it once the carriers
// are off. The program in-process against the simulated unit on the virtual clock, a real client
// over a socket, the signal raised as the system raises it (the program's own action on SIGTERM
// is installed). Before: SET RF OFF was answered "1" at once (RF already off) and the run's
// closing "1" came unasked seconds later, so that the client read every later reply one late.
// GET RF answers "0" only once both amplifiers are off (before: as soon as the close's stop had
// set the switch off, with the run's off frames still to go).
#include "RunOfKind.h"
#include "core/util/AppExit.h"
#include "core/util/SignalCloser.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A reply as the client may get it: a text, or "0|1" for GET RF while the close switches RF off:
// either, as long as it agrees with the unit ("0" only once both amplifiers are off).
struct Line {
    const char* line;
    const char* reply;  // nullptr: the identity
};

struct LinesCase {
    const char* name;
    int replyMs;  // the unit's pace from before the signal on
    std::vector<Line> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kIdentity = "Corvalen Co., Ltd., Portable DOV Irederev ";

// `ampsOn`: an amplifier was on when the reply came.
bool replyFits(const Line& l, const QByteArray& got, bool ampsOn)
{
    if (!l.reply)
        return got.startsWith(kIdentity);
    if (QByteArray(l.reply) == "0|1")
        return got == "1" || (got == "0" && !ampsOn);
    return got == l.reply;
}

class LinesDuringAClose : public RunOfKindFixture, public ::testing::WithParamInterface<LinesCase> {
protected:
    LinesDuringAClose() : RunOfKindFixture(85) {}

    void SetUp() override
    {
        RunOfKindFixture::SetUp();
        // The process ends here: nothing the program would write after it reaches the client.
        appexit::setHook([this](int code) {
            exitCodes.push_back(code);
            remote::server().dispatcher().close();
        });
        closer.reset(SignalCloser::install([](int) { frmMDI::closeUnattended(); }));
    }

    void TearDown() override
    {
        closer.reset();
        RunOfKindFixture::TearDown();
    }

    script::Task linesDuringTheClose(const LinesCase& c)
    {
        co_await connect();
        const std::vector<QByteArray> start{"SET SCR 1", "SET MOD 0", "SET RF ON"};
        co_await commands(start);
        if (HasFailure())
            co_return;
        co_await script::pause(2000);
        unit.setReplyDelayMs(c.replyMs);
        co_await script::pause(1000);
        CO_ASSERT(!client.hasLine(), "a line came unasked before the signal");
        ::raise(SIGTERM);
        for (const Line& l : c.lines) {
            const QByteArray reply = co_await client.ask(l.line, 20000);
            got.push_back(reply);
            ampsOn.push_back(!carriersOff());
            if (!exitCodes.empty())
                break;
        }
        co_await script::until{[this] { return !exitCodes.empty(); }, 20000};
        CO_ASSERT(!exitCodes.empty(), "the program did not end");
        // What the program wrote before its end reaches the client.
        co_await script::pause(500);
        while (client.hasLine())
            unasked.push_back(client.take());
    }

    std::unique_ptr<SignalCloser> closer;
    std::vector<int> exitCodes;
    std::vector<QByteArray> got;
    std::vector<bool> ampsOn;
    std::vector<QByteArray> unasked;
};

} // namespace

TEST_P(LinesDuringAClose, EveryLineGetsOneReplyInOrder)
{
    const LinesCase& c = GetParam();
    play(linesDuringTheClose(c), 120000);
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    ASSERT_EQ(got.size(), c.lines.size()) << "the program ended before the client's last line";
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(replyFits(c.lines[i], got[i], ampsOn[i]))
            << c.lines[i].line << " answered \"" << got[i].constData() << "\""
            << (ampsOn[i] ? " with an amplifier on" : "");
    EXPECT_TRUE(unasked.empty()) << "a line came unasked: \"" << unasked.front().constData() << "\"";
    EXPECT_TRUE(carriersOff()) << "an amplifier left on";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, LinesDuringAClose,
    ::testing::Values(
        LinesCase{"StateOffStateIdentity400", 400,
                  {{"GET RF", "0|1"}, {"SET RF OFF", "1"}, {"GET RF", "0"}, {"*IDN?", nullptr}}},
        LinesCase{"StateOffStateIdentity1200", 1200,
                  {{"GET RF", "0|1"}, {"SET RF OFF", "1"}, {"GET RF", "0"}, {"*IDN?", nullptr}}},
        LinesCase{"OffFirst400", 400, {{"SET RF OFF", "1"}, {"GET RF", "0"}, {"*IDN?", nullptr}}},
        LinesCase{"NoOff400", 400, {{"*IDN?", nullptr}, {"GET RF", "0|1"}, {"*IDN?", nullptr}}}),
    [](const ::testing::TestParamInfo<LinesCase>& i) { return std::string(i.param.name); });
