// The administrator keypad: digits into Pwd_Entry and stars into the box, OK, Cancel and the
// close box, typing on a hardware keyboard, and the modal showing.
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "logbook/ui/frmPwd.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Works the keypad with mouse and key events and checks the three things it leaves behind: the
// digits in G.Pwd_Entry, the text in the box, and whether the form is still loaded. The entry is a
// global and outlives the form, so the state is reset around each test. act() turns one step text
// into one action.
class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override
    {
        forms::unloadAll();
        // No event loop runs at this point, so pending deletions are carried out by hand, before
        // the state the forms use is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetProgramState();
    }
    // One step: a digit "0" to "9", "ok", "cancel", "close" or "type:<text>".
    static void act(frmPwd* f, const QString& step)
    {
        // OK and Cancel act on the press. No release follows, because the form may already be
        // unloaded.
        if (step == "ok")
            QTest::mousePress(f->Img_Ok, Qt::LeftButton);
        else if (step == "cancel")
            QTest::mousePress(f->Img_can, Qt::LeftButton);
        else if (step == "close")
            f->close();
        else if (step.startsWith("type:"))
            QTest::keyClicks(f->txtPwd, step.mid(5));
        else {
            // The index is the digit itself. A misspelt step converts to 0 and would press the 0
            // key.
            KeyPicture* k = f->Img_digit.at(step.toInt());
            QTest::mousePress(k, Qt::LeftButton);
            EXPECT_EQ(k->frameShape(), QFrame::Box);  // pressed look while held
            QTest::mouseRelease(k, Qt::LeftButton);
            EXPECT_EQ(k->frameShape(), QFrame::NoFrame);
        }
    }
};

TEST_F(KeypadTest, KeySequences)
{
    struct Case {
        QStringList steps;
        QString entry;
        QString box;      // the box after the steps, when the keypad is still loaded
        bool loaded;
    };
    // The entry and the box are separate: after 7 and a typed 99 the box reads "*99" while the
    // entry is "7". OK does not copy the box, so "type:12" followed by OK leaves the entry empty.
    const Case cases[] = {
        {{"1", "2", "3", "4"}, "1234", "****", true},
        {{"0", "9", "0"}, "090", "***", true},
        {{"1", "2", "3", "4", "ok"}, "1234", "", false},
        {{"ok"}, "", "", false},
        {{"5", "6", "close"}, "56", "", false},  // the close box keeps the digits, as OK does
        {{"5", "6", "cancel"}, "", "", false},
        {{"7", "type:99"}, "7", "*99", true},   // typing changes the box only
        {{"type:12", "ok"}, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.join(" ").toStdString());
        // An old value is planted so that the check after Show proves it is cleared.
        G.Pwd_Entry = "stale";
        frmPwd* f = forms::get<frmPwd>();
        f->Show();
        EXPECT_EQ(G.Pwd_Entry, "");  // the load empties it
        EXPECT_EQ(f->txtPwd->Text(), "");
        for (const QString& s : c.steps)
            act(f, s);
        EXPECT_EQ(G.Pwd_Entry, c.entry);
        EXPECT_EQ(forms::loaded<frmPwd>(), c.loaded);
        // After an unload f may point to a deleted form, so the box is read only while the form is
        // loaded.
        if (c.loaded) {
            EXPECT_EQ(f->txtPwd->Text(), c.box);
        }
        // Each case needs a fresh load, since it is the load that empties the entry.
        forms::unload<frmPwd>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(KeypadTest, NoLimitToTheDigits)
{
    frmPwd* f = forms::get<frmPwd>();
    QString digits;
    for (int i = 0; i < 40; ++i) {
        // The digits 0 to 9 come round four times, each adding one star.
        act(f, QString::number(i % 10));
        digits += QString::number(i % 10);
    }
    EXPECT_EQ(G.Pwd_Entry, digits);
    EXPECT_EQ(f->txtPwd->Text(), QString(40, '*'));
}

TEST_F(KeypadTest, ShownModallyUntilOk)
{
    // ShowModal does not return until the form closes, so the steps are queued beforehand and run
    // inside its event loop. If OK did not close the form, the test would hang here.
    QTimer::singleShot(0, [] {
        frmPwd* f = forms::get<frmPwd>();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isModal());
        act(f, "4");
        act(f, "2");
        act(f, "ok");
    });
    frmPwd::ShowModal();
    EXPECT_FALSE(forms::loaded<frmPwd>());
    EXPECT_EQ(G.Pwd_Entry, "42");
}

TEST_F(KeypadTest, LayoutOfTheKeys)
{
    frmPwd* f = forms::get<frmPwd>();
    EXPECT_EQ(f->windowTitle(), "Password");
    EXPECT_EQ(f->size(), QSize(380, 300));
    // Rows 1 2 3 0 / 4 5 6 OK / 7 8 9 Cancel; digit keys 67 x 58, the fourth column 107 x 58.
    const int order[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // The fourth column from top to bottom: 0, OK, Cancel.
    QWidget* fourth[3] = {f->Img_digit.at(0), f->Img_Ok, f->Img_can};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
            const QRect g = f->Img_digit.at(order[r][c])->geometry();
            EXPECT_EQ(g.size(), QSize(67, 58));
            if (c > 0) {
                // QRect::right() is the last pixel inside the key, so keys may touch but not
                // overlap.
                EXPECT_GT(g.left(), f->Img_digit.at(order[r][c - 1])->geometry().right());
            }
        }
        EXPECT_EQ(fourth[r]->size(), QSize(107, 58));
        EXPECT_EQ(fourth[r]->y(), f->Img_digit.at(order[r][0])->y());
        EXPECT_TRUE(f->rect().contains(fourth[r]->geometry()));
    }
}

} // namespace
