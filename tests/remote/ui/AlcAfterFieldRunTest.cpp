// The ALC state sent again after a run on the main field screen, on the user's road: the program
// in-process against the simulated unit on the virtual clock, a real client over a socket. The
// run's RF-off order switches the unit's ALC off; the unit gets the ALC switch as the parameter
// editor's ALC button stands (`0C 01`) right after the run's off frames, whatever ended the run
// (the unit's ALC error, the client's RF OFF on a slowed unit), and not again inside the next
// run once its start has sent it. A run whose link was lost (the adapter pulled, then put back)
// cannot reach the unit with it: no ALC frame follows its off frames, and none comes inside the
// next run.
#include "RunOfKind.h"
#include "core/state/RunOwner.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

enum class End { AlcError, RfOffSlowUnit, AdapterPulled };

struct AlcCase {
    const char* name;
    End end;
    bool alcAfterOff;  // the ALC frame reaches the unit right after the off frames
};

void PrintTo(const AlcCase& c, std::ostream* os) { *os << c.name; }

bool isFrame(const RfUnitSim::Received& r, int command, int index = -1, int data = -1)
{
    const std::vector<uint8_t>& b = r.bytes;
    return r.wellFormed && b.size() > 5 && b[3] == command && (index < 0 || b[4] == index) && (data < 0 || b[5] == data);
}

class AlcAfterFieldRun : public RunOfKindFixture, public ::testing::WithParamInterface<AlcCase> {
protected:
    AlcAfterFieldRun() : RunOfKindFixture(40) {}

    // The position of the first frame from `from` on that `match` takes; the log's size when none.
    template <class Match>
    std::size_t first(std::size_t from, Match match) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (match(log[i]))
                return i;
        return log.size();
    }
    // The last path-off frame of carrier 2 (the run's off frames' last) from `from` on.
    std::size_t lastPathOff(std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        std::size_t at = log.size();
        for (std::size_t i = from; i < log.size(); ++i)
            if (isFrame(log[i], 0x05, 2, 1))
                at = i;
        return at;
    }

    script::Task runAndEnd(const AlcCase& c)
    {
        co_await connect();
        // ALC on: its frame (`0C 01`) differs from the off frames' ALC off.
        const std::vector<QByteArray> start{"SET SCR 0", "SET ALC ON", "SET RF ON"};
        co_await commands(start);
        if (HasFailure())
            co_return;
        const std::size_t runFrom = frames();
        co_await script::pause(2000);
        switch (c.end) {
        case End::AlcError:
            unit.setAlcError(true);
            break;
        case End::RfOffSlowUnit:
            unit.setReplyDelayMs(400);
            client.send("SET RF OFF");
            break;
        case End::AdapterPulled:
            adapter().pull();
            break;
        }
        // The run's closing "1".
        const bool closed = co_await script::until{[this] { return client.hasLine(); }, 60000};
        CO_ASSERT(closed, "no closing reply");
        EXPECT_EQ(client.take(), "1");
        const bool idle = co_await script::until{[] { return run::owner().state() == run::State::Idle; }, 60000};
        CO_ASSERT(idle, "the run did not end");
        unit.setAlcError(false);
        unit.setReplyDelayMs(0);
        if (c.end == End::AdapterPulled) {
            co_await script::pause(2000);
            adapter().putBack();
        }
        co_await script::pause(3000);
        client.drop();

        const std::size_t off = lastPathOff(runFrom);
        CO_ASSERT(off < frames(), "the run sent no off frames");
        const std::vector<RfUnitSim::Received> log = unit.log();
        const bool alcNext = off + 1 < log.size() && isFrame(log[off + 1], 0x0C, 0, 1);
        EXPECT_EQ(alcNext, c.alcAfterOff) << "the ALC frame right after the off frames";

        // The next run, after the screen's activation (which starts a failed link over): its
        // start sends the ALC switch; nothing sends it again inside the run.
        const std::size_t nextFrom = frames();
        const std::vector<QByteArray> again{"SET SCR 0", "SET RF ON"};
        co_await commands(again);
        if (HasFailure())
            co_return;
        const int steps = unit.countOf(0x09);
        co_await script::until{[this, steps] { return unit.countOf(0x09) >= steps + 5; }, 30000};
        const std::size_t phase = first(nextFrom, [](const RfUnitSim::Received& r) { return isFrame(r, 0x70); });
        CO_ASSERT(phase < frames(), "the next run's measurement did not start");
        EXPECT_EQ(first(phase, [](const RfUnitSim::Received& r) { return isFrame(r, 0x0C); }), frames())
            << "an ALC frame inside the next run";
        const QByteArray off2 = co_await client.ask("SET RF OFF", 60000);
        EXPECT_EQ(off2, "1");
    }
};

} // namespace

TEST_P(AlcAfterFieldRun, TheAlcStateFollowsTheOffFramesOnce)
{
    play(runAndEnd(GetParam()), 600000);
}

INSTANTIATE_TEST_SUITE_P(Ends, AlcAfterFieldRun,
                         ::testing::Values(AlcCase{"AlcError", End::AlcError, true},
                                           AlcCase{"RfOffSlowUnit", End::RfOffSlowUnit, true},
                                           AlcCase{"AdapterPulled", End::AdapterPulled, false}),
                         [](const ::testing::TestParamInfo<AlcCase>& i) { return std::string(i.param.name); });
