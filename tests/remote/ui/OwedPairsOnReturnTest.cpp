// A client's run on the main field screen, the serial adapter pulled out: the run ends on the lost
// link and the HPA-off pairs it could not send are owed. The adapter put back at any moment of
// the link's tries to open it again: the owed pairs reach the unit at once, before any other
// frame, not at a later try.
#include "RunOfKind.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// How long after the adapter's return the first owed HPA-off frame may come, program ms.
constexpr qint64 kOwedPairsWithinMs = 150;

class OwedPairsOnReturn : public RunOfKindFixture, public ::testing::WithParamInterface<int> {
protected:
    OwedPairsOnReturn() : RunOfKindFixture(31) {}

    // The program time of the first HPA-off frame (data 0) from `from` on, if one came.
    std::optional<qint64> firstHpaOffFrom(std::size_t from) const
    {
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            if (log[i].wellFormed && b.size() > 5 && b[3] == 0x02 && b[5] == 0)
                return log[i].ms;
        }
        return std::nullopt;
    }

    // The run on the main field screen, the adapter pulled, the run's end told; the adapter put
    // back `backAfterMs` later.
    script::Task check(qint64 backAfterMs)
    {
        co_await connect();
        if (HasFailure())
            co_return;
        std::vector<QByteArray> lines;
        lines = {"SET SCR 1", "SET MOD 0", "SET SCR 0", "SET RF ON"};
        co_await commands(lines);
        if (HasFailure())
            co_return;
        const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
        CO_ASSERT(on, "the run did not switch its carriers on");
        client.drop();
        adapter().pull();
        const bool told = co_await script::until{[this] { return client.hasLine(); }, 30000};
        CO_ASSERT(told, "the client was not told that the run ended");
        EXPECT_EQ(client.take(), "1");
        CO_ASSERT(!carriersOff(), "the unit was reached with the adapter out");
        co_await script::pause(2000 + backAfterMs);

        const std::size_t from = frames();
        const qint64 backAt = clk::elapsedMs();
        adapter().putBack();
        const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
        CO_ASSERT(off, "the owed pairs did not reach the unit once the adapter was back");
        const std::optional<qint64> first = firstHpaOffFrom(from);
        CO_ASSERT(first.has_value(), "no HPA-off frame after the adapter's return");
        EXPECT_LE(*first - backAt, kOwedPairsWithinMs) << "the owed pairs came late";
        EXPECT_TRUE(bothHpaOffFrom(from)) << "both HPA-off frames once the adapter was back";

        // The program goes on: the client's next command is answered.
        client.drop();
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();
    }
};

} // namespace

// The adapter's return at several moments of the link's one-second tries.
TEST_P(OwedPairsOnReturn, OwedPairsGoOutAtTheAdaptersReturn) { play(check(GetParam()), 120000); }

INSTANTIATE_TEST_SUITE_P(Moments, OwedPairsOnReturn, ::testing::Values(0, 250, 500, 750),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "BackAfter" + std::to_string(i.param) + "ms";
                         });
