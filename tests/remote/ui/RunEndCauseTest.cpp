// The cause of a client's run that ended without its asking, on the user's road: the program
// in-process against the simulated unit on the virtual clock, a real client over a socket, its
// lines sent in one write. A GET MSG that meets the run's end waits for it and answers the cause
// (the run's unasked "1" first), once: the next GET MSG answers "0". A start the program refuses
// answers "0", and the GET MSG and GET ERR sent with it the cause and "RF On Failed.".
#include "RunOfKind.h"
#include "core/state/RunOwner.h"

#include <vector>

namespace {

// What ends the run: the unit's ALC error, an HPA too hot, the serial adapter pulled out.
enum class Fault { Alc, HpaTemperature, Link };

struct EndCase {
    const char* name;
    std::vector<QByteArray> setup;  // each answered "1", then SET RF ON
    Fault fault;
    std::vector<QByteArray> cause;  // the lines of GET MSG's answer
};

class RunEndCause : public RunOfKindFixture {
protected:
    RunEndCause() : RunOfKindFixture(26) {}

    // The fault on, or mended.
    void setFault(Fault f, bool on)
    {
        switch (f) {
        case Fault::Alc:
            unit.setAlcError(on);
            break;
        case Fault::HpaTemperature:
            unit.setHpaTemperature(1, on ? 70.0 : 38.5);
            break;
        case Fault::Link:
            if (on)
                adapter().pull();
            else
                adapter().putBack();
            break;
        }
    }

    // The run on, the fault; once the run is stopping, GET MSG twice in one write: the run's
    // closing "1", the cause's lines, then "0".
    script::Task endedByFault(const EndCase& c)
    {
        if (!client.connected())
            co_await connect();
        if (HasFailure())
            co_return;
        std::vector<QByteArray> lines = c.setup;
        lines.push_back("SET RF ON");
        co_await commands(lines);
        if (HasFailure())
            co_return;
        setFault(c.fault, true);
        const bool stopping = co_await script::until{[] { return run::owner().stopAsked(); }, 120000};
        CO_ASSERT(stopping, "the fault did not end the run");
        client.send("GET MSG\r\nGET MSG");
        std::vector<QByteArray> got;
        co_await takeLines(client, int(c.cause.size()) + 2, got);
        setFault(c.fault, false);
        std::vector<QByteArray> expected{"1"};
        expected.insert(expected.end(), c.cause.begin(), c.cause.end());
        expected.push_back("0");
        EXPECT_EQ(got, expected);
        const bool off = co_await script::until{[this] { return carriersOff(); }, 60000};
        EXPECT_TRUE(off) << "the amplifiers stayed on";
        co_await script::pause(2000);
        EXPECT_FALSE(client.hasLine()) << "a reply out of step: " << client.take().constData();
    }
};

} // namespace

TEST_F(RunEndCause, AGetMsgThatMeetsTheRunsEndAnswersItsCause)
{
    // The lost link last: the link counts as failed after it until a start-over.
    const EndCase cases[] = {
        {"ALC error, frequency mode", {"SET SCR 1", "SET MOD 0"}, Fault::Alc, {"ERROR! ALC Not Available!"}},
        {"ALC error, main field screen", {"SET SCR 0"}, Fault::Alc, {"ERROR! ALC Not Available!"}},
        {"HPA temperature, time mode", {"SET SCR 1", "SET MOD 1"}, Fault::HpaTemperature,
         {"ERROR Occurred! (Temperature of HPA exeeds 65 degree! )"}},
        {"lost link, frequency mode", {"SET SCR 1", "SET MOD 0"}, Fault::Link,
         {"RS-232C communication error", "Response timeout (09)"}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        play(endedByFault(c), 600000);
        if (HasFailure())
            return;
    }
}

// A start the checks refuse (no IM order of the main field screen's band with the upper sweep
// band chosen): SET RF ON, GET MSG and GET ERR in one write.
TEST_F(RunEndCause, ARefusedStartAnswersItsCauseWithTheRefusal)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        if (HasFailure())
            co_return;
        const std::vector<QByteArray> setup{"SET SCR 0", "SET SDIR 2"};
        co_await commands(setup);
        if (HasFailure())
            co_return;
        client.send("SET RF ON\r\nGET MSG\r\nGET ERR\r\nGET MSG");
        std::vector<QByteArray> got;
        co_await takeLines(client, 4, got);
        const std::vector<QByteArray> expected{"0", "IM order out of range the frequency band.", "RF On Failed.", "0"};
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(carriersOff());
    };
    play(test(), 120000);
}
