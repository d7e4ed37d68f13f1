// KTRN.CFG through the screens: Save_Config writes the hand-written golden files byte for byte,
// Load_Config of such a file followed by Save_Config gives the same bytes back, the apply step
// fills the screens (saved or initial carrier values), damaged files apply nothing and are
// never rewritten by a load, and a save that cannot be written keeps the old file and warns.
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/state/ProgramState.h"
#include "common/TestSupport.h"
#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. A missing fixture
// records a failure and gives an empty array.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(PIM_TESTS_DIR "/core/data") + "/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A fixture with line n (1-based) replaced.
QByteArray withLine(const QByteArray& bytes, int n, const QByteArray& line)
{
    // The files end their lines with CR LF. Splitting at LF leaves the CR on each piece, so the
    // new line needs its own CR and the join puts the LF back. The line n must exist, from 1 to
    // the number of pieces.
    QList<QByteArray> lines = bytes.split('\n');
    lines[n - 1] = line + "\r";
    return lines.join('\n');
}

// What the program holds when it saves one of the golden files: the shared variables and the
// values of the screens' controls.
struct Golden {
    const char* file;
    // The first argument of Save_Config for this file. The tests that save a golden row pass 3 as
    // the second argument.
    int mode;
    const char* band;
    short port, rxStart, rxStop, tx1Start, tx1Stop, tx2Start, tx2Stop;
    double f1;
    float level1;
    double f2;
    float level2;
    double offset, refLine;
    bool alc;
    const char* dualMode;
    const char* bandSet;
    short sound, vswr;
    float barStart, barStop, barRef;
    short spu, rec, rfOn, dtp, timeAxis;
    short secondTx1Start, secondTx1Stop, secondTx2Start, secondTx2Stop, rx2Start, rx2Stop;
    // The state of the parameter editor's CWBtUL switch, not of the analyzer screen's control of
    // the same name.
    bool upper;
    short screenMode;
};

// The order matters: the two failed-save tests take the AWS/PCS row as kGolden[2]. The last row is
// saved in mode 0 and holds zeros for the carriers, levels, offset and reference line.
const Golden kGolden[] = {
    {"ktrn_wcdma.cfg", 1, "WCDMA", 1, 1920, 2060, 2110, 2170, 2110, 2170, 2140.5, 43, 2165, 42.75f, 0.5,
     -120.5, false, "SINGLE", "BAND1", 0, 4, -200, -60, -112.5f, 5, 1, 9, 0, 60, 0, 0, 0, 0, 0, 0, false, 0},
    {"ktrn_lte700ul.cfg", 1, "LTE700UL", 2, 698, 716, 728, 759, 728, 759, 730, 40, 757.5, 40, 0, -95,
     true, "SINGLE", "BAND1", 1, 0, -200, -60, -100, 10, 2, 3, 1, 120, 0, 0, 0, 0, 776, 788, true, 0},
    {"ktrn_aws_pcs.cfg", 1, "AWS/PCS", 3, 1710, 1755, 1930, 2155, 1930, 2155, 1940.5, 35.5f, 2150, 35.5f,
     2.5, -99.5, true, "DUAL", "BAND2", 0, 0, -200, -60, -100, 5, 1, 9, 0, 60, 1930, 2155, 1930, 2155,
     1850, 1910, false, 1},
    {"ktrn_lte700ula_initial.cfg", 0, "LTE700ULA", 1, 698, 716, 728, 759, 728, 759, 0, 0, 0, 0, 0, 0,
     true, "SINGLE", "BAND1", 0, 0, -200, -60, -100, 5, 1, 9, 0, 60, 0, 0, 0, 0, 776, 790, false, 1},
};

class ConfigTest : public ::testing::Test {
protected:
    // The state is reset and the hooks and simulated port are in place before the first screen is
    // created, so that whatever the screens do while loading meets this test's state and port.
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        seriallink::setPort(&port);
        // The start-up loads the parameter editor first, then the analyzer screen.
        forms::frmParameter_();
        forms::get<frmMain>();
    }

    void TearDown() override
    {
        forms::unload<frmswppara>();
        forms::unload<frmMainTop>();
        forms::unload<frmMain>();
        forms::unload<frmParameter>();
        // Deferred deletions normally wait for the event loop, which does not run between tests.
        // Sending them here destroys the unloaded screens while the port is still set, before the
        // next test creates new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The port is a member of this fixture and dies with it, so the link must let go of the
        // pointer first.
        seriallink::setPort(nullptr);
    }

    QString cfg() const { return box.file("KTRN.CFG"); }
    void put(const QByteArray& bytes) { testsupport::writeAll(cfg(), bytes); }
    QByteArray saved() const { return testsupport::readAll(cfg()); }

    // Puts the program in the state that a golden row describes without reading a file, so that
    // Save_Config can be tested apart from Load_Config.
    void hold(const Golden& g)
    {
        G.Eqp_Band = g.band;
        G.Com_Port = g.port;
        G.Band_Width = 2;
        G.Rx_Start = g.rxStart;
        G.Rx_Stop = g.rxStop;
        // The frequency arrays are used from index 1, with carrier 1 at 1 and carrier 2 at 2, and
        // slot 0 is filler. Tx_Level below starts at 0 instead, so carrier 1's level is
        // Tx_Level[0].
        G.Tx_Start = {0, g.tx1Start, g.tx2Start};
        G.Tx_Stop = {0, g.tx1Stop, g.tx2Stop};
        G.Tx_Level = {g.level1, g.level2};
        G.Dual_Mode = g.dualMode;
        G.Band_Set = g.bandSet;
        G.Sound_Set = g.sound;
        G.Vswr_Band = g.vswr;
        G.Bar_Start = g.barStart;
        G.Bar_Stop = g.barStop;
        G.Bar_Ref = g.barRef;
        G.Spu_Time = g.spu;
        G.Rec_Interval = g.rec;
        G.Rf_On_Time = g.rfOn;
        G.Dtp_Unit = g.dtp;
        G.Time_Axis = g.timeAxis;
        G.Tx2_Start = {0, g.secondTx1Start, g.secondTx2Start};
        G.Tx2_Stop = {0, g.secondTx1Stop, g.secondTx2Stop};
        G.Rx2_Start = g.rx2Start;
        G.Rx2_Stop = g.rx2Stop;
        G.Screen_Mode = g.screenMode;
        frmParameter* p = forms::frmParameter_();
        // The flag is up only while the carrier frequencies and the offset are set. It must be
        // back at 0 afterwards, which is also the state a finished Load_Config leaves.
        G.Cfg_Applying = 1;
        p->CWeditfreq(1).setValue(g.f1);
        p->CWeditfreq(2).setValue(g.f2);
        p->CWeditoffset(1).setValue(g.offset);
        G.Cfg_Applying = 0;
        forms::get<frmMain>()->CWeditref->setValue(g.refLine);
        p->CWButton1->setValue(g.alc);
        p->CWBtUL->setValue(g.upper);
    }

    frmParameter* par() { return forms::frmParameter_(); }
    frmMain* analyzer() { return forms::get<frmMain>(); }
    frmMainTop* field() { return forms::get<frmMainTop>(); }

    testsupport::Sandbox box;
    // The port keeps a reference to the unit. Members are built in the order of declaration and
    // destroyed in reverse, so the unit has to stand before the port.
    RfUnitSim unit{7};
    SimPort port{unit};
};

} // namespace

TEST_F(ConfigTest, SaveWritesTheGoldenBytes)
{
    // The rows are saved one over another in the same folder, so each save must also replace the
    // previous file completely, whatever its length.
    for (const Golden& g : kGolden) {
        hold(g);
        Save_Config(g.mode, 3);
        EXPECT_EQ(saved(), fixture(g.file)) << g.file;
    }
    EXPECT_TRUE(box.responder.seen.isEmpty());
    // The listing also shows that saving leaves no second file, such as a temporary one, beside
    // the configuration.
    EXPECT_EQ(QDir(box.programDir()).entryList(QDir::Files), QStringList{"KTRN.CFG"});
}

TEST_F(ConfigTest, LoadThenSaveGivesTheSameBytes)
{
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.file);
        // Clearing the shared variables first means the values checked below come from the file
        // and not from the previous row. The screens' controls are not cleared.
        G = {};
        const QByteArray bytes = fixture(g.file);
        put(bytes);
        Load_Config(1);
        EXPECT_EQ(saved(), bytes) << "a load rewrote " << g.file;
        // Before the apply step moved Band_Width and Vswr_Band, every value was the file's.
        EXPECT_EQ(G.Eqp_Band, g.band);
        EXPECT_EQ(G.Com_Port, g.port);
        EXPECT_EQ(G.Tx_Stop[2], g.tx2Stop);
        EXPECT_EQ(G.Bar_Ref, g.barRef);
        EXPECT_EQ(G.Time_Axis, g.timeAxis);
        EXPECT_EQ(G.Rx2_Stop, g.rx2Stop);
        EXPECT_EQ(G.Screen_Mode, g.screenMode);
        EXPECT_EQ(par()->CWBtUL->Value(), g.upper);
        // For the last row this also shows that a mode 0 save does not depend on the carrier
        // fields: the golden row holds 0 and 0, while loading that file leaves 730 and 759 in the
        // editor, and both saves must give the same bytes.
        Save_Config(g.mode, 3);
        EXPECT_EQ(saved(), bytes) << g.file;
    }
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(ConfigTest, StatusThreeAppliesTheSavedCarrierValues)
{
    // Carrier 1 above carrier 2 and a bandwidth of 5: the saved values go in unchecked, the
    // bandwidth index is forced to 2.
    QByteArray bytes = fixture("ktrn_wcdma.cfg");
    bytes = withLine(bytes, 4, "Band Width :  5 ");
    put(withLine(bytes, 22, "Current Carrier2 Frequency :  2120.5 "));
    Load_Config(1);

    EXPECT_TRUE(box.responder.seen.isEmpty());
    EXPECT_EQ(G.Band_Width, 2);
    // The file holds 4 as well, so this check cannot tell a kept value from a forced one.
    // VswrBandAndSecondBandButtonByBand does that with a 7 in the file.
    EXPECT_EQ(G.Vswr_Band, 4);
    EXPECT_EQ(par()->CWeditfreq(1).Value(), 2140.5);
    EXPECT_EQ(par()->CWeditfreq(2).Value(), 2120.5);
    // The limits come from the file's transmit range, 2110 to 2170. Both saved carriers lie inside
    // it, although they are in reverse order.
    EXPECT_EQ(par()->CWeditfreq(1).Minimum(), 2110);
    EXPECT_EQ(par()->CWeditfreq(1).Maximum(), 2170);
    EXPECT_EQ(G.Tx_Level[0], 43.0f);
    EXPECT_EQ(G.Tx_Level[1], 42.75f);
    EXPECT_EQ(par()->CWeditoffset(1).Value(), 0.5);
    EXPECT_EQ(G.Level_Offset, 0.5f);
    EXPECT_EQ(analyzer()->CWeditref->Value(), -120.5);
    EXPECT_EQ(G.Direction_Text, "Reverse");
    EXPECT_FALSE(par()->CWButton1->Value());
    EXPECT_EQ(analyzer()->lblindalc->Caption(), "ALC OFF");
    EXPECT_EQ(analyzer()->lblindalc->ForeColor(), QColor(255, 255, 0));
    // The variable is the inverse of the switch: CWButton1 false gives 1 here, and the initial
    // values with the switch on give 0.
    EXPECT_EQ(G.Alc_Off, 1);
    // Both screens have their own pair of frequency labels, and the apply step must fill both. The
    // pointer to the control array lets one loop check them.
    for (auto* lbl : {&analyzer()->lblfreq, &field()->lblfreq}) {
        SCOPED_TRACE(lbl == &analyzer()->lblfreq ? "analyzer screen" : "field screen");
        EXPECT_EQ((*lbl)(1).Caption(), "2140.5");
        EXPECT_EQ((*lbl)(2).Caption(), "2120.5");
    }
    EXPECT_EQ(analyzer()->CWGraph1->Cursors(1).YPosition(), -120.5);
    EXPECT_EQ(analyzer()->CWGraph2->Cursors(1).YPosition(), -120.5);
    // The reference line is cursor 1 on the first two graphs but cursor 3 on the third.
    EXPECT_EQ(analyzer()->CWGraph3->Cursors(3).YPosition(), -120.5);

    frmswppara* sw = forms::frmswppara_();
    // Fields 0 and 1 of the sweep form show the bottom of the range, fields 2 and 3 the top.
    EXPECT_EQ(sw->CWeditswpfreq(1).Value(), 2110);
    EXPECT_EQ(sw->CWeditswpfreq(0).Value(), 2110);
    EXPECT_EQ(sw->CWeditswpfreq(2).Value(), 2170);
    EXPECT_EQ(sw->CWeditswpfreq(3).Value(), 2170);
    EXPECT_EQ(sw->CWeditswpfreq(1).Minimum(), 2110);
    EXPECT_EQ(sw->CWeditswpfreq(2).Maximum(), 2170);
    EXPECT_EQ(sw->CmbSWTime->ListCount(), 8);
    EXPECT_EQ(sw->CmbSWTime->Text(), "Continuous");
    EXPECT_EQ(analyzer()->CWSlide1->Minimum(), 2110);
    EXPECT_EQ(analyzer()->CWSlide1->Maximum(), 2170);
    EXPECT_EQ(G.Cfg_Applying, 0);
}

TEST_F(ConfigTest, StatusTwoAppliesTheInitialValues)
{
    const QByteArray bytes = fixture("ktrn_wcdma.cfg");
    put(bytes);
    Load_Config(1);
    // The saved values must be on the screen first. Otherwise the initial values below could be
    // leftovers and not the work of the second load.
    ASSERT_EQ(field()->lblfreq(1).Caption(), "2140.5");

    put(withLine(bytes, 1, "Status :  2 "));
    Load_Config(1);
    EXPECT_TRUE(box.responder.seen.isEmpty());
    // The initial carriers stand at the two ends of the range: carrier 1 at the start, 2110, and
    // carrier 2 at the stop, 2170.
    EXPECT_EQ(par()->CWeditfreq(1).Value(), 2110);
    EXPECT_EQ(par()->CWeditfreq(2).Value(), 2170);
    EXPECT_EQ(G.Tx_Level[0], 30.0f);
    EXPECT_EQ(G.Tx_Level[1], 30.0f);
    EXPECT_EQ(par()->CWeditoffset(1).Value(), 0.0);
    EXPECT_EQ(analyzer()->CWeditref->Value(), -100.0);
    // The same file has ALC off among its saved values, so the switch going on shows that the
    // initial form does not use that line.
    EXPECT_TRUE(par()->CWButton1->Value());
    EXPECT_EQ(analyzer()->lblindalc->Caption(), "ALC ON");
    EXPECT_EQ(analyzer()->lblindalc->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(G.Alc_Off, 0);
    EXPECT_EQ(field()->lblfreq(1).Caption(), "2110.0");
    EXPECT_EQ(field()->lblfreq(2).Caption(), "2170.0");
    EXPECT_EQ(analyzer()->lblfreq(1).Caption(), "2110.0");
    EXPECT_EQ(analyzer()->CWGraph3->Cursors(3).YPosition(), -100.0);

    // Status 3 again: the saved values come back.
    put(bytes);
    Load_Config(1);
    EXPECT_EQ(field()->lblfreq(1).Caption(), "2140.5");
    EXPECT_EQ(field()->lblfreq(2).Caption(), "2165.0");
}

// Which carrier values the step applies, by the reader's mode and the file's status word. The
// initial lines 11, 14, 15 and 16 hold values of their own here, so that the initial values can
// be told from constants; on "Wibro" carrier 2 starts at the bottom of its range.
TEST_F(ConfigTest, ModeAndStatusWordChooseTheCarrierValues)
{
    // Built on one another: the Wibro file starts from the changed WCDMA one, so both share the
    // initial levels, offset and reference line and differ in the band and the carrier 2 lines.
    QByteArray wcdma = fixture("ktrn_wcdma.cfg");
    wcdma = withLine(wcdma, 11, "Initalize Carrier1 Level : 31.5");
    wcdma = withLine(wcdma, 14, "Initalize Carrier2 Level : 32.5");
    wcdma = withLine(wcdma, 15, "Initalize Carrier Offset : 1.5");
    wcdma = withLine(wcdma, 16, "Initalize Reference Line : -90.0");
    QByteArray wibro = withLine(wcdma, 2, "Equipment : Wibro");
    wibro = withLine(wibro, 12, "Initalize Carrier2 Start Frequency :  2300 ");
    wibro = withLine(wibro, 13, "Initalize Carrier2 Stop Frequency :  2390 ");
    wibro = withLine(wibro, 22, "Current Carrier2 Frequency :  2350.5 ");

    struct Case {
        const char* what;
        const QByteArray* file;
        int mode;
        const char* status;
        // True when the saved values are expected, false for the initial ones. The expectations
        // for all values except carrier 2 follow from this flag.
        bool current;
        double f2;  // carrier 2 as applied
    } cases[] = {
        {"mode 1, status 3", &wcdma, 1, "Status :  3 ", true, 2165},
        {"mode 1, status 1", &wcdma, 1, "Status :  1 ", true, 2165},
        {"mode 1, status 0", &wcdma, 1, "Status :  0 ", false, 2170},
        {"mode 1, status 2", &wcdma, 1, "Status :  2 ", false, 2170},
        {"mode 1, status 4", &wcdma, 1, "Status :  4 ", false, 2170},
        {"mode 0, status 3", &wcdma, 0, "Status :  3 ", false, 2170},
        {"mode 0, status 1", &wcdma, 0, "Status :  1 ", false, 2170},
        {"mode 2, status 3", &wcdma, 2, "Status :  3 ", false, 2170},
        {"Wibro, mode 1", &wibro, 1, "Status :  3 ", true, 2350.5},
        {"Wibro, mode 0", &wibro, 0, "Status :  3 ", false, 2300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(withLine(*c.file, 1, c.status));
        Load_Config(c.mode);
        EXPECT_EQ(par()->CWeditfreq(1).Value(), c.current ? 2140.5 : 2110);
        EXPECT_EQ(par()->CWeditfreq(2).Value(), c.f2);
        EXPECT_EQ(G.Tx_Level[0], c.current ? 43.0f : 31.5f);
        EXPECT_EQ(G.Tx_Level[1], c.current ? 42.75f : 32.5f);
        EXPECT_EQ(par()->CWeditoffset(1).Value(), c.current ? 0.5 : 1.5);
        EXPECT_EQ(analyzer()->CWeditref->Value(), c.current ? -120.5 : -90.0);
        EXPECT_EQ(par()->CWButton1->Value(), !c.current);  // the file's ALC is off, initial ALC on
        EXPECT_EQ(field()->lblfreq(2).Caption(), vb::Format(c.f2, "####0.0"));
    }
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(ConfigTest, InitializeProgramAndBandChangeRestartOnLte700Ula)
{
    put(fixture("ktrn_lte700ula_initial.cfg"));
    Load_Config(1);  // the restart after a band change: the file's initial form
    // Mode 1 gives 730 here although the band starts at 728. The mode 0 load of the same file
    // further down gives 728, so the two restarts must not be merged.
    EXPECT_EQ(par()->CWeditfreq(1).Value(), 730);
    EXPECT_EQ(par()->CWeditfreq(2).Value(), 759);
    EXPECT_EQ(forms::frmswppara_()->CWeditswpfreq(1).Minimum(), 730);
    EXPECT_EQ(G.Dual_Rx, 1);
    EXPECT_EQ(G.Dual_Tx, 0);

    Load_Config(0);  // Initialize Program: the band start itself
    EXPECT_EQ(par()->CWeditfreq(1).Value(), 728);
    EXPECT_EQ(field()->lblfreq(1).Caption(), "728.0");
    EXPECT_EQ(field()->lblfreq(2).Caption(), "759.0");

    // The sweep's carrier-1 start is the saved carrier-1 frequency rounded up.
    put(withLine(fixture("ktrn_lte700ula_initial.cfg"), 20, "Initalize Carrier1 Frequency :  705.5 "));
    Load_Config(1);
    EXPECT_EQ(forms::frmswppara_()->CWeditswpfreq(1).Minimum(), 706);
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(ConfigTest, AwsPcsTakesTheUpperLimitsFromTheSecondTransmitBand)
{
    // In the golden file every transmit stop is 2155, so it could not show which line sets a
    // limit. With 2140 and 2150 in the second band's lines each carrier's maximum can be traced to
    // its own line, while the sweep form still ends at 2155.
    QByteArray bytes = fixture("ktrn_aws_pcs.cfg");
    bytes = withLine(bytes, 47, "Initalize Carrier1 Stop Frequency2 :  2140 ");
    put(withLine(bytes, 49, "Initalize Carrier2 Stop Frequency2 :  2150 "));
    Load_Config(1);
    EXPECT_EQ(par()->CWeditfreq(1).Maximum(), 2140);
    EXPECT_EQ(par()->CWeditfreq(2).Maximum(), 2150);
    EXPECT_EQ(forms::frmswppara_()->CWeditswpfreq(1).Maximum(), 2155);
    EXPECT_EQ(G.Dual_Tx, 1);
    EXPECT_EQ(G.Dual_Rx, 1);
    EXPECT_EQ(G.Vswr_Band, 0);
    EXPECT_FALSE(analyzer()->CWBtUL->Value());
}

TEST_F(ConfigTest, VswrBandAndSecondBandButtonByBand)
{
    // A 7 in the file separates the bands: WCDMA overrides it with 4, while Dual:GSM-DCS keeps it.
    const QByteArray wcdma = withLine(fixture("ktrn_wcdma.cfg"), 34, "VSWR Band Index :  7 ");
    struct Case {
        QByteArray file;
        bool editorUpper;  // the parameter editor's switch before the load
        short vswr;
        bool analyzerUpper;
    } cases[] = {
        {wcdma, true, 4, false},
        {withLine(wcdma, 2, "Equipment : Dual:GSM-DCS"), true, 7, false},
        {fixture("ktrn_lte700ul.cfg"), false, 0, true},
    };
    for (const Case& c : cases) {
        G.Dual_Rx = 0;
        // The switches start opposite to the expected result where possible. For the first two
        // files both are on and the analyzer's must go off; for LTE700UL the editor's starts off
        // and the file has to turn it on.
        par()->CWBtUL->setValue(c.editorUpper);
        analyzer()->CWBtUL->setValue(true);
        put(c.file);
        Load_Config(1);
        EXPECT_EQ(G.Vswr_Band, c.vswr) << G.Eqp_Band.toStdString();
        EXPECT_EQ(analyzer()->CWBtUL->Value(), c.analyzerUpper) << G.Eqp_Band.toStdString();
    }
    // The LTE700UL file's "RX Band : True" chose the band with the switch; band 1's side of the
    // carriers (below them) stays what the band's values give.
    EXPECT_EQ(G.Rx_Upper, 0);
}

TEST_F(ConfigTest, EmptyPortAndBandwidthWarnAfterTheValuesAreApplied)
{
    // This variable keeps only the port line empty and is used again for the second load. The
    // first load gets a copy with the bandwidth line emptied too.
    QByteArray bytes = withLine(fixture("ktrn_wcdma.cfg"), 3, "Serial Port :");
    put(withLine(bytes, 4, "Band Width : "));
    QString freqAtMessage;
    // Runs while the message is up and records the label at that moment, which proves the order:
    // the carrier values are already on the screen when the warning appears.
    box.responder.during = [&](const dialogs::Request&) { freqAtMessage = field()->lblfreq(1).Caption(); };
    Load_Config(1);
    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_EQ(box.responder.seen[0].text, "Configration Data is Initialized.");
    EXPECT_EQ(box.responder.seen[0].style, 48);
    EXPECT_EQ(box.responder.seen[0].title, "");
    EXPECT_EQ(freqAtMessage, "2140.5");
    // An empty port line gives port 2, not the 1 that the WCDMA file normally holds.
    EXPECT_EQ(G.Com_Port, 2);
    EXPECT_EQ(G.Band_Width, 2);
    // The value follows the number of empty lines here: 2 for port and bandwidth, 1 for the port
    // alone, and the port alone brings no message.
    EXPECT_EQ(G.Cfg_Missing, 2);

    box.responder.seen.clear();
    put(bytes);  // only the port is empty
    Load_Config(1);
    EXPECT_EQ(G.Cfg_Missing, 1);
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(ConfigTest, DamagedFilesApplyNothingAndStayAsTheyAre)
{
    const QByteArray wcdma = fixture("ktrn_wcdma.cfg");
    const QList<QByteArray> lines = wcdma.split('\n');
    // The reader stores values as it goes, so a failure leaves a mixture: lines before the bad one
    // are already in the shared variables, while it and the later ones keep their old values. Each
    // check looks at both sides of that border.
    struct Case {
        const char* what;
        bool exists;
        QByteArray bytes;
        std::function<void()> check;  // what was read before the failing line, what was kept
    } cases[] = {
        {"cut after line 30", true, lines.mid(0, 30).join('\n') + "\n",
         [] {
             EXPECT_EQ(G.Setup_Start, 0);
             EXPECT_EQ(G.Dual_Mode, "OLD");
         }},
        {"letter in a number", true, withLine(wcdma, 33, "Sound ON/OFF :x"),
         [] {
             EXPECT_EQ(G.Band_Set, "BAND1");
             EXPECT_EQ(G.Sound_Set, 5);
             EXPECT_EQ(G.Vswr_Band, 99);
         }},
        {"non-ASCII bytes", true,
         withLine(withLine(wcdma, 2, "Equipment : WCDMA\xC4"), 36, "Bar Start Value : \xB1" "200 "),
         [] {
             EXPECT_EQ(G.Eqp_Band, QString::fromUtf8("WCDMA\u00C4"));
             EXPECT_EQ(G.Vswr_Band, 4);
             EXPECT_EQ(G.Bar_Start, 1.5f);
         }},
        {"empty file", true, QByteArray(),
         [] {
             EXPECT_EQ(G.Eqp_Band, "OLD");
             EXPECT_EQ(G.Com_Port, 6);
         }},
        {"no file", false, QByteArray(),
         [] {
             EXPECT_EQ(G.Eqp_Band, "OLD");
             EXPECT_EQ(G.Com_Port, 6);
         }},
    };

    // Fills the screens with LTE700UL values. They differ from those of the damaged WCDMA files,
    // so any partial apply would show.
    put(fixture("ktrn_lte700ul.cfg"));
    Load_Config(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in every case, because the last one needs the file to be absent and the case
        // before it leaves an empty one.
        QFile::remove(cfg());
        if (c.exists)
            put(c.bytes);
        // Marker values that differ from the file's own, so that a variable which was read can be
        // told from one which was not.
        G.Eqp_Band = "OLD";
        G.Com_Port = 6;
        G.Setup_Start = 1;
        G.Dual_Mode = "OLD";
        G.Band_Set = "OLD";
        G.Sound_Set = 5;
        G.Vswr_Band = 99;
        G.Bar_Start = 1.5f;
        G.Band_Width = 7;
        G.Rx_Upper = -1;
        G.Cfg_Missing = 3;
        // Closed so that the check after the load means something: Load_Config must open the port
        // even when the file is damaged or absent.
        port.close();

        Load_Config(1);

        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(G.Rx_Upper, 0);
        c.check();
        // Nothing applied: the screens show the LTE700UL values, the bandwidth is not forced.
        EXPECT_EQ(par()->CWeditfreq(1).Value(), 730);
        EXPECT_EQ(par()->CWeditfreq(1).Maximum(), 759);
        EXPECT_EQ(field()->lblfreq(2).Caption(), "757.5");
        EXPECT_EQ(analyzer()->lblindalc->Caption(), "ALC ON");
        EXPECT_EQ(analyzer()->CWeditref->Value(), -95);
        EXPECT_TRUE(analyzer()->CWBtUL->Value());
        EXPECT_EQ(G.Band_Width, c.exists && !c.bytes.isEmpty() ? 2 : 7);
        // A load never writes the file.
        EXPECT_EQ(QFileInfo::exists(cfg()), c.exists);
        if (c.exists) {
            EXPECT_EQ(saved(), c.bytes);
        }
    }
    EXPECT_TRUE(box.responder.seen.isEmpty());
}

TEST_F(ConfigTest, ReceiveBandSwitchIsSetAsItsLineIsRead)
{
    // The RX Band line sets the parameter editor's switch (its handler runs) before the read
    // fails on the next line; nothing is applied.
    put(fixture("ktrn_wcdma.cfg"));
    Load_Config(1);
    // 99999 is above 32767, the largest 16-bit integer, so reading this line fails after the RX
    // Band line has already taken effect.
    put(withLine(fixture("ktrn_lte700ul.cfg"), 49, "Screen Mode :  99999 "));
    Load_Config(1);
    EXPECT_TRUE(par()->CWBtUL->Value());
    EXPECT_EQ(G.Rx_Upper, 0);  // band 1's side, below the carriers, whatever the switch chose
    EXPECT_EQ(G.Rx2_Stop, 788);
    EXPECT_EQ(G.Band_Width, 2);
    EXPECT_EQ(par()->CWeditfreq(1).Value(), 2140.5);  // still the WCDMA values
    // The analyzer's switch belongs to the apply step, so it stays off while the editor's is
    // already on.
    EXPECT_FALSE(analyzer()->CWBtUL->Value());
    EXPECT_EQ(G.Vswr_Band, 0);  // line 34 of the LTE700UL file
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFileAndWarns)
{
    const QByteArray old = fixture("ktrn_wcdma.cfg");
    // The state differs from the old file, so a save that got through by mistake would change the
    // bytes.
    hold(kGolden[2]);  // the AWS/PCS file

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    struct Case {
        const char* what;
        // True when a good file is there before the save and must survive it. The other two cases
        // have no old file to compare.
        bool oldFile;
        std::function<void()> arrange;
        std::function<void()> restore;
    } cases[] = {
        {"no file can be opened", true,
         [&] {
             // With descriptors 0 to 11 in use, for example, next is 12, and a limit of 12 allows
             // only numbers below 12, so the next open fails.
             const int next = ::dup(0);  // the lowest free descriptor: every one below is in use
             ::close(next);
             // Only the soft limit moves, which needs no privilege.
             rlimit lim{static_cast<rlim_t>(next), files.rlim_max};
             ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lim), 0) << "the open-file limit cannot be lowered";
         },
         [&] { setrlimit(RLIMIT_NOFILE, &files); }},
        {"program folder missing", false, [&] { paths::setProgramDir(box.programDir() + "/gone"); },
         [&] { paths::setProgramDir(box.programDir()); }},
        {"a folder in the file's place", false,
         [&] {
             QFile::remove(cfg());
             QDir(box.programDir()).mkdir("KTRN.CFG");
         },
         [&] { QDir(box.programDir()).rmdir("KTRN.CFG"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.responder.seen.clear();
        if (c.oldFile)
            put(old);
        c.arrange();
        Save_Config(1, 3);
        // Restored before any check: a failing ASSERT leaves the test at once and would keep the
        // limit for the following tests, and reading the file back needs a free descriptor itself.
        c.restore();
        ASSERT_EQ(box.responder.seen.size(), 1);
        EXPECT_TRUE(box.responder.seen[0].text.startsWith("The configuration file could not be saved."));
        EXPECT_EQ(box.responder.seen[0].style, 48);
        if (c.oldFile) {
            EXPECT_EQ(saved(), old);
            EXPECT_EQ(QDir(box.programDir()).entryList(QDir::Files), QStringList{"KTRN.CFG"});
        }
    }
    // The save does not create a missing program folder; it only warns.
    EXPECT_FALSE(QDir(box.programDir() + "/gone").exists());

    // With the fault gone the next save writes the file.
    Save_Config(1, 3);
    EXPECT_EQ(saved(), fixture("ktrn_aws_pcs.cfg"));
}

// A disk that fills up while the file is written (as root no permission stops a write, so the
// file-size limit plays the full disk).
TEST_F(ConfigTest, SaveOnAFullDiskKeepsTheOldFileAndWarns)
{
    const QByteArray old = fixture("ktrn_wcdma.cfg");
    put(old);
    hold(kGolden[2]);  // the AWS/PCS file, larger than the room left
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Save_Config can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for each file, not for the disk. It leaves 100 bytes more than the old file,
    // so the write starts well and fails partway, which is harder to survive than a failed open.
    rlimit lim{static_cast<rlim_t>(old.size() + 100), RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    Save_Config(1, 3);
    // Lifted before the checks, because the limit also applies to a log file that the test output
    // may be sent to. Only the soft limit was lowered, so raising it again needs no privilege.
    lim.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, SIG_DFL);

    ASSERT_EQ(box.responder.seen.size(), 1);
    EXPECT_TRUE(box.responder.seen[0].text.startsWith("The configuration file could not be saved."));
    // The old bytes survive only if the save does not cut or overwrite the file in place before
    // the new content is completely written.
    EXPECT_EQ(saved(), old);
    // The partly written content must not stay behind under another name either.
    EXPECT_EQ(QDir(box.programDir()).entryList(QDir::Files), QStringList{"KTRN.CFG"});
}
