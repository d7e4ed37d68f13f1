// A client's run on the user's road, the real program against the simulated unit as processes:
// a sweep direction asked while a sweep runs is refused and the run goes on, every reply in its
// place; and a client that leaves while the carriers are being switched on ends the start where
// it is, so no amplifier comes on after the off frames.
#include "core/ui/ProgramRun.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The client's continuous sweep on the analyzer screen, measuring.
void startContinuousSweep(ClientRun& r)
{
    RemoteClient& c = r.client;
    ASSERT_EQ(c.command("SET SCR 1"), "1");
    ASSERT_EQ(c.command("SET MOD 2"), "1");
    ASSERT_EQ(c.command("SET SWP CON"), "1");
    const std::size_t before = r.run->frames().size();
    ASSERT_EQ(c.command("SET RF ON"), "1");
    ASSERT_TRUE(r.run->waitFrame(0x09, before)) << "the sweep measures";
}

// A continuous sweep under remote control. SET SDIR would plan the sweep anew under its running
// loop (on WCDMA the upper side holds no order: the list of orders empties and the next step
// ends the run with a run-time error, whose "1" then answers the client's next command); while
// RF is on it is refused as BAND is, and the run goes on.
TEST(SweepUnderClient, SweepDirectionDuringTheRunIsRefusedAndEveryReplyStaysInItsPlace)
{
    ASSERT_TRUE(programsBuilt());
    ClientRun r;
    ASSERT_TRUE(r.start());
    RemoteClient& c = r.client;
    startContinuousSweep(r);
    if (HasFatalFailure())
        return;

    EXPECT_EQ(c.command("SET F1 2120"), "0");
    EXPECT_EQ(c.command("SET SDIR 2"), "0");
    EXPECT_EQ(c.command("GET ERR"), "RF Signal is not Off State.");
    EXPECT_EQ(c.command("SET STM 15"), "1");
    // The sweep still runs on its plan: measure frames keep coming.
    const std::size_t asked = r.run->frames().size();
    EXPECT_TRUE(r.run->waitFrame(0x09, asked));
    EXPECT_EQ(c.command("GET RF"), "1");
    EXPECT_EQ(c.command("GET MSG"), "0") << "no run-time error ended the run";

    EXPECT_EQ(c.command("SET RF OFF"), "1");
    EXPECT_EQ(c.command("GET RF"), "0");
    EXPECT_TRUE(c.command("*IDN?").endsWith("S/N:12345678")) << "the replies are in step";
    EXPECT_EQ(c.command("SET SDIR 1"), "1") << "with RF off the direction is set";
}

// A client that sends its screen, mode and RF on at once: the analyzer screen's activation draws
// its placeholder markers ("ALL", orders 3, 5 and 7 on PCS1900 at 1930 and 1955 MHz), each with an
// event pass, and the client's RF on is served in one of them, its whole run with it. After RF
// off every slot shows the run's last level, as GET IMA says: none is left at "-198.0" by
// placeholders drawn after the run.
TEST(SweepUnderClient, ARunStartedDuringTheAnalyzersActivationKeepsEveryLevelItMeasured)
{
    ASSERT_TRUE(programsBuilt());
    ClientRun r;
    ASSERT_TRUE(r.start({{"Equipment : WCDMA", "Equipment : PCS1900"},
                         {"RX Start Frequency :  1920 ", "RX Start Frequency :  1850 "},
                         {"RX Stop Frequency :  2060 ", "RX Stop Frequency :  1910 "},
                         {"Carrier1 Start Frequency :  2110 ", "Carrier1 Start Frequency :  1930 "},
                         {"Carrier1 Stop Frequency :  2170 ", "Carrier1 Stop Frequency :  1990 "},
                         {"Carrier2 Start Frequency :  2110 ", "Carrier2 Start Frequency :  1930 "},
                         {"Carrier2 Stop Frequency :  2170 ", "Carrier2 Stop Frequency :  1990 "},
                         {"Current Carrier1 Frequency :  2140.5 ", "Current Carrier1 Frequency :  1930 "},
                         {"Current Carrier2 Frequency :  2165 ", "Current Carrier2 Frequency :  1955 "}},
                        {"--band", "2"}));
    RemoteClient& c = r.client;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(c.command("SET SCR 0"), "1");
        ASSERT_TRUE(r.run->waitQuiet(500, 20000));
        c.send("SET SCR 1\r\nSET MOD 0\r\nSET RF ON\r\n");
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(c.readLine(30000), "1");
        // The run's second measure command goes out once its first step has shown every slot.
        const std::size_t on = r.run->frames().size();
        ASSERT_TRUE(r.run->waitFrame(0x09, on, 2)) << "the run measures";
        ASSERT_EQ(c.command("SET RF OFF"), "1");
        const QByteArray ima = c.command("GET IMA");
        const QList<QByteArray> f = ima.split(',');
        ASSERT_EQ(f.size(), 10) << ima.constData();
        EXPECT_EQ(QList<QByteArray>({f[1], f[4], f[7]}), QList<QByteArray>({"3", "5", "7"})) << ima.constData();
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_NE(f[3 * slot], "-198.0") << "slot " << slot << ": " << ima.constData();
    }
}

// Where the stop comes: in the wait between path k's on frame and HPA k's, on either screen.
struct StartStop {
    const char* what;
    bool analyzer;
    int hpa;
};

void PrintTo(const StartStop& s, std::ostream* os) { *os << s.what; }

class StopDuringTheStart : public ::testing::TestWithParam<StartStop> {};

// The client's connection lost ends its run as RF off does; here it comes while the program waits
// to switch HPA k on after path k (the unit answers path k's on frame late, and the client leaves
// meanwhile). The off frames go out inside that wait; after them no HPA-on frame, and both
// amplifiers stay off.
TEST_P(StopDuringTheStart, NoAmplifierComesOnAfterTheOffFrames)
{
    ASSERT_TRUE(programsBuilt());
    const StartStop& s = GetParam();
    ClientRun r;
    ASSERT_TRUE(r.start());
    ProgramRun& run = *r.run;
    if (s.analyzer) {
        ASSERT_EQ(r.client.command("SET SCR 1"), "1");
        ASSERT_EQ(r.client.command("SET MOD 0"), "1");
    } else {
        ASSERT_EQ(r.client.command("SET SCR 0"), "1");
    }
    ASSERT_TRUE(run.waitQuiet(1000, 20000));

    // The reply to path k's on frame comes 2 s late (within the link's 2.5 s reply wait).
    run.unitSetting(QString("fault delay=2000:1:05:%1").arg(s.hpa - 1));
    const std::size_t from = run.frames().size();
    r.client.send("SET RF ON\r\n");
    auto pathOn = [&] {
        const auto& all = run.frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].command == 0x05 && all[i].index == s.hpa && all[i].data == 0)
                return true;
        return false;
    };
    for (QElapsedTimer t; !pathOn() && (!t.isValid() || t.elapsed() < 30000);) {
        if (!t.isValid())
            t.start();
        QThread::msleep(10);
    }
    ASSERT_TRUE(pathOn()) << "path " << s.hpa << " was switched on";
    r.client.close();

    // After the late reply: the frames of the stop, and whatever follows them.
    const std::size_t left = run.frames().size();
    ASSERT_TRUE(run.waitFrame(0x02, left)) << "an HPA frame followed";
    ASSERT_TRUE(run.waitQuiet(1000, 20000));
    const auto& all = run.frames();
    std::size_t firstOff = all.size();
    for (std::size_t i = from; i < all.size() && firstOff == all.size(); ++i)
        if (all[i].command == 0x02 && all[i].data == 0)
            firstOff = i;
    ASSERT_LT(firstOff, all.size()) << "the off frames went out";
    std::array<int, 3> hpa{-1, -1, -1};
    for (std::size_t i = from; i < all.size(); ++i) {
        if (all[i].command != 0x02 || all[i].index < 1 || all[i].index > 2)
            continue;
        hpa[static_cast<std::size_t>(all[i].index)] = all[i].data;
        EXPECT_FALSE(i > firstOff && all[i].data == 1)
            << "HPA " << all[i].index << " switched on after the off frames";
    }
    EXPECT_EQ(hpa[1], 0) << "HPA 1 ends off";
    EXPECT_EQ(hpa[2], 0) << "HPA 2 ends off";
}

INSTANTIATE_TEST_SUITE_P(
    Places, StopDuringTheStart,
    ::testing::Values(StartStop{"BeforeHpa1_Analyzer", true, 1}, StartStop{"BeforeHpa2_Analyzer", true, 2},
                      StartStop{"BeforeHpa2_MainField", false, 2}),
    [](const ::testing::TestParamInfo<StartStop>& i) { return std::string(i.param.what); });

} // namespace

// A client's continuous sweep; the client asks for frequency or time mode meanwhile. The screen
// disables those buttons during a sweep, and the run's kind is fixed at its start: the change is
// refused with its reason, the sweep goes on in sweep mode, SET RF OFF ends it with its "1", and
// every command after it is answered (the port never waits behind the ended run).
TEST(SweepUnderClient, AModeChangeDuringTheSweepIsRefusedAndThePortAnswersAfterIt)
{
    ASSERT_TRUE(programsBuilt());
    for (const char* change : {"SET MOD 1", "SET MOD 0"}) {
        SCOPED_TRACE(change);
        ClientRun r;
        ASSERT_TRUE(r.start());
        RemoteClient& c = r.client;
        ASSERT_EQ(c.command("SET STM CON"), "1");
        startContinuousSweep(r);
        if (HasFatalFailure())
            return;

        EXPECT_EQ(c.command(change), "0");
        EXPECT_EQ(c.command("GET ERR"), "RF Signal is not Off State.");
        EXPECT_EQ(c.command("GET MOD"), "2");
        const std::size_t asked = r.run->frames().size();
        EXPECT_TRUE(r.run->waitFrame(0x09, asked)) << "the sweep goes on";

        EXPECT_EQ(c.command("SET RF OFF"), "1");
        EXPECT_TRUE(r.run->waitHpa({false, false}, 10000));
        EXPECT_EQ(c.command("GET RF", 10000), "0");
        EXPECT_TRUE(c.command("GET INFO", 10000).startsWith("10.2Inch, V2.2.3, "));
        EXPECT_EQ(c.command("SET AGING OFF", 10000), "1");
        EXPECT_EQ(c.command(change, 10000), "1") << "with the sweep over the mode changes";
    }
}
