// A client's aging run on the user's road, the real program against the simulated unit as
// processes: a band-change restart and an RF start end it with its off frames before anything
// else, a screen change is refused while it runs, and an aging start that did not switch the
// carriers on answers "0". And the main field screen shown again after a lost link starts the
// link over, so that RF comes on at the first try.
#include "core/ui/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace {

const std::array<bool, 2> kBothOn{true, true};
const std::array<bool, 2> kBothOff{false, false};

// The client's aging run started on the analyzer screen (frequency mode) or the main field
// screen: both amplifiers on at 35.0 dBm (0x01 0x5E).
void startAging(ClientRun& r, bool analyzer)
{
    ProgramRun& run = *r.run;
    if (analyzer) {
        ASSERT_EQ(r.client.command("SET SCR 1"), "1");
        ASSERT_EQ(r.client.command("SET MOD 0"), "1");
    } else {
        ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    }
    ASSERT_TRUE(run.waitQuiet(1000, 30000));
    const std::size_t from = run.frames().size();
    ASSERT_EQ(r.client.command("SET AGING ON"), "1");
    ASSERT_TRUE(run.waitHpa(kBothOn, 10000)) << "the aging run switched both amplifiers on";
    ASSERT_TRUE(run.cameInOrder({{0x02, 1, 1}, {0x03, 1, 0x01}, {0x02, 2, 1}, {0x03, 2, 0x01}}, from,
                                run.frames().size()))
        << "both carriers at 35.0 dBm";
}

// A client's run on the main field screen loses its link (the serial adapter pulled out): the
// run ends and its "1" comes without a request, with the time-out message held. The adapter back,
// the off frames the unit still owed reach it.
void loseTheLinkMidRun(ClientRun& r)
{
    ProgramRun& run = *r.run;
    ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    ASSERT_EQ(r.client.command("SET RF ON"), "1");
    ASSERT_TRUE(run.waitHpa(kBothOn, 10000));
    ASSERT_TRUE(run.pullAdapter());
    ASSERT_EQ(r.client.readLine(30000), "1") << "the run did not end";
    ASSERT_TRUE(r.client.message().startsWith("RS-232C communication error / Response timeout ("));
    ASSERT_TRUE(run.plugAdapter());
    ASSERT_TRUE(run.waitHpa(kBothOff, 30000)) << "the owed off frames reached the unit";
    ASSERT_TRUE(run.waitQuiet(1000, 30000));
}

void printOnFailure(ProgramRun& run)
{
    if (::testing::Test::HasFailure()) {
        if (run.pim.state() != QProcess::NotRunning)
            run.signal(SIGTERM);
        run.pim.waitForFinished(15000);
        std::cout << run.stderrText().toStdString() << std::flush;
    }
}

} // namespace

// The aging run on the analyzer screen; the unit now reports GSM and the client shows the main
// field screen, whose activation finds the other band. Should the screen change be refused
// during the run, the client ends the run with AGING OFF and shows the screen again. Either way
// the aging run's off frames reach the unit before the restarted program's start-up asks the
// unit its band: no amplifier stays on across the restart.
TEST(AgingUnderClient, BandChangeRestartSendsTheRunsOffFramesBeforeTheNewStartUp)
{
    ASSERT_TRUE(programsBuilt());
    ClientRun r;
    ASSERT_TRUE(r.start({}, {"--band", "0"}));
    ProgramRun& run = *r.run;
    startAging(r, true);
    if (HasFatalFailure())
        return;
    run.unitSetting("band 3");  // GSM
    const std::size_t from = run.frames().size();
    const QByteArray shown = r.client.command("SET SCR 0");
    if (shown == "0") {
        EXPECT_EQ(r.client.command("SET AGING OFF"), "1");
        EXPECT_EQ(r.client.command("SET SCR 0"), "1");
    } else {
        EXPECT_EQ(shown, "1");
    }
    ASSERT_TRUE(r.client.waitClosed(30000)) << "no restart";
    RemoteClient again;
    ASSERT_TRUE(again.connectTo(r.port)) << "the restarted program does not listen";
    ASSERT_TRUE(run.waitQuiet(1000, 60000));
    EXPECT_EQ(again.command("GET INFO"), "10.2Inch, V2.2.3, GSM");

    // The activation that found GSM: its band query and band select; then the new start-up's
    // band query.
    const std::size_t select = run.find({0x0E, -1, -1}, from);
    const std::size_t startUp = run.find({0x00, -1, -1}, select + 1);
    ASSERT_LT(startUp, run.frames().size()) << "the new start-up asked the unit its band";
    EXPECT_TRUE(run.cameInOrder(kRfOffFrames, from, startUp))
        << "the aging run's off frames before the new start-up's band query";
    EXPECT_EQ(run.hpaOn(startUp), kBothOff) << "an amplifier was on at the new start-up's band query";
    EXPECT_EQ(run.hpaOn(), kBothOff);
    printOnFailure(run);
}

// The screen the aging run was started on, and the screen change the client asks for during it.
struct ScreenChange {
    const char* what;
    bool analyzer;
    const char* change;
};

void PrintTo(const ScreenChange& c, std::ostream* os) { *os << c.what; }

class ScreenChangeDuringAging : public ::testing::TestWithParam<ScreenChange> {};

// A screen change during the aging run is refused as during an RF run ("0", with the RF run's
// reason in GET ERR): the field screen's activation would switch the amplifiers off under the
// run. The run goes on untouched, and AGING OFF ends it with its off frames.
TEST_P(ScreenChangeDuringAging, IsRefusedAndTheRunGoesOnUntilAgingOff)
{
    ASSERT_TRUE(programsBuilt());
    const ScreenChange& c = GetParam();
    ClientRun r;
    ASSERT_TRUE(r.start());
    ProgramRun& run = *r.run;
    startAging(r, c.analyzer);
    if (HasFatalFailure())
        return;

    const std::size_t from = run.frames().size();
    EXPECT_EQ(r.client.command(c.change), "0");
    EXPECT_EQ(r.client.command("GET ERR"), "RF Signal is not Off State.");
    EXPECT_EQ(r.client.command("GET SCR"), c.analyzer ? "1" : "0") << "the screen stayed";
    ASSERT_TRUE(run.waitQuiet(1000, 30000));
    EXPECT_FALSE(run.came({0x02, -1, 0}, from)) << "an HPA-off frame under the running aging run";
    EXPECT_EQ(run.hpaOn(), kBothOn) << "the aging run goes on";

    const std::size_t off = run.frames().size();
    EXPECT_EQ(r.client.command("SET AGING OFF"), "1");
    ASSERT_TRUE(run.waitQuiet(1000, 30000));
    EXPECT_TRUE(run.cameInOrder(kRfOffFrames, off, run.frames().size())) << "the aging run's off frames";
    EXPECT_EQ(run.hpaOn(), kBothOff);
    printOnFailure(run);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenChangeDuringAging,
    ::testing::Values(ScreenChange{"FromAnalyzer_ToMainField", true, "SET SCR 0"},
                      ScreenChange{"FromAnalyzer_ToAnalyzer", true, "SET SCR 1"},
                      ScreenChange{"FromMainField_ToMainField", false, "SET SCR 0"},
                      ScreenChange{"FromMainField_ToAnalyzer", false, "SET SCR 1"}),
    [](const ::testing::TestParamInfo<ScreenChange>& i) { return std::string(i.param.what); });

// How the link stands when the client asks for the aging run.
struct FailedLink {
    const char* what;
    bool adapterOut;        // the adapter pulled out with the program idle on the analyzer screen
    const char* message;    // what GET MSG holds after the refused start (its start)
};

void PrintTo(const FailedLink& c, std::ostream* os) { *os << c.what; }

class AgingOnOnAFailedLink : public ::testing::TestWithParam<FailedLink> {};

// An aging run that did not switch the carriers on is refused: "0", "Aging On Failed." in
// GET ERR, the link's cause in GET MSG, and no amplifier on.
TEST_P(AgingOnOnAFailedLink, AnswersZeroWithTheCause)
{
    ASSERT_TRUE(programsBuilt());
    const FailedLink& c = GetParam();
    ClientRun r;
    r.viaAdapter = true;
    ASSERT_TRUE(r.start());
    ProgramRun& run = *r.run;
    if (c.adapterOut) {
        ASSERT_EQ(r.client.command("SET SCR 1"), "1");
        ASSERT_TRUE(run.waitQuiet(1000, 30000));
        ASSERT_TRUE(run.pullAdapter());
    } else {
        loseTheLinkMidRun(r);
        if (HasFatalFailure())
            return;
    }

    const std::size_t from = run.frames().size();
    EXPECT_EQ(r.client.command("SET AGING ON"), "0");
    EXPECT_EQ(r.client.command("GET ERR"), "Aging On Failed.");
    const QByteArray message = r.client.message();
    EXPECT_TRUE(message.startsWith(c.message)) << message.constData();
    EXPECT_FALSE(run.came({0x02, -1, 1}, from)) << "an amplifier went on";
    printOnFailure(run);
}

INSTANTIATE_TEST_SUITE_P(
    Links, AgingOnOnAFailedLink,
    ::testing::Values(FailedLink{"AdapterOut", true, "RS-232C communication error / Response timeout (07)"},
                      FailedLink{"AfterARunThatLostItsLink", false, "RS-232C communication error / Response timeout ("}),
    [](const ::testing::TestParamInfo<FailedLink>& i) { return std::string(i.param.what); });

class RfOnDuringAging : public ::testing::TestWithParam<bool> {};

// RF on asked during the client's aging run: the aging run ends with its off frames before the
// RF-on sequence begins (its start command, 0x07), then the RF run comes on and answers "1".
TEST_P(RfOnDuringAging, EndsTheAgingRunWithItsOffFramesBeforeTheRfOnSequence)
{
    ASSERT_TRUE(programsBuilt());
    ClientRun r;
    ASSERT_TRUE(r.start());
    ProgramRun& run = *r.run;
    startAging(r, GetParam());
    if (HasFatalFailure())
        return;

    const std::size_t from = run.frames().size();
    EXPECT_EQ(r.client.command("SET RF ON"), "1");
    const std::size_t rfStart = run.find({0x07, 0, 0}, from);
    ASSERT_LT(rfStart, run.frames().size()) << "the RF-on sequence began";
    EXPECT_TRUE(run.cameInOrder(kRfOffFrames, from, rfStart))
        << "the aging run's off frames before the RF-on sequence";
    EXPECT_EQ(run.hpaOn(rfStart), kBothOff) << "an amplifier was on as the RF-on sequence began";
    EXPECT_EQ(r.client.command("GET RF"), "1");
    EXPECT_TRUE(run.waitHpa(kBothOn, 10000)) << "the RF run switched the amplifiers on";
    EXPECT_EQ(r.client.command("SET RF OFF"), "1");
    EXPECT_TRUE(run.waitHpa(kBothOff, 10000));
    printOnFailure(run);
}

INSTANTIATE_TEST_SUITE_P(Screens, RfOnDuringAging, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Analyzer" : "MainField");
                         });

// A client's run on the main field screen lost its link; the adapter is back and the off frames
// the unit was owed have reached it. SET SCR 0 with the main field screen in front runs its
// activation, which starts the link over: the client's next RF on comes on at the first try.
TEST(FieldScreenAfterALostLink, ShowingItAgainStartsTheLinkOverAndRfComesOn)
{
    ASSERT_TRUE(programsBuilt());
    ClientRun r;
    r.viaAdapter = true;
    ASSERT_TRUE(r.start());
    ProgramRun& run = *r.run;
    loseTheLinkMidRun(r);
    if (HasFatalFailure())
        return;

    const std::size_t from = run.frames().size();
    ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    EXPECT_TRUE(run.came({0x00, -1, -1}, from)) << "the activation asked the unit its band";
    EXPECT_EQ(r.client.command("SET RF ON"), "1");
    if (HasFailure())
        std::cout << "GET ERR: " << r.client.command("GET ERR").toStdString() << "\n";
    EXPECT_EQ(r.client.command("GET RF"), "1");
    EXPECT_TRUE(run.waitHpa(kBothOn, 10000));
    EXPECT_EQ(r.client.command("SET RF OFF"), "1");
    EXPECT_TRUE(run.waitHpa(kBothOff, 10000));
    printOnFailure(run);
}
