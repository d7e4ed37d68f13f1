// The main field screen's activation against the simulated unit: the idle sequence, the unit's
// identity and model type, the band mismatch and its restart, a failing link, the selected
// carrier and site, the receive band of the IM product, and the error of a selection that
// names no record.
#include "FieldFixture.h"
#include "core/band/BandCatalog.h"
#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/link/FrameCodec.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

using C = std::pair<int, int>;

namespace {

const std::vector<C> kBandQuery{{0x00, 1}, {0x00, 1}, {0x0E, 0}};
const std::vector<C> kIdle{{0x71, 0}, {0x08, 2}, {0x07, 0},    {0x02, 0},   {0x05, 1},
                           {0x02, 0}, {0x05, 1}, {0x03, 0x00}, {0x03, 0x00}};

std::vector<C> operator+(std::vector<C> a, const std::vector<C>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class FieldActivation : public FieldFixture {};

TEST_F(FieldActivation, IdleSequenceThenTheRssiPoll)
{
    quiet();
    activate();
    EXPECT_EQ(commands(), kBandQuery + kIdle);
    // The carrier levels are 16.0 dBm without the offset, the carriers' paths off.
    const auto frames = received();
    EXPECT_EQ(frames[10],
              (std::vector<uint8_t>{0xAA, 0x07, 0x00, 0x03, 0x01, 0x00, 0xA0, 0xA4, 0x80}));
    EXPECT_EQ(unit.state().levelDbm[2], 16.0);
    EXPECT_FALSE(unit.state().pathOn[1]);
    EXPECT_TRUE(field()->Timer_rssi->Enabled());
    unit.clearLog();
    settle(2);
    EXPECT_EQ(commands(), (std::vector<C>{{0x09, 0x4F}, {0x09, 0x4F}}));
    EXPECT_TRUE(messages().isEmpty());
}

// Hardware version endings, the model type that follows from type 3, the level limits of both
// level fields then, and the model code.
TEST_F(FieldActivation, IdentityAndModelType)
{
    struct Case {
        uint8_t v3, v4;  // last two version bytes
        short type;
        int upper, lower;
        const char* code;
    };
    const Case cases[] = {
        {1, 20, 0, 44, 15, ""}, {1, 21, 1, 46, 18, ""}, {1, 45, 2, 47, 10, ""},
        {1, 75, 3, 48, 30, ""}, {1, 89, 6, 46, 18, ""}, {2, 89, 7, 44, 15, "Z7Q"},
        {2, 90, 3, 48, 30, ""},
    };
    frmParameter* par = forms::frmParameter_();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.v3) << " " << int(c.v4));
        RfUnitSim::Identity id = unit.identity();
        id.version = {1, 0, c.v3, c.v4};
        id.serial = {0, 0, 4, 2};
        id.calDate = {20, 25, 12, 31};
        unit.setIdentity(id);
        G.Model_Type = 3;
        G.Model_Code = "";
        quiet();
        activate();
        EXPECT_EQ(G.Hw_Version,
                  QString("V0100%1%2").arg(c.v3, 2, 10, QChar('0')).arg(c.v4, 2, 10, QChar('0')));
        EXPECT_EQ(G.Serial_No, "00000402");
        EXPECT_EQ(G.Cal_Date, "20251231");
        EXPECT_EQ(frame()->panel(1)->text(), "CAL: 20251231");
        EXPECT_EQ(G.Model_Type, c.type);
        EXPECT_EQ(par->CWeditpower(1).Maximum(), c.upper);
        EXPECT_EQ(par->CWeditpower(1).Minimum(), c.lower);
        EXPECT_EQ(par->CWeditpower(2).Maximum(), c.upper);
        EXPECT_EQ(par->CWeditpower(2).Minimum(), c.lower);
        EXPECT_EQ(G.Model_Code, c.code);
    }
}

// A reply to the band query that is short, garbage or missing leaves the identity and the
// limits of the last good one; the unit is still put into its idle state when the band stands.
TEST_F(FieldActivation, IdentityOnlyFromAGoodReply)
{
    frmParameter* par = forms::frmParameter_();
    ASSERT_EQ(G.Hw_Version, "V01000121");  // the start-up's activation: type 1
    ASSERT_EQ(par->CWeditpower(1).Maximum(), 46);
    // The buffer holds other bytes where the identity would stand.
    G.Rx_Buf.fill(0x63);

    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        bool idle;
    };
    const Case cases[] = {
        {"band byte only", FrameCodec::build(0, 0x00, 0, std::vector<uint8_t>{0}), true},
        {"identity cut after the version",
         FrameCodec::build(0, 0x00, 0, std::vector<uint8_t>(12, 0)), true},
        {"garbage", {0x13, 0x37, 0xFF, 0x00, 0xAA}, false},
        {"a long LEN", {0xAA, 0xFE, 0x00, 0x00, 0x00}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.replace = [&c](const std::vector<uint8_t>& f) -> std::optional<std::vector<uint8_t>> {
            if (f.size() > 3 && f[3] == 0x00)
                return c.reply;
            return std::nullopt;
        };
        quiet();
        G.Comm_Fail = 0;
        activate();
        EXPECT_EQ(G.Hw_Version, "V01000121");
        EXPECT_EQ(G.Serial_No, "12345678");
        EXPECT_EQ(G.Cal_Date, "20260115");
        EXPECT_EQ(G.Model_Type, 1);
        EXPECT_EQ(par->CWeditpower(1).Maximum(), 46);
        EXPECT_EQ(par->CWeditpower(2).Minimum(), 18);
        EXPECT_EQ(G.Eqp_Band, "WCDMA");
        EXPECT_EQ(unit.countOf(0x71), c.idle ? 1 : 0);
        EXPECT_EQ(G.Comm_Fail, 0);
    }
    port.replace = nullptr;
    EXPECT_TRUE(forms::loaded<frmMainTop>());
}

TEST_F(FieldActivation, BandMismatchRewritesTheConfigurationAndStartsAgain)
{
    QPointer<frmMDI> first = frame();
    unit.setBandCode(1);  // Wibro
    quiet();
    activate();
    // Nothing after the band select: no idle state for a band the program is not set up for
    // (the restart's start-up, which may have begun, probes the unit first).
    const auto asked = commands();
    ASSERT_GE(asked.size(), kBandQuery.size());
    EXPECT_EQ(std::vector<C>(asked.begin(), asked.begin() + 3), kBandQuery);
    if (asked.size() > 3) {
        EXPECT_EQ(asked[3], (C{0xC5, 0}));
    }
    const auto lines = textfile::readLines(config::filePath());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(config::valueOf(lines->at(1)).trimmed(), "Wibro");

    settle(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(G.Eqp_Band, "Wibro");
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Field Measurement Mode");
    // The start-up again (probe, band query), then the new screen's activation and idle state.
    const auto c = commands();
    ASSERT_GT(c.size(), 3u);
    EXPECT_EQ(c[3], (C{0xC5, 0}));
    EXPECT_EQ(unit.countOf(0x71), 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

// A restart decided while the RSSI read waits for its reply (an activation that finds another
// band comes from the event loop meanwhile): the read returned at its wait, its exchange keeps
// the link until its end (the activation's band query goes out after it), and the restart goes
// on, the read ending with the screen.
TEST_F(FieldActivation, RestartDuringTheRssiReadGoesOnAfterItsExchange)
{
    QPointer<frmMDI> first = frame();
    QPointer<frmMainTop> screen = field();
    quiet();
    G.Comm_Err_Shown = 1;  // the link's message came earlier in the run: the read waits quietly
    unit.setBandCode(1);
    unit.injectFault({SimFault::Kind::Silence, 1, 0x09});
    const int queries = unit.countOf(0x00);
    screen->Rssi_Read();
    EXPECT_EQ(unit.countOf(0x09), 1) << "the read's frame is out, its reply awaited";
    QTimer::singleShot(0, screen, [screen] { screen->Form_Activate(); });
    EXPECT_EQ(unit.countOf(0x00), queries) << "the read waited in place";
    settle(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GT(unit.countOf(0x00), queries);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(G.Eqp_Band, "Wibro");
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(FieldActivation, FailedBandQueryOnlyClearsTheLinkFailure)
{
    quiet();
    unit.injectFault({SimFault::Kind::Silence, 1, 0x00});
    activate();
    // No band select and no idle state; the failure is cleared and the poll stays off.
    EXPECT_EQ(commands(), (std::vector<C>{{0x00, 1}}));
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_FALSE(field()->Timer_rssi->Enabled());
    EXPECT_EQ(G.Eqp_Band, "WCDMA");
    // The next activation sends them.
    unit.clearLog();
    activate();
    EXPECT_EQ(commands(), kBandQuery + kIdle);
    EXPECT_TRUE(field()->Timer_rssi->Enabled());
}

TEST_F(FieldActivation, CarrierAndSite)
{
    frmMainTop* f = field();
    frmParameter* par = forms::frmParameter_();
    frmMain* main = forms::get<frmMain>();
    CWButton* const siteButtons[] = {&f->CWbtnselect(6), f->CWbtdata, f->CWbtnRF, f->CWBtAging,
                                     f->CWbtpfd};

    // No carrier: the unit is still queried and put into its idle state.
    quiet();
    activate(f);
    EXPECT_FALSE(f->CWbtnselect(4).Enabled());
    for (CWButton* b : siteButtons)
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->lblsite->Caption(), "");
    EXPECT_EQ(G.Site_Title, "");
    EXPECT_EQ(unit.countOf(0x71), 1);

    // A carrier without a site.
    select(" 2112.0", " 43", " 2122.0", " 40", " 2102.0", false);
    activate(f);
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2112.0);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2122.0);
    EXPECT_EQ(par->CWeditpower(1).Value(), 43.0);
    EXPECT_EQ(par->CWeditpower(2).Value(), 40.0);
    EXPECT_FALSE(par->TxtOff(1).Visible());
    EXPECT_EQ(G.Tx_Level, (std::array<float, 2>{43.0f, 40.0f}));
    EXPECT_EQ(f->lblpower(1).Caption(), "43.0");
    EXPECT_EQ(f->lblpower(2).Caption(), "40.0");
    EXPECT_EQ(f->lblfreq(1).Caption(), "2112.0");
    EXPECT_EQ(main->lblfreq(2).Caption(), "2122.0");
    EXPECT_TRUE(f->CWbtnselect(4).Enabled());
    for (CWButton* b : siteButtons)
        EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
    EXPECT_EQ(G.Site_Title, "");
    // Its IM order: 13 at 2052.0 MHz in the WCDMA receive band.
    EXPECT_EQ(f->lblimfreq(2).Caption(), "13:");
    EXPECT_EQ(f->lblimfreq(0).Caption(), "2052.0");
    EXPECT_EQ(f->lblimdbc(0).Caption(), "_ _ _._");

    // And a site.
    G.Site_Index = 1;
    activate(f);
    EXPECT_EQ(f->lblsite->Caption(), "Seoul Tower");
    EXPECT_EQ(f->lblfeeder->Caption(), "Feed 12");
    EXPECT_EQ(f->lblsector->Caption(), "Alpha");
    for (CWButton* b : siteButtons)
        EXPECT_TRUE(b->Enabled()) << b->objectName().toStdString();
    EXPECT_EQ(G.Site_Title, "Seoul Tower Feed 12 Alpha");
    EXPECT_TRUE(messages().isEmpty());
}

// From 2112/2122 to 2150/2165 carrier 2 moves first, so carrier 1 is never set at or above it,
// and back again carrier 1 moves first: the editor refuses nothing and the read-outs show what
// the unit will measure at.
TEST_F(FieldActivation, CarrierFrequenciesGoInInAnOrderTheEditorAccepts)
{
    frmMainTop* f = field();
    frmParameter* par = forms::frmParameter_();
    struct Step {
        const char *f1, *f2;
        double v1, v2;
    };
    const Step steps[] = {{" 2112.0", " 2122.0", 2112.0, 2122.0},
                          {" 2150.0", " 2165.0", 2150.0, 2165.0},
                          {" 2112.0", " 2122.0", 2112.0, 2122.0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.f1);
        select(s.f1, " 43", s.f2, " 43", " 2102.0");
        quiet();
        activate(f);
        EXPECT_EQ(par->CWeditfreq(1).Value(), s.v1);
        EXPECT_EQ(par->CWeditfreq(2).Value(), s.v2);
        EXPECT_EQ(f->lblfreq(1).Caption(), vb::Format(s.v1, "###0.0"));
        EXPECT_EQ(f->lblfreq(2).Caption(), vb::Format(s.v2, "###0.0"));
        EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    }
    // A record the editor refuses (carrier 1 above carrier 2): the read-outs keep what it holds.
    select(" 2160.0", " 43", " 2150.0", " 43", " 2102.0");
    activate(f);
    EXPECT_EQ(f->lblfreq(1).Caption(), vb::Format(par->CWeditfreq(1).Value(), "###0.0"));
    EXPECT_EQ(f->lblfreq(2).Caption(), vb::Format(par->CWeditfreq(2).Value(), "###0.0"));
}

// One receive band above the carriers (PHS): the band plan's side stays, the IM order is found
// on this screen and RF can start.
TEST_F(FieldActivation, SingleReceiveBandAboveTheCarriersFindsItsIMOrder)
{
    unit.setBandCode(16);
    G.Eqp_Band = "PHS";
    G.Unit_Band = "PHS";
    Band_Plan_Set(10);
    ASSERT_EQ(G.Rx_Upper, -1);
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    for (int k = 1; k <= 2; ++k) {
        par->CWeditfreq(k).setMinimum(G.Tx_Start[k]);
        par->CWeditfreq(k).setMaximum(G.Tx_Stop[k]);
    }
    G.Cfg_Applying = 0;
    select(" 1860.0", " 43", " 1880.0", " 43", " 1900.0");
    quiet();
    activate();
    EXPECT_EQ(G.Rx_Upper, -1);
    EXPECT_EQ(G.Im_Freq[0], 1.0f);
    EXPECT_EQ(field()->lblimfreq(2).Caption(), "3:");
    EXPECT_EQ(field()->lblimfreq(0).Caption(), "1900.0");
    EXPECT_EQ(unit.countOf(0x71), 1);
    // Back from the analyzer screen, which sets the editor's band switch off: the side stays.
    G.Analyzer_Return = 1;
    field()->lblimfreq(2).setCaption("");
    activate();
    EXPECT_EQ(G.Analyzer_Return, 0);
    EXPECT_EQ(G.Rx_Upper, -1);
    EXPECT_EQ(field()->lblimfreq(2).Caption(), "3:");
    field()->CWbtnRF_Click();
    EXPECT_TRUE(run::owner().fieldRfOn());
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

// Two receive bands (LTE700UL): an IM frequency in band 2, its edges included, chooses view 2;
// the receive band itself is the one the analyzer screen's band button chose, and the RSSI is
// read there.
TEST_F(FieldActivation, SecondReceiveBand)
{
    unit.setBandCode(19);
    G.Eqp_Band = "LTE700UL";
    G.Unit_Band = "LTE700UL";
    Band_Plan_Set(19);
    ASSERT_EQ(G.Dual_Rx, 1);
    frmParameter* par = forms::frmParameter_();
    G.Cfg_Applying = 1;
    for (int k = 1; k <= 2; ++k) {
        par->CWeditfreq(k).setMinimum(G.Tx_Start[k]);
        par->CWeditfreq(k).setMaximum(G.Tx_Stop[k]);
    }
    G.Cfg_Applying = 0;
    struct Case {
        const char* im;
        short view;
    };
    for (const Case& c :
         {Case{" 776.0", 2}, Case{" 788.0", 2}, Case{" 700.0", 1}, Case{" 788.1", 1}}) {
        SCOPED_TRACE(c.im);
        select(" 740.0", " 43", " 752.0", " 43", c.im);
        quiet();
        activate();
        EXPECT_EQ(G.Screen_Mode, c.view);
        EXPECT_FALSE(par->CWBtUL->Value());
        EXPECT_EQ(G.Upper_Rx_Chosen, 0);
    }
    // The analyzer screen's band button chose band 2: the field screen shows band 2's order
    // (5 at 3 x 752 - 2 x 740 = 776.0 MHz) and reads the RSSI there.
    forms::get<frmMain>()->CWBtUL->setValue(true);
    select(" 740.0", " 43", " 752.0", " 43", " 776.0");
    quiet();
    activate();
    EXPECT_TRUE(par->CWBtUL->Value());
    EXPECT_EQ(G.Upper_Rx_Chosen, -1);
    EXPECT_EQ(field()->lblimfreq(2).Caption(), "5:");
    EXPECT_EQ(field()->lblimfreq(0).Caption(), "776.0");
    unit.clearLog();
    field()->Rssi_Read();
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0][3], 0x11);
    EXPECT_EQ(unit.state().lastImMhz, 776.0);
}

TEST_F(FieldActivation, SelectionThatNamesNoRecordStopsWithTheCommunicationError)
{
    select(" 2112.0", " 43", " 2122.0", " 43", " 2102.0");
    G.Car_Index = 2;
    quiet();
    activate();
    EXPECT_EQ(messages(),
              QStringList{"Serial Port (COM 1) not open or available.\r\n"
                          "Change or SET the COM port from the 'KTRN Equipment Manager'screen"});
    EXPECT_EQ(box.responder.seen.back().title, "The communication error");
    EXPECT_EQ(frame()->linkPicture(), 1);
    EXPECT_TRUE(received().empty());

    // A site that is not there: the carrier is applied, then the same error.
    G.Car_Index = 1;
    G.Site_Index = 5;
    box.responder.seen.clear();
    activate();
    EXPECT_EQ(forms::frmParameter_()->CWeditfreq(1).Value(), 2112.0);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(received().empty());
}

TEST_F(FieldActivation, DualBandUnitSelectsItsBand)
{
    struct Case {
        const char* bandSet;
        const char* active;
        int data;
    };
    for (const Case& c : {Case{"BAND1", "GSM", 0}, Case{"BAND2", "DCS", 1}}) {
        SCOPED_TRACE(c.bandSet);
        G.Dual_Mode = "DUAL";
        G.Band_Set = c.bandSet;
        G.Eqp_Band = "Dual:GSM-DCS";
        G.Unit_Band = "Dual:GSM-DCS";
        unit.setBandCode(static_cast<uint8_t>(bandcatalog::positionOf("Dual:GSM-DCS")));
        quiet();
        activate();
        EXPECT_EQ(G.Active_Band, c.active);
        ASSERT_GE(received().size(), 3u);
        EXPECT_EQ(received()[2][3], 0x0E);
        EXPECT_EQ(received()[2][5], c.data);
    }
}

TEST_F(FieldActivation, LevelBarAndStatusWordsAtEveryActivation)
{
    frmMainTop* f = field();
    G.Bar_Start = -150;
    G.Bar_Stop = -80;
    G.Sound_Set = 1;
    forms::frmParameter_()->CWButton1->setValue(true);
    f->txt_max->setLeft(5000);
    quiet();
    activate(f);
    EXPECT_EQ(G.Bar_Start, -200.0f);
    EXPECT_EQ(G.Bar_Stop, -60.0f);
    EXPECT_EQ(f->txt_max->Left(), 260);
    EXPECT_EQ(f->txt_min->Text(), "-200");  // the bar's start, in both texts
    EXPECT_EQ(f->lbaud->ForeColor(), QColor(192, 192, 192));
    EXPECT_NE(f->lbalc->ForeColor(), QColor(192, 192, 192));
    EXPECT_FALSE(f->Picture1->isVisibleTo(f));
    EXPECT_EQ(G.Analyzer_On, 0);
}

TEST_F(FieldActivation, WithRfOnOnlyTheTitle)
{
    quiet();
    frame()->setWindowTitle("x");
    fieldRf(true);
    unit.clearLog();
    activate();
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Field Measurement Mode");
    EXPECT_TRUE(received().empty());
}

TEST_F(FieldActivation, AltF4HeldFlag)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(field()->CWbtnRF, &down);
    EXPECT_EQ(G.Alt_F4_Held, -1);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(field()->CWbtnRF, &up);
    EXPECT_EQ(G.Alt_F4_Held, 0);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(field(), &plain);
    EXPECT_EQ(G.Alt_F4_Held, 0);
}
