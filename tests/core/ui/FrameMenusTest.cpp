// The main window's menu tree, Connection Check, the equipment manager's two pages and the
// about box.
#include "platform/ui/controls/ControlStyle.h"
#include "core/ui/FrameFixture.h"
#include "core/ui/frminit.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/frmMain.h"
#include "sites/ui/frmEQPmanager.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// Flattens a menu into its captions in order, with "-" for each separator, so that a test can
// compare the whole menu with one list.
QStringList captions(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        out << (a->isSeparator() ? "-" : controlstyle::captionOf(a->text()));
    return out;
}

} // namespace

// Compares the menus as complete lists, so an added, missing or moved entry fails. The Tool menu
// is hidden, yet its entry is still created.
TEST_F(FrameFixture, MenuTreeAsShown)
{
    QStringList tops;
    for (const QAction* a : frame->menuBar()->actions())
        tops << a->text() + (a->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(tops, (QStringList{"File", "System Management", "Tool (hidden)", "Help"}));
    EXPECT_EQ(captions(frame->mnufile),
              (QStringList{"Start History Save", "Stop History Save", "-", "Screen Capture & Print",
                           "-", "Initialize Program", "-", "Quit"}));
    EXPECT_EQ(captions(frame->mnusystemconfig),
              (QStringList{"SELF TEST", "KTRN Management", "-", "Connection Check"}));
    EXPECT_EQ(captions(frame->mnutool), QStringList{"Measure Poor PIM Distance in RF Path"});
    EXPECT_EQ(captions(frame->mnuhelp), (QStringList{"Tip Check", "Program Information"}));
    EXPECT_TRUE(frame->mnutipindicate->isChecked());
    // No caption carries a shortcut marker: an "&" shows as the character.
    for (QMenu* m : {frame->mnufile, frame->mnusystemconfig, frame->mnutool, frame->mnuhelp})
        for (const QAction* a : m->actions())
            EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();

    // Timers: intervals and all disabled at start.
    const struct {
        // The name serves only to tell which timer failed.
        const char* name;
        PTimer* t;
        int interval;
    } timers[] = {
        {"Timer_beep", frame->Timer_beep, 500},         {"Timer_spu", frame->Timer_spu, 1000},
        {"Timer_Reverse", frame->Timer_Reverse, 1000},  {"Timer_Reverse_vis", frame->Timer_Reverse_vis, 700},
        {"Timer_capture", frame->Timer_capture, 500},   {"Timer_rf_on", frame->Timer_rf_on, 1500}};
    for (const auto& [name, t, interval] : timers) {
        SCOPED_TRACE(name);
        // The capture tests rely on the 500 ms of Timer_capture for their clock steps.
        EXPECT_EQ(t->Interval(), interval);
        EXPECT_FALSE(t->Enabled());
    }
}

TEST_F(FrameFixture, OpeningAMenuDuringRemoteControlAsksToLeaveIt)
{
    box.responder.queue(Answer::No);
    G.Remote_Mode = 1;
    // Emitting the signal stands for opening the menu, without a popup that would wait for input.
    // The answer is queued beforehand because the question is asked inside this call.
    emit frame->mnusystemconfig->aboutToShow();
    EXPECT_EQ(messages(), QStringList{"Now Remote Control\r\nExit?"});
    G.Remote_Mode = 0;
    emit frame->mnufile->aboutToShow();
    emit frame->mnuhelp->aboutToShow();
    // Still the one question from before: with remote control off, opening a menu asks nothing.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(FrameFixture, LinkPictureFollowsTheLink)
{
    seriallink::setLinkImage(1);
    EXPECT_EQ(frame->linkPicture(), 1);
    EXPECT_FALSE(frame->panel(3)->pixmap().isNull());
    // The failed picture is kept as an image before the next call replaces what the panel shows.
    const QImage failed = frame->panel(3)->pixmap().toImage();
    seriallink::setLinkImage(2);
    EXPECT_EQ(frame->linkPicture(), 2);
    // Comparing the images shows that the panel itself was redrawn and not just the stored number.
    EXPECT_NE(frame->panel(3)->pixmap().toImage(), failed);
}

// Runs Connection Check against the simulated unit, whose band code each test can set, and
// compares its band with the configured one.
class ConnectionCheckTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The RF button starts disabled so that a test can tell whether the check enabled it
        // again.
        forms::get<frmMain>()->CWbtngen->setEnabled(false);
    }
    bool rfButtonEnabled() { return forms::get<frmMain>()->CWbtngen->isEnabled(); }
    // Connection Check to its end: its exchange is awaited, program time moves on until it ended.
    void check()
    {
        // The click returns while the exchange may still be under way, so the clock is moved on in
        // 10 ms steps until it ends. The limit of 6000 steps, 60 s of program time, keeps a check
        // that never ends from hanging the test.
        frame->mnuconnection_Click();
        for (int i = 0; i < 6000 && frame->connectionCheckUnderWay(); ++i)
            clk::advance(10);
    }
    // Builds the expected message; the configured band comes first and the unit's band last.
    QString mismatch(const QString& eqp, const QString& unitBand)
    {
        return "Input is " + eqp + " and not matched! Current bandwidth of KTRN Rudodiru is set " +
               unitBand;
    }
};

TEST_F(ConnectionCheckTest, UnitOnTheConfiguredBandShowsItsCalibrationDate)
{
    // The trailing space is deliberate input: the unit reports "Wibro" without it, and the two
    // must still count as equal.
    G.Eqp_Band = "Wibro ";
    G.Comm_Fail = 1;  // after a link failure the check sends again
    check();
    const auto sent = framesOf(0x00);
    // Exactly one request is sent, even though the link was marked as failed before.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xAA, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(G.Unit_Band, "Wibro");
    EXPECT_EQ(G.Cal_Date, "20260115");
    EXPECT_EQ(frame->panel(1)->text(), "CAL: 20260115");
    EXPECT_TRUE(rfButtonEnabled());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ConnectionCheckTest, AnotherBandIsReportedAndNothingElseChanges)
{
    G.Eqp_Band = "WCDMA";
    // The unit reports code 7, which the check decodes as AWS.
    unit.setBandCode(7);
    check();
    EXPECT_EQ(messages(), QStringList{mismatch("WCDMA", "AWS")});
    EXPECT_EQ(box.responder.seen[0].style, 16);
    EXPECT_EQ(box.responder.seen[0].title, "BANDWIDTH MISSMATCHED! ");
    // The check only reports the difference; it does not take over the unit's band as the
    // configured one.
    EXPECT_EQ(G.Eqp_Band, "WCDMA");
}

// These two codes set no band name, so the comparison uses whatever Unit_Band held before. The
// rest of the reply is still decoded, as the calibration date shows.
TEST_F(ConnectionCheckTest, CodesThirtySevenAndThirtyEightKeepThePreviousUnitBand)
{
    for (int code : {37, 38}) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        // Without this the second pass would also find the first pass's message and the one-entry
        // list would fail.
        box.responder.seen.clear();
        G.Eqp_Band = "WCDMA";
        // A value different from the configured band, so that keeping it leads to a mismatch
        // message that names it.
        G.Unit_Band = "PCS1900";
        unit.setBandCode(static_cast<uint8_t>(code));
        check();
        EXPECT_EQ(G.Unit_Band, "PCS1900") << code;
        EXPECT_EQ(messages(), QStringList{mismatch("WCDMA", "PCS1900")});
        EXPECT_EQ(G.Cal_Date, "20260115");
    }
}

// Band and date are preset to values that differ from what the unit would report, so a decode of
// old bytes or a late update would show. Configured and unit band are equal, so a mismatch message
// could not come from these presets either.
TEST_F(ConnectionCheckTest, FailedExchangeDecodesNothingAndChecksNoBand)
{
    // A reply of an earlier exchange is still in the buffer.
    G.Rx_Buf[6] = 7;
    G.Rx_Buf[7] = 19;
    G.Eqp_Band = "WCDMA";
    G.Unit_Band = "WCDMA";
    G.Cal_Date = "20250101";
    frame->panel(1)->setText("CAL: 20250101");
    // The unit gives no reply, so the exchange ends in a time-out.
    unit.injectFault({SimFault::Kind::Silence, 1});
    check();
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Unit_Band, "WCDMA");
    EXPECT_EQ(G.Cal_Date, "20250101");
    EXPECT_EQ(frame->panel(1)->text(), "CAL: 20250101");
    // The button is enabled again after a failure too; otherwise one lost reply would leave RF
    // control locked.
    EXPECT_TRUE(rfButtonEnabled());
    // Only the link's own time-out report.
    EXPECT_EQ(messages(), QStringList{rs232("Response timeout", "00")});
    EXPECT_EQ(frame->linkPicture(), 1);
}

// Both menu entries use the same form and differ in the frame shown: Frame1 for management, Frame2
// with the self-test button for the self test. Each entry has to hide the other's frame as well as
// show its own.
TEST_F(FrameFixture, ManagementAndSelfTestPagesOfTheEquipmentManager)
{
    frame->show();
    frame->mnuktrnconfig_Click();
    // Returns the form that the menu click has just loaded, so the pointer follows the switch to
    // the other page below.
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Management");
    EXPECT_TRUE(eqp->isVisible());
    EXPECT_TRUE(eqp->Frame1->Visible());
    EXPECT_FALSE(eqp->Frame2->Visible());
    EXPECT_FALSE(eqp->CWbtnselftest->Visible());
    EXPECT_EQ(eqp->Frame1->Left(), 30);
    EXPECT_EQ(eqp->Frame1->Top(), 120);
    EXPECT_EQ(G.Eqp_Form_Open, 1);

    frame->mnuselftest_Click();
    EXPECT_EQ(frame->windowTitle(), "DOV Irederev - Self Test");
    EXPECT_EQ(eqp->Caption(), "Self Test");
    EXPECT_FALSE(eqp->Frame1->Visible());
    EXPECT_TRUE(eqp->Frame2->Visible());
    EXPECT_TRUE(eqp->CWbtnselftest->Visible());
    EXPECT_EQ(eqp->Frame2->Left(), 60);
    EXPECT_EQ(eqp->Frame2->Top(), 120);

    // The self-test button reads the status report with RF off.
    G.Reply_Ok = 1;
    // Setting the value acts as a press of the button.
    eqp->CWbtnselftest->setValue(true);
    // The busy flag is already back at 0, so the self test has finished within the press.
    EXPECT_EQ(G.Self_Test_Busy, 0);
    EXPECT_EQ(framesOf(0x0B).size(), 2u);
    EXPECT_FALSE(eqp->lblrequest(0).Caption().isEmpty());
    forms::unload<frmEQPmanager>();
    // Unloading the form has to clear the flag that opening it set. The eqp pointer is not used
    // after this.
    EXPECT_EQ(G.Eqp_Form_Open, 0);
}

TEST_F(FrameFixture, EquipmentManagerSelectsTheConfiguredBandWhenLoaded)
{
    // Both settings are made before the form is fetched, because it picks its band while loading.
    G.Eqp_Band = "Dual:GSM-DCS";
    G.Band_Set = "BAND1";
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    EXPECT_EQ(eqp->CmbEqp->ListCount(), 69);
    // The dual band is entry 8 of the list, counted from 0, and choosing it is what makes the band
    // options visible.
    EXPECT_EQ(eqp->ListIndex(), 8);
    EXPECT_EQ(G.Dual_Mode, "DUAL");
    EXPECT_TRUE(eqp->optband(0).Visible());
    EXPECT_TRUE(eqp->Band1Chosen());
    eqp->setListIndex(0);
    // Choosing an entry that is not dual hides the options again.
    EXPECT_FALSE(eqp->optband(0).Visible());
}

TEST_F(FrameFixture, AboutBoxShowsVersionAndCalibrationDateAndClosesOnItsButton)
{
    G.Cal_Date = "20061101";
    frame->mnuproginformation_Click();
    // This has to come before forms::get, which would itself load the form and so hide a menu
    // entry that did nothing.
    ASSERT_TRUE(forms::loaded<frminit>());
    frminit* about = forms::get<frminit>();
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isWindow());
    EXPECT_EQ(about->windowTitle(), "About PIM Z7Q Rudodiru");
    EXPECT_EQ(about->size(), QSize(429, 99));
    // The stored date 20061101 is shown with dashes between year, month and day.
    EXPECT_EQ(about->lbldate->Caption(), "2006-11-01");
    EXPECT_EQ(about->lblv(1).Caption(), "V2.2.3");
    // Each row's text fits its own row, so "CAL Date :" is not hidden behind "Version :".
    for (const VbLabel* l : about->findChildren<VbLabel*>())
        EXPECT_LE(l->fontMetrics().height(), l->height()) << l->text().toStdString();
    about->CWbtnclose->setValue(true);
    // The button unloads the form and does not just hide it, so the about pointer is not used
    // after this.
    EXPECT_FALSE(forms::loaded<frminit>());
}

TEST_F(FrameFixture, AnyResizeReturnsTheFrameToItsPlace)
{
    frame->show();
    frame->Form_Resize();
    // Reads position and size anew at each call, so one comparison covers both.
    auto placed = [&] { return QRect(frame->pos(), frame->size()); };
    EXPECT_EQ(placed(), QRect(0, 0, 1024, 600));
    frame->resize(800, 500);
    // The resize is handled through events, so they have to be processed before the frame is back
    // in place.
    QCoreApplication::processEvents();
    EXPECT_EQ(placed(), QRect(0, 0, 1024, 600));
    // The move is not checked by itself. It puts the frame elsewhere so that the next resize has
    // to restore the position as well as the size.
    frame->move(40, 30);
    QCoreApplication::processEvents();
    frame->resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(placed(), QRect(0, 0, 1024, 600));
}
