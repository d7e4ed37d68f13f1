// The program's start-up against the simulated unit, the restart after a band change and the
// band query's failures, through the real main window and screens.
#include "common/AwaitedRun.h"
#include "SimPort.h"
#include "common/ProgramFixture.h"
#include "common/TestSupport.h"
#include "core/util/AppExit.h"
#include "core/config/Config.h"
#include "app/FormWiring.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/state/Globals.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/ui/frmMDI.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/TextFile.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbLabel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>
#include <iostream>

// Blocks of the simulated unit's correction table: 601 points, 32 to a block.
constexpr int kTableBlocks = (601 + 31) / 32;

class StartupTest : public ProgramFixture<> {
protected:
    StartupTest() : ProgramFixture(3) {}

    // Lets the queued work (activation, restart) run, a second of program time at a time.
    void settle(int seconds = 5) { ProgramFixture::settle(seconds); }

    // Command codes the unit received since the log was cleared, with the first data byte.
    std::vector<std::pair<int, int>> commands() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : unit.log())
            out.emplace_back(r.bytes[3], r.bytes.size() > 6 ? r.bytes[5] : -1);
        return out;
    }

    // Shows the analyzer screen and then the main field screen again, as its return button does.
    void reactivateFieldScreen()
    {
        forms::get<frmMain>()->Show();
        clk::advance(10);
        forms::get<frmMainTop>()->Show();
        settle();
    }

    // The commands without the field screen's RSSI poll (0x09), which runs once a second after
    // an idle state and may send between the commands of a later activation.
    static std::vector<std::pair<int, int>> withoutRssiPoll(std::vector<std::pair<int, int>> c)
    {
        std::erase_if(c, [](const std::pair<int, int>& x) { return x.first == 0x09; });
        return c;
    }

    QStringList messages() const { return box.responder.messageTexts(); }
};

TEST_F(StartupTest, FramesInOrderAndTheTitlesOfTheBandAndTheFieldScreen)
{
    frmMDI::Start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev (WCDMA)");
    using C = std::pair<int, int>;
    // Start-up: the main field screen's load probes the correction table and downloads it (the
    // header, then 19 blocks of 32 of the unit's 601 points), then the band query twice.
    std::vector<C> expected(1 + 1 + kTableBlocks, C{0xC5, 0});
    expected.insert(expected.end(), {{0x00, 1}, {0x00, 1}});
    EXPECT_EQ(commands(), expected);

    unit.clearLog();
    settle();
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Field Measurement Mode");
    // Activation: band query, band select, the idle state; then the RSSI poll, once a second.
    EXPECT_EQ(withoutRssiPoll(commands()),
              (std::vector<C>{{0x00, 1}, {0x00, 1}, {0x0E, 0}, {0x71, 0}, {0x08, 2}, {0x07, 0},
                              {0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}, {0x03, 0}, {0x03, 0}}));

    frmMainTop* field = forms::get<frmMainTop>();
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(forms::activeForm(), field);
    EXPECT_FALSE(forms::get<frmMain>()->isVisible());
    EXPECT_FALSE(forms::frmParameter_()->isVisible());

    EXPECT_EQ(G.Eqp_Band, "WCDMA");
    EXPECT_EQ(G.Band_Width, 2);
    EXPECT_EQ(G.Lang_Eng, 2);
    EXPECT_EQ(G.Site_Title, "");  // "Nonamed Nonamed Nonamed" until the activation: no site
    EXPECT_EQ(G.Dual_Band_Sel, 1);
    EXPECT_EQ(G.Cal_Date, "20260115");
    EXPECT_EQ(frame()->panel(1)->text(), "CAL: 20260115");
    EXPECT_EQ(frame()->panel(4)->text(), "Stop History");
    EXPECT_EQ(frame()->linkPicture(), 2);
    EXPECT_FALSE(frame()->mnuhistorystop->isEnabled());
    EXPECT_EQ(QRect(frame()->pos(), frame()->size()), QRect(0, 0, 1024, 600));
    EXPECT_EQ(G.Tx_Start[1], 2110);  // WCDMA plan
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(StartupTest, InitializeProgramAppliesTheInitialValues)
{
    frmMDI::Start();
    settle();
    frmParameter* par = forms::frmParameter_();
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2140.5);  // the saved carrier of the file
    frame()->mnuinitial_Click();
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2110.0);
    EXPECT_EQ(G.Tx_Level[0], 30.0f);
}

TEST_F(StartupTest, HeadOfTheConfigurationFile)
{
    const QStringList wcdma = *textfile::readLines(box.file("KTRN.CFG"));
    struct Case {
        const char* name;
        QString portLine, widthLine;  // lines 3 and 4; both empty: no file at all
        int port;
        bool warned;
    };
    const Case cases[] = {
        {"no file", {}, {}, 2, true},
        {"line 4 empty", "Serial Port :  3 ", "Band Width : ", 3, false},
        {"bandwidth 5", "Serial Port :  4 ", "Band Width :  5 ", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        box.responder.seen.clear();
        QFile::remove(box.file("KTRN.CFG"));
        if (!c.portLine.isEmpty()) {
            QStringList lines = wcdma;
            lines[2] = c.portLine;
            lines[3] = c.widthLine;
            textfile::writeLines(box.file("KTRN.CFG"), lines);
        }
        frmMDI::Start();
        EXPECT_EQ(G.Com_Port, c.port);
        EXPECT_EQ(G.Band_Width, 2);
        EXPECT_EQ(messages().count("Configration Data is Initialized."), c.warned ? 1 : 0);
    }
}

TEST_F(StartupTest, BandChangeReportedByTheUnitRestartsInTheSameProcess)
{
    frmMDI::Start();
    settle();
    QPointer<frmMDI> first = frame();
    G.Aging_Time = 5;  // shared state that the start-up does not set

    unit.setBandCode(1);  // the unit now reports Wibro
    unit.clearLog();
    reactivateFieldScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(first.isNull());  // the old main window is gone, a new one runs
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(G.Restarting, 0);
    EXPECT_EQ(G.Aging_Time, 5);
    EXPECT_EQ(G.Eqp_Band, "Wibro");
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Field Measurement Mode");

    // The file holds the new band with its initial carrier values, and the screens show them.
    const auto lines = textfile::readLines(config::filePath());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(config::valueOf(lines->at(0)).trimmed(), "3");
    EXPECT_EQ(config::valueOf(lines->at(1)).trimmed(), "Wibro");
    frmParameter* par = forms::frmParameter_();
    EXPECT_EQ(par->CWeditfreq(1).Value(), 2110.0);
    EXPECT_EQ(par->CWeditfreq(2).Value(), 2300.0);
    EXPECT_EQ(G.Tx_Level[0], 30.0f);
    EXPECT_EQ(G.Tx_Level[1], 30.0f);
    EXPECT_EQ(G.Tx_Start[2], 2300);  // Wibro plan
    EXPECT_TRUE(forms::get<frmMainTop>()->isVisible());

    // The restart's start-up probed and queried the unit again; the new screen then found
    // the bands equal and put the unit into its idle state.
    const auto c = commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), std::pair<int, int>{0xC5, 0}), 1 + 1 + kTableBlocks);
    EXPECT_EQ(withoutRssiPoll(c).back(), (std::pair<int, int>{0x03, 0x00}));
}

TEST_F(StartupTest, FailedBandQueryNeverRestarts)
{
    // At start: the unit does not answer the band query; the configured band stays.
    unit.injectFault({SimFault::Kind::Silence, -1, 0x00});
    frmMDI::Start();
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev (WCDMA)");
    QPointer<frmMDI> first = frame();
    settle(10);
    EXPECT_EQ(frame(), first.data());
    EXPECT_EQ(G.Eqp_Band, "WCDMA");

    // Later: the unit has another band but its answer fails.
    const QByteArray cfg = testsupport::readAll(config::filePath());
    unit.setBandCode(1);
    reactivateFieldScreen();
    settle(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(frame(), first.data());
    EXPECT_EQ(G.Eqp_Band, "WCDMA");
    EXPECT_EQ(testsupport::readAll(config::filePath()), cfg);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(StartupTest, FieldScreenActivationStartsOverAfterALinkFailure)
{
    frmMDI::Start();
    settle();
    // A time-out on another screen has declared the link failed; the unit answers again.
    G.Comm_Fail = 1;
    forms::get<frmMain>()->Show();
    clk::advance(10);
    unit.clearLog();
    forms::get<frmMainTop>()->Show();
    settle();
    using C = std::pair<int, int>;
    EXPECT_EQ(withoutRssiPoll(commands()),
              (std::vector<C>{{0x00, 1}, {0x00, 1}, {0x0E, 0}, {0x71, 0}, {0x08, 2}, {0x07, 0},
                              {0x02, 0}, {0x05, 1}, {0x02, 0}, {0x05, 1}, {0x03, 0}, {0x03, 0}}));
    EXPECT_EQ(G.Comm_Fail, 0);
    EXPECT_TRUE(exitCodes.empty());
}

// What the screens show of the configuration: carrier read-outs, the editor's carriers and their
// limits, the sweep dialog's range, the analyzer screen's sweep slider and ALC indicator, the
// levels.
struct ConfigShown {
    QStringList readouts;
    std::vector<double> editor;
    std::vector<double> sweep;
    std::vector<double> slider;
    QString alc;
    std::array<float, 2> levels{};
    bool operator==(const ConfigShown&) const = default;
};

void PrintTo(const ConfigShown& f, std::ostream* os)
{
    auto list = [os](const auto& v) {
        for (const auto& x : v)
            *os << x << ' ';
        *os << "| ";
    };
    *os << f.readouts.join(' ').toStdString() << " | ";
    list(f.editor);
    list(f.sweep);
    list(f.slider);
    *os << f.alc.toStdString() << " | " << f.levels[0] << ' ' << f.levels[1];
}

ConfigShown configShown()
{
    ConfigShown f;
    frmMainTop* field = forms::get<frmMainTop>();
    frmMain* analyzer = forms::get<frmMain>();
    for (int i = 1; i <= 2; ++i)
        f.readouts << field->lblfreq(i).Caption() << analyzer->lblfreq(i).Caption();
    frmParameter* par = forms::frmParameter_();
    for (int i = 1; i <= 2; ++i)
        f.editor.insert(f.editor.end(), {par->CWeditfreq(i).Value(), par->CWeditfreq(i).Minimum(),
                                         par->CWeditfreq(i).Maximum()});
    frmswppara* swp = forms::frmswppara_();
    for (int i = 0; i <= 3; ++i)
        f.sweep.push_back(swp->CWeditswpfreq(i).Value());
    for (int i = 1; i <= 2; ++i)
        f.sweep.insert(f.sweep.end(), {swp->CWeditswpfreq(i).Minimum(), swp->CWeditswpfreq(i).Maximum()});
    f.slider = {analyzer->CWSlide1->Minimum(), analyzer->CWSlide1->Maximum()};
    f.alc = analyzer->lblindalc->Caption();
    f.levels = G.Tx_Level;
    return f;
}

// A first start without KTRN.CFG shows what the next start, reading the file this one wrote,
// shows: the band's carriers, the editor's and the sweep dialog's limits, the start levels.
TEST_F(StartupTest, FirstStartWithoutAFileShowsWhatTheNextStartShows)
{
    QFile::remove(box.file("KTRN.CFG"));
    frmMDI::Start();
    settle();
    EXPECT_EQ(messages(), QStringList{"Configration Data is Initialized."});
    const ConfigShown first = configShown();
    EXPECT_EQ(first.readouts.join(' ').toStdString(), "2110.0 2110.0 2170.0 2170.0");

    box.responder.queue(Answer::Yes);
    frame()->mnuquit->trigger();  // File, Quit: the file is saved
    ASSERT_TRUE(testsupport::untilProgramEnds(exitCodes));
    ASSERT_EQ(exitCodes, std::vector<int>{0});
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetProgramState();
    installFormHooks();
    seriallink::setPort(&port);
    appexit::setHook([this](int code) { exitCodes.push_back(code); });
    box.responder.seen.clear();

    frmMDI::Start();
    settle();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(first, configShown());
}
