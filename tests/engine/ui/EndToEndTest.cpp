// The measurement road end to end: the program started as the real one starts, its instrument
// port on a pseudo-terminal served by rfunit-sim running as a program of its own with a PIM
// source of -110 dBm, on the real clock. RF goes on while the main field screen is active and
// shows the matching level; RF off sends the off frames.
#include "common/AwaitedRun.h"
#include "common/TestSupport.h"

#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "engine/ImFreq.h"
#include "engine/LogRows.h"
#include "engine/ResultDisplay.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const QString kSim = QStringLiteral(PIM_BINARY_DIR) + "/sim/rfunit-sim";

struct Frame {
    int command = -1;
    int index = -1;
    QStringList data;  // data bytes, hex
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        appexit::setHook([](int) {});
        sim.start(kSim, {"--log", "--band", "0", "--pim-dbm", "-110", "--noise", "0"});
        ASSERT_TRUE(sim.waitForStarted(30000));
        ASSERT_TRUE(sim.waitForReadyRead(30000));
        const QRegularExpressionMatch m =
            QRegularExpression("(/dev/\\S+)").match(QString::fromLatin1(sim.readLine()));
        ASSERT_TRUE(m.hasMatch());
        testsupport::writeAll(box.file("PIM.ini"), ("[Ports]\r\nCOM1=" + m.captured(1) + "\r\n").toLatin1());
        QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/ktrn_wcdma.cfg", box.file("KTRN.CFG"));
    }

    void TearDown() override
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetProgramState();
        appexit::setHook(nullptr);
        sim.kill();
        sim.waitForFinished(30000);
    }

    // Runs the program (real clock) until `done` holds; the bound only stops a hang.
    static bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000)
            clk::waitWithEvents(50);
        return done();
    }

    // The start-up is over: the main field screen is active and polls the RSSI.
    static bool started()
    {
        return forms::loaded<frmMainTop>() && forms::get<frmMainTop>()->Timer_rssi->Enabled();
    }

    // The unit has received carrier 2's path-off frame after position `from`: the off frames are in.
    bool offFramesIn(std::size_t from)
    {
        const std::vector<Frame> all = frames();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].command == 0x05 && all[i].index == 2)
                return true;
        return false;
    }

    // The frames the unit logged so far.
    std::vector<Frame> frames()
    {
        sim.waitForReadyRead(0);
        log += sim.readAllStandardError();
        std::vector<Frame> out;
        for (const QByteArray& line : log.split('\n')) {
            const QStringList f = QString::fromLatin1(line.trimmed()).split(' ', Qt::SkipEmptyParts);
            if (f.size() < 7 || f[1] != "RX")
                continue;
            Frame fr;
            fr.command = f[5].toInt(nullptr, 16);
            fr.index = f[6].toInt(nullptr, 16);
            fr.data = f.mid(7, f.size() - 9);
            out.push_back(fr);
        }
        return out;
    }

    testsupport::Sandbox box{false};
    QProcess sim;
    QByteArray log;
};

} // namespace

TEST_F(EndToEndTest, RfOnFromTheMainFieldScreenShowsTheLevelAndRfOffSendsTheOffFrames)
{
    frmMDI::Start();
    ASSERT_TRUE(waitUntil(started));  // the start-up and the main field screen's activation
    ASSERT_EQ(G.Analyzer_On, 0);
    ASSERT_EQ(G.Unit_Band, "WCDMA");
    ASSERT_EQ(G.Comm_Fail, 0);

    // Carriers 2110 and 2170 MHz at 43 dBm: the main field screen measures IM3 at 2050 MHz.
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    par->CWeditfreq(1).setValue(2110);
    par->CWeditfreq(2).setValue(2170);
    forms::frmswppara_()->CWeditswpfreq(1).setValue(2110);
    forms::frmswppara_()->CWeditswpfreq(2).setValue(2170);
    G.Cfg_Applying = 0;
    G.Tx_Level = {43.0f, 43.0f};
    par->CWeditpower(1).setValue(43);
    par->CWeditpower(2).setValue(43);
    par->CWeditoffset(1).setValue(0);
    G.Spu_Time = 0;
    Calc_IM_Freq(2110.0f, 2170.0f, imfreq::Screen::MainField);
    ASSERT_EQ(G.Im_Freq[1], 3.0f);

    frmMain* analyzer = forms::get<frmMain>();
    frmMainTop* field = forms::get<frmMainTop>();
    // The main field screen's RF button forwards to the analyzer screen's; while it has no
    // handler of its own, the analyzer screen's button is pressed with the field screen active.
    (void)analyzer;

    QString shown, row, power1, maxText, minText, delta;
    float dbc = 0;
    std::size_t offFrom = 0;
    // RF on for 4 s and at least one logged measurement (a loaded machine takes longer).
    QElapsedTimer since;
    since.start();
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool measured = G.Log_Rows && !G.Log_Rows->isEmpty();
        if ((since.elapsed() < 4000 || !measured) && since.elapsed() < 60000)
            return;
        watch.stop();
        shown = field->lblimdbc(0).Caption();
        power1 = field->lblpower(1).Caption();
        maxText = field->txt_max->Text();
        minText = field->txt_min->Text();
        delta = field->txt_Delta->Text();
        dbc = G.Meas_Val[12];
        row = G.Log_Rows && !G.Log_Rows->isEmpty() ? G.Log_Rows->row(G.Log_Rows->size() - 1) : QString();
        clk::waitWithEvents(200);
        offFrom = frames().size();
        field->CWbtnRF_Click();
    });
    watch.start();
    field->CWbtnRF_Click();
    testsupport::untilRfRunEnds();
    watch.stop();
    EXPECT_TRUE(waitUntil([&] { return offFramesIn(offFrom); }));

    // -110 dBm against carriers of 43.00 dBm (each within a few hundredths).
    EXPECT_NEAR(dbc, -153.0f, 0.1f);
    EXPECT_EQ(shown, engine::levelText(dbc));
    EXPECT_TRUE(shown == "-153.0" || shown == "-152.9" || shown == "-153.1") << shown.toStdString();
    EXPECT_TRUE(row.contains(",3,2050.0,")) << row.toStdString();
    // The carrier read-out and the run's extremes along the level bar (a steady source: the
    // extremes lie within a tenth of the level shown).
    EXPECT_NEAR(power1.toDouble(), 43.0, 0.1) << power1.toStdString();
    EXPECT_NEAR(maxText.toDouble(), shown.toDouble(), 0.15) << maxText.toStdString();
    EXPECT_NEAR(minText.toDouble(), shown.toDouble(), 0.15) << minText.toStdString();
    EXPECT_NEAR(delta.toDouble(), 0.0, 0.25) << delta.toStdString();
    EXPECT_TRUE(row.endsWith(",-110.0")) << row.toStdString();

    const std::vector<Frame> all = frames();
    ASSERT_GT(all.size(), offFrom);
    std::vector<Frame> off(all.begin() + static_cast<std::ptrdiff_t>(offFrom), all.end());
    // Frames of the step that was under way may come first.
    while (!off.empty() && off.front().command != 0x0C)
        off.erase(off.begin());
    const std::vector<std::tuple<int, int, QStringList>> want = {
        {0x0C, 0, {"00"}},       {0x71, 0, {"00"}},       {0x03, 1, {"00", "A0"}},
        {0x02, 1, {"00"}},       {0x05, 1, {"01"}},       {0x03, 2, {"00", "A0"}},
        {0x02, 2, {"00"}},       {0x05, 2, {"01"}},
    };
    ASSERT_GE(off.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(off[i].command, std::get<0>(want[i])) << i;
        EXPECT_EQ(off[i].index, std::get<1>(want[i])) << i;
        EXPECT_EQ(off[i].data, std::get<2>(want[i])) << i;
    }
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
}

// A sweep over the pty: the analyzer screen from the main field screen's button, sweep mode, RF
// on. Each step sends carrier 1 and its level, carrier 2 and its level, then the measure command;
// points reach the sweep graph; RF off sends the off frames.
TEST_F(EndToEndTest, SweepOverThePtyStepsTheCarriersAndPlotsThePoints)
{
    frmMDI::Start();
    ASSERT_TRUE(waitUntil(started));
    ASSERT_EQ(G.Unit_Band, "WCDMA");
    ASSERT_EQ(G.Comm_Fail, 0);
    G.Tx_Level = {43.0f, 43.0f};
    G.Spu_Time = 0;

    frmMainTop* field = forms::get<frmMainTop>();
    field->CWbtnselect(1).setValue(true);  // ANALYZER
    ASSERT_TRUE(waitUntil([] { return G.Analyzer_On == 1; }));
    frmMain* analyzer = forms::get<frmMain>();
    analyzer->CWbtnmode(2).setValue(true);
    ASSERT_TRUE(waitUntil([] { return G.Meas_Mode == 2; }));
    ASSERT_GT(G.Sweep_Order[0], 0) << "no IM order of the sweep starts falls in the receive band";

    // RF goes off once a few points are drawn (or after 30 s: a loaded machine is slow).
    int points = 0;
    std::size_t offFrom = 0;
    QElapsedTimer since;
    since.start();
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        points = analyzer->CWGraph3->Plots(1).PointCount() + analyzer->CWGraph3->Plots(2).PointCount();
        if (points < 6 && since.elapsed() < 30000)
            return;
        watch.stop();
        offFrom = frames().size();
        analyzer->CWbtngen->setValue(false);
    });
    watch.start();
    analyzer->CWbtngen->setValue(true);
    testsupport::untilRfRunEnds();
    watch.stop();
    EXPECT_TRUE(waitUntil([&] { return offFramesIn(offFrom); }));

    EXPECT_GE(points, 6);
    const std::vector<Frame> all = frames();
    // The steps' frames: 01 (carrier 1), 03, 01 (carrier 2), 03, 09; the carrier-1 frequency
    // changes from one step to the next.
    QStringList f1s;
    int measures = 0;
    for (std::size_t i = 0; i + 4 < offFrom && i + 4 < all.size(); ++i) {
        if (all[i].command == 0x01 && all[i].index == 1 && all[i + 1].command == 0x03 &&
            all[i + 2].command == 0x01 && all[i + 2].index == 2 && all[i + 3].command == 0x03 &&
            all[i + 4].command == 0x09) {
            ++measures;
            f1s << all[i].data.join(QString());
        }
    }
    EXPECT_GT(measures, 3);
    f1s.removeDuplicates();
    EXPECT_GT(f1s.size(), 2) << f1s.join(' ').toStdString();
    // RF off: the off frames follow the run (after the end of its cycle).
    bool offSent = false;
    for (std::size_t i = offFrom; i + 1 < all.size(); ++i)
        offSent = offSent || (all[i].command == 0x0C && all[i + 1].command == 0x71);
    EXPECT_TRUE(offSent);
    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_TRUE(box.responder.seen.isEmpty()) << box.responder.messageTexts().join(" | ").toStdString();
}
