// Band changes the unit reports, one after another, each found by the main field screen's
// activation and restarting the real program in its own process, with a remote client on every
// road to it: the analyzer screen shown, the band changed, the field screen shown again; both
// screen changes sent at once (the field screen's activation then runs while the analyzer's
// activation still waits in an event pass of its own); and screen changes during a restart's
// start-up. Run under the sanitizers too, where a screen destroyed under a handler that still
// runs is a report, not a chance crash.
#include "core/ui/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

struct Band {
    int code;
    const char* name;
};

// Each differs from the one before it, the last from the first.
constexpr Band kBands[] = {{3, "GSM"}, {2, "PCS1900"}, {0, "WCDMA"}};

// The frames a restart sends from the field screen's activation that finds the new band to the
// new field screen's idle state, the RSSI poll left out: band query and band select, then the
// start-up (correction table probe and its download, the band query), then the activation
// (band query, band select, the idle state).
std::vector<int> restartFrames()
{
    std::vector<int> c{0x00, 0x00, 0x0E};
    c.insert(c.end(), 1 + 1 + (601 + 31) / 32, 0xC5);
    c.insert(c.end(), {0x00, 0x00});
    c.insert(c.end(), {0x00, 0x00, 0x0E, 0x71, 0x08, 0x07, 0x02, 0x05, 0x02, 0x05, 0x03, 0x03});
    return c;
}

class RestartRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programsBuilt());
        QFile::copy(kGoodConfig, dir.filePath("KTRN.CFG"));
        run = std::make_unique<ProgramRun>(dir.path());
        run->unitSettings = {"--band", "0"};
        port = testsupport::freePort();
        ASSERT_TRUE(run->start(port));
        ASSERT_TRUE(connect());
    }

    void TearDown() override
    {
        // The program's own words (a sanitizer's report of a crash among them).
        if (HasFailure()) {
            run->pim.waitForFinished(3000);
            std::cout << run->stderrText().toStdString() << std::flush;
        }
    }

    bool connect()
    {
        client = std::make_unique<RemoteClient>();
        return client->connectTo(port);
    }

    // The command codes the unit received from position `from` on, the RSSI poll left out.
    std::vector<int> commandsFrom(std::size_t from)
    {
        std::vector<int> out;
        const auto& all = run->frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].command != 0x09)
                out.push_back(all[i].command);
        return out;
    }

    // The program still runs (waiting a moment lets the process object see an end).
    bool alive() { return !run->pim.waitForFinished(100) && run->pim.state() == QProcess::Running; }

    // Line 2 of KTRN.CFG, the band the file was saved with.
    QString equipmentLine()
    {
        const QList<QByteArray> lines = testsupport::readAll(dir.filePath("KTRN.CFG")).split('\n');
        return lines.size() > 1 ? QString::fromLatin1(lines[1]).simplified() : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<RemoteClient> client;
    quint16 port = 0;
};

} // namespace

// Twelve band changes in a row, each road three times, the analyzer screen shown and hidden
// between them: every restart sends its frames, ends on the unit's band, and the program lives
// on with no sanitizer report; it ends as usual at the end.
TEST_F(RestartRoad, ManyBandChangeRestartsInARowOnEveryRoad)
{
    struct Road {
        const char* name;
        bool together;     // both screen changes in one write
        bool goOnAtOnce;   // the client goes on during the restarted program's start-up
        bool changeAgain;  // ... with one more band change
    };
    const Road roads[] = {
        {"the analyzer shown, the band changed, the field screen shown", false, false, false},
        {"the band changed, both screen changes at once", true, false, false},
        {"both screen changes at once again during the start-up", true, true, false},
        {"a band change again during the start-up", true, true, true},
    };
    int current = 2;  // the unit starts on WCDMA
    for (int i = 0; i < 12; ++i) {
        const Road& road = roads[i % 4];
        const Band band = kBands[(current + 1) % 3];
        SCOPED_TRACE(std::string("change ") + std::to_string(i + 1) + " to " + band.name + ": " + road.name);
        ASSERT_TRUE(run->waitQuiet(1000, 60000)) << "the unit is never left idle";
        // The analyzer screen shown and hidden again: no restart while the band is the same.
        ASSERT_EQ(client->command("SET SCR 1"), "1");
        ASSERT_EQ(client->command("SET SCR 0"), "1");
        ASSERT_TRUE(run->waitQuiet(1000, 60000));

        const std::size_t from = run->frames().size();
        if (road.together) {
            run->unitSetting(QString("band %1").arg(band.code));
            client->send("SET SCR 1\r\nSET SCR 0\r\n");
            EXPECT_EQ(client->readLine(20000), "1");
            EXPECT_EQ(client->readLine(20000), "1");
        } else {
            ASSERT_EQ(client->command("SET SCR 1"), "1");
            run->unitSetting(QString("band %1").arg(band.code));
            EXPECT_EQ(client->command("SET SCR 0"), "1");
        }
        current = (current + 1) % 3;
        // The restart ends remote control first; the program then starts up again and greets a
        // client once that start-up is over.
        ASSERT_TRUE(client->waitClosed(30000)) << "no restart";
        ASSERT_TRUE(connect()) << "the restarted program does not listen";
        QByteArrayList expected{"10.2Inch, V2.2.3, " + QByteArray(band.name)};
        QStringList saved{QString("Equipment : ") + band.name};
        if (road.goOnAtOnce) {
            // Found by the start-up's band query or by the activation the screen change brings
            // (a restart from a restart): the program ends on the unit's band either way.
            if (road.changeAgain) {
                current = (current + 1) % 3;
                run->unitSetting(QString("band %1").arg(kBands[current].code));
                expected = {"10.2Inch, V2.2.3, " + QByteArray(kBands[current].name)};
                saved << QString("Equipment : ") + kBands[current].name;
            }
            client->send("SET SCR 1\r\nSET SCR 0\r\n");
            client->readLine(20000);
            client->readLine(20000);
        }
        // Idle, and connected to the program as it runs now (after one more restart, if any).
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(run->waitQuiet(1000, 60000));
            if (!client->waitClosed(0))
                break;
            ASSERT_TRUE(alive()) << "the program died";
            ASSERT_TRUE(connect()) << "the restarted program does not listen";
        }
        ASSERT_TRUE(alive()) << "the program died after the restart";
        const QByteArray info = client->command("GET INFO");
        EXPECT_TRUE(expected.contains(info)) << info.toStdString();
        EXPECT_TRUE(saved.contains(equipmentLine())) << equipmentLine().toStdString();
        if (!road.goOnAtOnce) {
            EXPECT_EQ(commandsFrom(from), restartFrames());
        }
    }
    EXPECT_TRUE(alive());
    const QString err = run->stderrText();
    EXPECT_FALSE(err.contains("AddressSanitizer")) << err.toStdString();
    EXPECT_FALSE(err.contains("runtime error")) << err.toStdString();
    run->signal(SIGTERM);
    ASSERT_TRUE(run->pim.waitForFinished(30000));
    EXPECT_EQ(run->pim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->pim.exitCode(), 0);
}
