// A button whose press raises a dialog, touched through the window system as a finger does: the
// finger leaves the screen while the dialog is open, so the release goes to the dialog, not to
// the button. The button is up once the dialog is answered, and the next touch is a press.
#define QTEST_QPA_MOUSE_HANDLING  // touches as the window system delivers them: a dialog blocks them
#include "screens/ui/FieldFixture.h"

#include "DualBandConfig.h"
#include "common/TestSupport.h"
#include "platform/TextFile.h"
#include "screens/ui/frmParameter.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QTest>

namespace {

class ButtonAfterDialog : public FieldFixture {
protected:
    bool startProgram() const override { return false; }

public:
    // The roads below reach the program through these.
    using FieldFixture::field;
    using FieldFixture::frame;
    using FieldFixture::settle;

    // The program started on a unit of `bandCode` with the configuration's lines edited.
    void start(int bandCode, const std::function<void(QStringList&)>& edit)
    {
        unit.setBandCode(bandCode);
        QStringList lines = *textfile::readLines(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"));
        if (edit)
            edit(lines);
        textfile::writeLines(box.file("KTRN.CFG"), lines);
        frmMDI::Start();
        settle(2);
        engineStandIn();
    }

    void touch(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    // A touch of `b` whose finger lifts while the dialog its press raised is open.
    void touchThroughDialog(CWButton* b)
    {
        bool lifted = false;
        box.responder.during = [&lifted, b](const dialogs::Request&) {
            if (lifted)
                return;
            lifted = true;
            QTest::mouseRelease(b, Qt::LeftButton);
        };
        QTest::mousePress(b, Qt::LeftButton);
        box.responder.during = nullptr;
        if (!lifted)
            QTest::mouseRelease(b, Qt::LeftButton);
        settle();
    }

    int shown(const QString& text) const { return int(messages().filter(text).size()); }
};

struct Road {
    const char* name;
    std::function<void(ButtonAfterDialog&)> open;     // from start-up to the screen
    std::function<void(ButtonAfterDialog&)> prepare;  // before each touch of the button
    std::function<CWButton*()> button;
    const char* dialog;                               // a part of the dialog's text
    Answer answer;
};

TEST_F(ButtonAfterDialog, TheTouchAfterADialogRaisedByThePressIsAPressAgain)
{
    const Road roads[] = {
        {"record editor's Back after a name that exists",
         [](ButtonAfterDialog& t) {
             t.start(0, nullptr);
             testsupport::writeAll(cardb::filePath(), "car\tAlpha\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tA1\t0\r\n");
             t.touch(&t.field()->CWbtnselect(0));
             t.touch(&forms::get<FrmSelect>()->CWBtn_char(31));  // New
             t.touch(forms::frmParameter_()->txtname);
             QTest::keyClicks(forms::frmParameter_()->txtname, "Alpha");
         },
         nullptr, [] { return forms::frmParameter_()->CWbtnclose; }, "'Name' already exists.", Answer::Ok},
        {"equipment manager's SET answered No",
         [](ButtonAfterDialog& t) {
             // A dual-band GSM/DCS unit on its Band 2.
             t.start(8, useDualGsmDcsBand2);
             t.frame()->mnuktrnconfig_Click();  // the menu's item
             t.settle();
         },
         [](ButtonAfterDialog& t) { t.touch(&forms::get<frmEQPmanager>()->lblimbw(2)); },  // Band 1
         [] { return &forms::get<frmEQPmanager>()->CWbtnset(0); }, "Change the Frequency Band?", Answer::No},
        {"settings screen's bandwidth step after its caution",
         [](ButtonAfterDialog& t) {
             t.start(0, nullptr);
             t.touch(&t.field()->CWbtnselect(5));          // SETTING
             t.touch(forms::get<frmsysinfo>()->CWButton7);  // Advanced
         },
         nullptr, [] { return forms::get<frmsysinfo>()->CWBt_bwup; }, "default setting value", Answer::Ok},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.open(*this);
        CWButton* b = road.button();
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled());
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n);
            if (road.prepare)
                road.prepare(*this);
            box.responder.queue(road.answer);
            touchThroughDialog(b);
            EXPECT_EQ(shown(road.dialog), n) << messages().join(" | ").toStdString();
            EXPECT_FALSE(b->isDown()) << "the press ended with the dialog";
            EXPECT_FALSE(b->Value());
        }
        TearDown();
        SetUp();
    }
}

} // namespace
