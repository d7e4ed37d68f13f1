// The main field screen's activation over a real pseudo-terminal on the real clock: the program
// starts on its configured port, the simulated unit is served on the other side, and the
// activation's frames come in their order with their waits between them.
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/SerialPortBase.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMainTop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

namespace {

struct Frame {
    int64_t ms;
    int command;
    int data;  // first data byte, -1 without
};

} // namespace

class FieldPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        appexit::setHook([](int) {});
        unit.setBandCode(0);
        std::string error;
        ASSERT_TRUE(server.open(&error)) << error;
        server.start();
        testsupport::writeAll(box.file("PIM.ini"),
                              ("[Ports]\r\nCOM1=" + server.slavePath() + "\r\n").c_str());
        QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"),
                    box.file("KTRN.CFG"));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << seriallink::frameLog().dump().toStdString() << std::flush;
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        seriallink::port().close();
        server.stop();
        resetProgramState();
        appexit::setHook(nullptr);
    }

    // The frames the unit took, the field screen's RSSI poll left out.
    std::vector<Frame> frames() const
    {
        std::vector<Frame> out;
        for (const auto& r : unit.log())
            if (r.bytes[3] != 0x09)
                out.push_back({r.ms, r.bytes[3], r.bytes.size() > 7 ? r.bytes[5] : -1});
        return out;
    }

    // Processes events until the unit has both idle levels after the last band select and the
    // activation has had their replies.
    bool waitForIdle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const auto f = frames();
            if (f.size() >= 2 && f.back().command == 0x03 && f[f.size() - 2].command == 0x03 &&
                !forms::get<frmMainTop>()->activationUnderWay())
                return true;
        }
        return false;
    }

    // Checks the band query, band select and idle frames that end `f`, and the waits between.
    void checkActivation(const std::vector<Frame>& f)
    {
        const std::vector<std::pair<int, int>> expected{
            {0x00, 1}, {0x00, 1}, {0x0E, 0}, {0x71, 0}, {0x08, 2},    {0x07, 0},
            {0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}, {0x03, 0x00}, {0x03, 0x00}};
        ASSERT_GE(f.size(), expected.size());
        const std::vector<Frame> a(f.end() - static_cast<std::ptrdiff_t>(expected.size()), f.end());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(a[i].command, expected[i].first) << i;
            EXPECT_EQ(a[i].data, expected[i].second) << i;
        }
        // 0.3 s between the band queries and between each HPA off and its path off.
        EXPECT_GE(a[1].ms - a[0].ms, 300);
        EXPECT_GE(a[7].ms - a[6].ms, 300);
        EXPECT_GE(a[9].ms - a[8].ms, 300);
        // No wait of its own elsewhere. The exchanges take milliseconds on an idle machine and
        // a loaded one stretches them; the activation's exact waits are checked on the virtual
        // clock (FieldActivation), so here the bound only catches a stall.
        EXPECT_LT(a[6].ms - a[2].ms, 5000);
    }

    testsupport::Sandbox box{false};  // a real line needs the real clock
    RfUnitSim unit;
    PtyServer server{unit};
};

TEST_F(FieldPty, IdleSequenceWithItsWaits)
{
    frmMDI::Start();
    ASSERT_TRUE(waitForIdle(60000));  // only a hang waits that long
    EXPECT_EQ(G.Flush_Rx, 1);
    checkActivation(frames());
    EXPECT_TRUE(box.responder.messageTexts().isEmpty());
    EXPECT_TRUE(forms::get<frmMainTop>()->Timer_rssi->Enabled());

    // After a link failure the activation clears it before its band query and sets the unit up
    // again.
    G.Comm_Fail = 1;
    unit.clearLog();
    forms::get<frmMainTop>()->Form_Activate();
    ASSERT_TRUE(waitForIdle(60000));
    checkActivation(frames());
    EXPECT_EQ(G.Comm_Fail, 0);
}
