// Every remote SET and *RST sent while a run of each kind is on, on the user's road: the client
// gets its answer within 10 s of program time, "1" when the setting may change during that kind
// of run and "0" with the reason in GET ERR when it may not; the matching GET agrees (a refused
// SET changed nothing); the run goes on with its carriers on, or, where the command ends it, ends
// with both HPA-off frames; and the client's next command is answered.
#include "RunOfKind.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// What the command does to the run that is on.
enum class Outcome {
    GoesOn,   // the run goes on as before
    Ends,     // the run ends with its off frames
    Replaced  // the aging run ends with its off frames and an RF run comes on in its place
};

const QByteArray kBusyRf = "RF Signal is not Off State.";
const QByteArray kBusyMeasuring = "Can not use this function on Measuring";
const QByteArray kNotFreqTime = "Graph is not Frequency or Time Mode.";

struct Expect {
    QByteArray reply;      // "1" or "0"
    QByteArray reason;     // GET ERR after a "0"
    Outcome outcome = Outcome::GoesOn;
};

using Kinds = std::initializer_list<RunKind>;

bool among(RunKind k, Kinds kinds)
{
    for (RunKind x : kinds)
        if (x == k)
            return true;
    return false;
}

const Kinds kMeasure{RunKind::Time, RunKind::Frequency};
const Kinds kSweeps{RunKind::ContinuousSweep, RunKind::SingleSweep};
const Kinds kAgings{RunKind::AgingAnalyzer, RunKind::AgingField};
const Kinds kFaults{RunKind::Distance, RunKind::Vswr};

// A setting the run's carriers stand on, or one only aging and fault-location runs allow: taken
// during the kinds named, refused during the others with `reason`.
Expect takenDuring(RunKind k, Kinds taken, const QByteArray& reason)
{
    if (among(k, taken))
        return {"1", {}, Outcome::GoesOn};
    return {"0", reason, Outcome::GoesOn};
}

struct SetCase {
    const char* name;
    QByteArray line;
    Expect (*expect)(RunKind);
    QByteArray get;    // the matching GET ("" when there is none)
    QByteArray value;  // what it answers once the SET was taken
    bool getNeedsRfOff = false;  // the GET answers "0" during an RF run: asked again once it is off
};

// Single or continuous sweep: taken during every run but an aging run (whose screen locks it).
Expect sweepKindExpect(RunKind k)
{
    return takenDuring(k,
                       {RunKind::Time, RunKind::Frequency, RunKind::ContinuousSweep, RunKind::SingleSweep,
                        RunKind::Distance, RunKind::Vswr},
                       kBusyRf);
}

// The commands, with arguments that are taken with no run on.
const SetCase kCommands[] = {
    {"F1", "SET F1 2120", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET F1", "2120", true},
    {"F2", "SET F2 2160", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET F2", "2160", true},
    {"P1", "SET P1 40", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET P1", "40"},
    {"P2", "SET P2 40", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET P2", "40"},
    {"Band", "SET BAND U", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET BAND", "U"},
    {"Order", "SET ORD 5", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET ORD", "5", true},
    {"SweepDirection", "SET SDIR UPP", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET BAND", "U"},
    {"LowerOrder", "SET LORD 0",
     [](RunKind k) {
         return among(k, kSweeps) ? Expect{"0", kNotFreqTime, Outcome::GoesOn} : Expect{"1", {}, Outcome::GoesOn};
     },
     "GET LORD", "ALL"},
    {"UpperOrder", "SET UORD 0",
     [](RunKind k) {
         return among(k, kSweeps) ? Expect{"0", kNotFreqTime, Outcome::GoesOn} : Expect{"1", {}, Outcome::GoesOn};
     },
     "GET UORD", "ALL"},
    {"Reference", "SET REF -100",
     [](RunKind k) {
         return takenDuring(k, {RunKind::AgingAnalyzer, RunKind::AgingField, RunKind::Distance, RunKind::Vswr}, kBusyRf);
     },
     "", ""},
    {"Alc", "SET ALC ON", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET ALC", "1"},
    {"Bandwidth", "SET BW 5", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "GET BW", "5"},
    {"RfOn", "SET RF ON",
     [](RunKind k) {
         if (among(k, kFaults))
             return Expect{"0", kBusyMeasuring, Outcome::GoesOn};
         return Expect{"1", {}, among(k, kAgings) ? Outcome::Replaced : Outcome::GoesOn};
     },
     "GET RF", "1"},
    {"RfOff", "SET RF OFF",
     [](RunKind k) {
         // A measurement of a fault-location screen transmits for its screen, not the RF switch.
         if (among(k, kFaults))
             return Expect{"0", kBusyMeasuring, Outcome::GoesOn};
         return Expect{"1", {}, isRf(k) ? Outcome::Ends : Outcome::GoesOn};
     },
     "GET RF", "0"},
    {"AgingOn", "SET AGING ON",
     [](RunKind k) { return takenDuring(k, {RunKind::AgingAnalyzer, RunKind::AgingField}, kBusyMeasuring); }, "", ""},
    {"AgingOff", "SET AGING OFF",
     [](RunKind k) {
         if (isRf(k))
             return Expect{"0", kBusyMeasuring, Outcome::GoesOn};
         return Expect{"1", {}, isAging(k) ? Outcome::Ends : Outcome::GoesOn};
     },
     "", ""},
    {"Capture", "SET CAPTURE during.png", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "", ""},
    {"ScreenField", "SET SCR 0", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET SCR", "0"},
    {"ScreenAnalyzer", "SET SCR 1", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET SCR", "1"},
    {"ModeFrequency", "SET MOD 0", [](RunKind k) { return takenDuring(k, kMeasure, kBusyRf); }, "GET MOD", "0"},
    {"ModeTime", "SET MOD 1", [](RunKind k) { return takenDuring(k, kMeasure, kBusyRf); }, "GET MOD", "1"},
    {"ModeSweep", "SET MOD 2", [](RunKind k) { return takenDuring(k, {}, kBusyRf); }, "GET MOD", "2"},
    {"Second", "SET SEC 30",
     [](RunKind k) {
         return takenDuring(k, {RunKind::AgingAnalyzer, RunKind::AgingField, RunKind::Distance, RunKind::Vswr}, kBusyRf);
     },
     "", ""},
    {"SweepContinuous", "SET SWP CON",
     sweepKindExpect,
     "GET SWP", "1"},
    {"SweepSingle", "SET SWP SIN",
     sweepKindExpect,
     "GET SWP", "2"},
    {"SweepTime", "SET STM 60", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "GET STM", "60"},
    {"AgingTime", "SET ATIME 7", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "GET ATM", "7"},
    {"Unit", "SET UNIT DBM", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "", ""},
    // GET GRAPH does not follow SET GRAPH on a one-band unit, run or no run: no GET to compare.
    {"Graph", "SET GRAPH 2", [](RunKind) { return Expect{"1", {}, Outcome::GoesOn}; }, "", ""},
    {"Reset", "*RST",
     [](RunKind k) {
         return among(k, kMeasure) ? Expect{"1", {}, Outcome::Ends} : Expect{"0", kBusyRf, Outcome::GoesOn};
     },
     "GET RF", "0"},
};

struct SetDuringRunCase {
    RunKind kind;
    const SetCase* command;
};

std::string caseName(const SetDuringRunCase& c) { return std::string(kindName(c.kind)) + "_" + c.command->name; }

void PrintTo(const SetDuringRunCase& c, std::ostream* os) { *os << caseName(c); }

class SetDuringRun : public RunOfKindFixture, public ::testing::WithParamInterface<SetDuringRunCase> {
protected:
    SetDuringRun() : RunOfKindFixture(21) {}

    script::Task check(const SetDuringRunCase& c)
    {
        co_await startRun(c.kind);
        if (HasFailure())
            co_return;
        const SetCase& cmd = *c.command;
        const Expect want = cmd.expect(c.kind);
        QByteArray before;
        if (!cmd.get.isEmpty())
            before = co_await client.ask(cmd.get);

        const std::size_t from = frames();
        const QByteArray reply = co_await client.ask(cmd.line);
        CO_ASSERT(!reply.isEmpty(), "no answer within 10 s");
        EXPECT_EQ(reply, want.reply);
        if (reply == "0") {
            const QByteArray reason = co_await client.ask("GET ERR");
            EXPECT_EQ(reason, want.reason);
        }

        // The matching GET, now, and once the run is off where it answers only then.
        QByteArray now;
        if (!cmd.get.isEmpty())
            now = co_await client.ask(cmd.get);

        switch (want.outcome) {
        case Outcome::GoesOn: {
            bool goesOn = false;
            co_await watchRun(goesOn);
            EXPECT_TRUE(goesOn) << "the run did not go on";
            break;
        }
        case Outcome::Ends: {
            const bool off = co_await script::until{[this] { return carriersOff(); }, 10000};
            EXPECT_TRUE(off) << "the run did not end";
            EXPECT_TRUE(bothHpaOffFrom(from)) << "both HPA-off frames";
            break;
        }
        case Outcome::Replaced: {
            const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
            EXPECT_TRUE(bothHpaOffFrom(from)) << "the aging run's HPA-off frames before the RF run";
            EXPECT_TRUE(on) << "the RF run did not come on";
            kind = RunKind::Frequency;
            break;
        }
        }
        const QByteArray idn = co_await client.ask("*IDN?");
        EXPECT_TRUE(idn.startsWith("Corvalen")) << "the next command: " << idn.constData();

        co_await endRun();
        EXPECT_TRUE(carriersOff()) << "an amplifier on at the end";
        if (cmd.get.isEmpty())
            co_return;
        // A GET that an RF run refuses: asked again with the run off, where a refused SET left
        // the value other than the one it asked for.
        const bool askedAgain = cmd.getNeedsRfOff && isRf(c.kind);
        if (askedAgain)
            now = co_await client.ask(cmd.get);
        if (reply == "1") {
            EXPECT_EQ(now, cmd.value) << cmd.get.constData() << " after the SET was taken";
        } else if (askedAgain) {
            EXPECT_NE(now, cmd.value) << cmd.get.constData() << " changed by a refused SET";
        } else {
            EXPECT_EQ(now, before) << cmd.get.constData() << " changed by a refused SET";
        }
    }
};

} // namespace

TEST_P(SetDuringRun, IsAnsweredTruthfullyAndTheRunGoesOnOrEndsWithItsOffFrames)
{
    play(check(GetParam()), 300000);
}

std::vector<SetDuringRunCase> setCases()
{
    std::vector<SetDuringRunCase> out;
    for (RunKind k : kEveryKind)
        for (const SetCase& c : kCommands)
            out.push_back({k, &c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Runs, SetDuringRun, ::testing::ValuesIn(setCases()),
                         [](const ::testing::TestParamInfo<SetDuringRunCase>& i) {
                             return caseName(i.param);
                         });
