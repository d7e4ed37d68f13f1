// A link that breaks while a run is on, on the user's road: the real program with RF on against
// the simulated unit as a process, driven by a remote client. The unit goes away (its pty hangs
// up, as a serial adapter pulled out does) or answers every frame with a frame error; the run
// ends with the carriers off, the client is told, and the program comes back to work.
#include "core/ui/ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <tuple>

namespace {

// The screen a run is on: the analyzer screen (frequency mode) or the main field screen.
struct Screen {
    const char* what;
    bool analyzer;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

// The main field screen's activation runs after the handler that showed the screen, so after
// SET SCREEN 0 has answered, and ends with the unit's idle state: both HPA-off pairs (0.3 s
// apart), then both carriers at 16.0 dBm. Waits for its last frame, the level of carrier 2: a
// command sent before it is served inside the activation's waits, and the rest of the idle
// frames then follow that command's run (off frames after a run's own off frames).
bool waitIdleState(ProgramRun& run, std::size_t from)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        const auto& all = run.frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].hex.startsWith(QLatin1String("AA 07 00 03 02 00 A0")))
                return true;
        QThread::msleep(20);
    }
    return false;
}

// Back to the main field screen and, for a run on the analyzer screen, to it again: the main
// field screen's activation starts the link over after a failure.
void startOver(ProgramRun& run, RemoteClient& client, bool analyzer)
{
    if (!analyzer) {
        ASSERT_EQ(client.command("SET SCREEN 1"), "1");
    }
    const std::size_t from = run.frames().size();
    ASSERT_EQ(client.command("SET SCREEN 0"), "1");
    ASSERT_TRUE(waitIdleState(run, from)) << "the activation set the unit's idle state";
    if (analyzer) {
        ASSERT_EQ(client.command("SET SCREEN 1"), "1");
        ASSERT_EQ(client.command("SET MODE 0"), "1");
    }
}

// RF on through the device's link, and the device goes away mid-run: the run ends on the
// time-out path (its "1" comes without a request, GET RF says 0, the time-out message is held).
void loseTheDeviceMidRun(RfOnRun& r, bool analyzer)
{
    ASSERT_TRUE(programsBuilt());
    ASSERT_TRUE(r.start(analyzer, true));
    ASSERT_TRUE(r.run->stopUnit());
    EXPECT_EQ(r.client.readLine(30000), "1") << "the run did not end";
    EXPECT_EQ(r.client.command("GET RF"), "0");
    EXPECT_TRUE(r.client.message().startsWith("RS-232C communication error / Response timeout ("));
}

// RF on at the first try: the carriers come on; then RF off with every off frame.
void rfOnAtTheFirstTry(RfOnRun& r)
{
    ProgramRun& run = *r.run;
    const std::size_t from = run.frames().size();
    ASSERT_EQ(r.client.command("SET RF ON"), "1");
    EXPECT_EQ(r.client.command("GET RF"), "1");
    bool hpaOn = false;
    const auto& all = run.frames();
    for (std::size_t i = from; i < all.size(); ++i)
        hpaOn = hpaOn || (all[i].command == 0x02 && all[i].data == 1);
    EXPECT_TRUE(hpaOn) << "the carriers came on";
    const std::size_t on = run.frames().size();
    EXPECT_EQ(r.client.command("SET RF OFF"), "1");
    EXPECT_EQ(lastHpaOff(run, on), kAllHpaOff);
}

// Each test starts with the run whose device went away.
class LinkLossDuringRun : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { loseTheDeviceMidRun(r, GetParam().analyzer); }

    RfOnRun r;
};

// The device goes away mid-run: the run ends on the time-out path (its "1" comes without a
// request, GET RF says 0, the time-out message is held once), and a close while it is gone
// still ends, saves KTRN.CFG and says that the off frames could not be delivered.
TEST_P(LinkLossDuringRun, DeviceGoneEndsTheRunOnceAndTheCloseSaysSo)
{
    ProgramRun& run = *r.run;
    EXPECT_EQ(r.client.message(), "0") << "the time-out message is held once";
    // RF on again while the device is gone: refused with the link's failure, no second message.
    EXPECT_EQ(r.client.command("SET RF ON"), "0");
    EXPECT_EQ(r.client.command("GET RF"), "0");

    QFile::remove(r.dir.filePath("KTRN.CFG"));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.pim.waitForFinished(15000)) << "the close hung";
    EXPECT_EQ(run.pim.exitCode(), 0);
    EXPECT_EQ(statusLine(r.dir.filePath("KTRN.CFG")), "Status : 3");
    const QString err = run.stderrText();
    EXPECT_TRUE(err.contains("PIM: RS-232C Error: The HPA-off frames could not be delivered to the RF unit"))
        << err.toStdString();
}

// The device goes away mid-run and comes back under the same name: the main field screen's
// activation starts the link over on it, so RF comes on at the first try. While the device is
// still away the activation fails as a time-out does, with no second message.
TEST_P(LinkLossDuringRun, DeviceBackUnderItsNameWorksAfterTheMainFieldScreen)
{
    const Screen& s = GetParam();
    ProgramRun& run = *r.run;

    // Back to the main field screen while the device is still away: nothing more is shown.
    if (!s.analyzer) {
        ASSERT_EQ(r.client.command("SET SCR 1"), "1");
    }
    ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    EXPECT_EQ(r.client.message(), "0");
    ASSERT_EQ(r.client.command("SET SCR 1"), "1");  // away again, for the next activation

    // The device is back under its name.
    ASSERT_FALSE(run.startUnit().isEmpty());
    const std::size_t back = run.frames().size();
    ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    EXPECT_TRUE(run.waitFrame(0x00, back)) << "the activation's band query reached the unit";
    rfOnAtTheFirstTry(r);
    EXPECT_EQ(r.client.message(), "0");
}

INSTANTIATE_TEST_SUITE_P(Screens, LinkLossDuringRun,
                         ::testing::Values(Screen{"Analyzer", true}, Screen{"MainField", false}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.what); });

// A serial adapter between the program and the unit, pulled out during a run and put back: the
// unit never lost its power, so its amplifiers stay on when the run's off frames cannot reach it.
class AdapterPulledDuringRun : public ::testing::TestWithParam<Screen> {};

// The run ends without its off frames reaching the unit, which transmits on; while the adapter
// is out the program stays near idle; the moment it is back under its name (5 s later) both
// HPA-off pairs reach the unit before any other frame, with no command from anyone. The program
// still says RF off, shows no second message, and its link stays failed until it is started
// over, after which RF comes on at the first try and goes off again.
TEST_P(AdapterPulledDuringRun, UnitSwitchedOffAsSoonAsItIsBackWithNoCommand)
{
    ASSERT_TRUE(programsBuilt());
    RfOnRun r;
    r.viaAdapter = true;
    ASSERT_TRUE(r.start(GetParam().analyzer));
    ProgramRun& run = *r.run;
    const std::array<bool, 2> bothOn{true, true}, bothOff{false, false};
    ASSERT_TRUE(run.waitHpa(bothOn, 10000));

    ASSERT_TRUE(run.pullAdapter());
    QElapsedTimer away;
    away.start();
    EXPECT_EQ(r.client.readLine(30000), "1") << "the run did not end";
    EXPECT_EQ(r.client.command("GET RF"), "0");
    EXPECT_TRUE(r.client.message().startsWith("RS-232C communication error / Response timeout ("));
    EXPECT_EQ(run.hpaOn(), bothOn) << "off frames reached the unit without its adapter";

    // While the device is gone the program stays near idle (a generous bound for a busy machine).
    const double load = run.cpuShare(3000);
    std::cout << "CPU while the device is gone: " << load * 100.0 << " % of a core\n";
    EXPECT_GE(load, 0.0);
    EXPECT_LT(load, 0.05);

    if (away.elapsed() < 5000)
        QThread::msleep(static_cast<unsigned long>(5000 - away.elapsed()));
    const std::size_t back = run.frames().size();
    ASSERT_TRUE(run.plugAdapter());
    EXPECT_TRUE(run.waitHpa(bothOff, 10000)) << "the unit still transmits 10 s after its device came back";
    // The path-off frame of HPA 2 follows its HPA-off frame.
    for (QElapsedTimer t; run.frames().size() < back + 4 && (!t.isValid() || t.elapsed() < 5000);) {
        if (!t.isValid())
            t.start();
        QThread::msleep(50);
    }

    // The first frames the unit got are both HPA-off pairs (command, carrier, data byte).
    std::vector<std::tuple<int, int, int>> first;
    const auto& all = run.frames();
    for (std::size_t i = back; i < all.size() && first.size() < 4; ++i)
        first.emplace_back(all[i].command, all[i].index, all[i].data);
    const std::vector<std::tuple<int, int, int>> pairs{{0x02, 1, 0}, {0x05, 1, 1}, {0x02, 2, 0}, {0x05, 2, 1}};
    EXPECT_EQ(first, pairs);

    EXPECT_EQ(r.client.command("GET RF"), "0");
    EXPECT_EQ(r.client.message(), "0") << "one link message per run of the program";
    EXPECT_EQ(r.client.command("SET RF ON"), "0") << "the failed link refuses until a start-over";
    EXPECT_EQ(r.client.command("GET RF"), "0");
    // Started over, the link works: RF on at the first try, then off with the unit's amplifiers.
    startOver(run, r.client, GetParam().analyzer);
    ASSERT_EQ(r.client.command("SET RF ON"), "1");
    EXPECT_EQ(r.client.command("GET RF"), "1");
    EXPECT_TRUE(run.waitHpa(bothOn, 10000));
    EXPECT_EQ(r.client.command("SET RF OFF"), "1");
    EXPECT_TRUE(run.waitQuiet(1000, 20000));
    EXPECT_EQ(run.hpaOn(), bothOff);
}

INSTANTIATE_TEST_SUITE_P(Screens, AdapterPulledDuringRun,
                         ::testing::Values(Screen{"Analyzer", true}, Screen{"MainField", false}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.what); });

// A frame error on every reply during a run, and the unit answering properly again later.
struct FrameErrorCase {
    const char* what;
    bool analyzer;
    const char* fault;   // setting line for the unit
    const char* reason;  // the link message's reason
};

void PrintTo(const FrameErrorCase& c, std::ostream* os) { *os << c.what; }

class FrameErrorsDuringRun : public ::testing::TestWithParam<FrameErrorCase> {};

// A frame error that outlasts its resends ends the run: every off frame reaches the unit, the
// message follows the off frames, the client gets the run's "1" and GET RF says 0. Once the unit
// answers properly again and the link is started over, RF comes on at the first try.
TEST_P(FrameErrorsDuringRun, EndTheRunWithTheCarriersOffAndRfComesBack)
{
    ASSERT_TRUE(programsBuilt());
    const FrameErrorCase& c = GetParam();
    RfOnRun r;
    ASSERT_TRUE(r.start(c.analyzer));
    ProgramRun& run = *r.run;
    const std::size_t before = run.frames().size();

    run.unitSetting(c.fault);
    EXPECT_EQ(r.client.readLine(30000), "1") << "the run did not end";
    EXPECT_EQ(lastHpaOff(run, before), kAllHpaOff);
    EXPECT_EQ(r.client.command("GET RF"), "0");
    EXPECT_EQ(r.client.message(),
              "RS-232C communication error / " + QByteArray(c.reason) + " (09)");

    run.unitSetting("clear-faults");
    startOver(run, r.client, c.analyzer);
    rfOnAtTheFirstTry(r);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FrameErrorsDuringRun,
    ::testing::Values(FrameErrorCase{"BadChecksum_Analyzer", true, "fault bad-checksum:-1", "Checksum error"},
                      FrameErrorCase{"Status5_MainField", false, "fault status5:-1", "Invalid or missing header"},
                      FrameErrorCase{"BadTerminator_MainField", false, "fault bad-terminator:-1",
                                     "Lost or incomplete data packet"},
                      FrameErrorCase{"Status4_Analyzer", true, "fault status4:-1", "Invalid data length"}),
    [](const ::testing::TestParamInfo<FrameErrorCase>& i) { return std::string(i.param.what); });

} // namespace
