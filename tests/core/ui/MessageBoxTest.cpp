#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/state/ProgramState.h"
#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "core/ui/frmMDI.h"
#include "core/ui/frmmsg.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct MessageBoxTest : ::testing::Test {
    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
    }
    testsupport::Sandbox box;
};

} // namespace

TEST_F(MessageBoxTest, StylesShowTheirButtonsAndIconAndReturnTheButtonPressed)
{
    struct Case {
        int style;
        bool yesNo;
        int icon;
        QString answer;  // the button the operator presses, as the dialog gate names it
        Answer expected;
    };
    const Case cases[] = {
        {0, false, 3, "1", Answer::Ok},    {4, true, 2, "6", Answer::Yes},
        {4, true, 2, "7", Answer::No},     {16, false, 4, "1", Answer::Ok},
        {48, false, 1, "1", Answer::Ok},   {64, false, 3, "1", Answer::Ok},
        {292, false, 3, "1", Answer::Ok},  {304, false, 3, "1", Answer::Ok},
        {4, true, 2, "", Answer::None},    {16, false, 4, "", Answer::None},
    };
    for (const Case& c : cases) {
        bool yes = false, no = false, ok = false;
        int icon = 0;
        QString shownText, shownTitle;
        box.responder.during = [&](const dialogs::Request&) {
            frmmsg* d = forms::get<frmmsg>();
            yes = d->cmb_yes->isVisible();
            no = d->cmb_no->isVisible();
            ok = d->cmd_ok->isVisible();
            icon = d->iconIndex();
            shownText = d->lbl_msgvalue->text();
            shownTitle = d->Caption();
        };
        box.responder.queue(c.answer);
        const Answer r = Message_Box("Text", c.style, "Title");
        SCOPED_TRACE(QString("style %1, answer \"%2\"").arg(c.style).arg(c.answer).toStdString());
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(G.Msg_Result, c.expected);
        EXPECT_EQ(yes, c.yesNo);
        EXPECT_EQ(no, c.yesNo);
        EXPECT_EQ(ok, !c.yesNo);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(shownText, "Text");
        EXPECT_EQ(shownTitle, "Title");
        EXPECT_FALSE(forms::loaded<frmmsg>());  // each answer unloads the dialog
    }
}

TEST_F(MessageBoxTest, RemoteModeHoldsTheTextForTheClientAndShowsNothing)
{
    G.Remote_Mode = 1;
    EXPECT_EQ(Message_Box("Delete?", 4, "Q"), Answer::Yes);
    EXPECT_EQ(G.Remote_Msg, "Delete?");
    EXPECT_EQ(G.Remote_Msg_Flag, 1);
    EXPECT_EQ(Message_Box("Done", 48, "W"), Answer::Ok);
    EXPECT_EQ(G.Remote_Msg, "Done");  // a later message replaces an unfetched one
    EXPECT_EQ(G.Msg_Result, Answer::None);  // no button was pressed
    EXPECT_TRUE(box.responder.seen.isEmpty());

    // Local_Msg shows the dialog even in remote mode.
    G.Local_Msg = 1;
    box.responder.queue(Answer::No);
    EXPECT_EQ(Message_Box("Now Remote Control\r\nExit?", 4, ""), Answer::No);
    EXPECT_EQ(box.responder.seen.size(), 1);
}

TEST_F(MessageBoxTest, MessageWhileDialogOpenKeepsTheOpenQuestionAndShowsInformationAfterwards)
{
    Answer nestedResult = Answer::Yes;  // not what the nested call returns
    QString textWhenAnswered;
    bool nestedDone = false;
    box.responder.during = [&](const dialogs::Request& r) {
        if (r.text != "Overwrite?" || nestedDone)
            return;
        nestedDone = true;
        // A timer raises a warning and a question while the operator looks at the first one.
        nestedResult = Message_Box("Checksum error", 16, "Link");
        EXPECT_EQ(Message_Box("Other question?", 4, "Q"), Answer::None);
        textWhenAnswered = forms::get<frmmsg>()->lbl_msgvalue->text();
    };
    box.responder.queue(Answer::No);  // the answer to "Overwrite?"
    EXPECT_EQ(Message_Box("Overwrite?", 4, "File"), Answer::No);
    EXPECT_EQ(nestedResult, Answer::None);
    EXPECT_EQ(textWhenAnswered, "Overwrite?");

    // The warning follows once the question is closed; the nested question is not shown.
    for (int i = 0; i < 5; ++i)
        clk::Do_Events();
    EXPECT_EQ(box.responder.messageTexts(), QStringList({"Overwrite?", "Checksum error"}));
}

// A question asked with messagebox::ask acts once, where its answer is given: the dialog has
// closed and its call has not returned yet. A message the action shows is a dialog of its own,
// and the dialog is gone once the question's call has returned. Without a dialog (remote
// control) the action runs with Message_Box's answer.
TEST_F(MessageBoxTest, AskActsOnceWhereTheAnswerIsGiven)
{
    std::vector<Answer> acted;
    bool returned = false;
    bool openWhenActed = true;
    auto act = [&](Answer a) {
        acted.push_back(a);
        openWhenActed = forms::get<frmmsg>()->isOpen();
        EXPECT_FALSE(returned);
        EXPECT_EQ(Message_Box("Closing.", msgstyle::Alert, "Alert"), Answer::Ok);
    };
    box.responder.queue(Answer::Yes);
    box.responder.queue(Answer::Ok);
    messagebox::ask("Close?", msgstyle::YesNo, "Exit", act);
    returned = true;
    EXPECT_EQ(acted, std::vector<Answer>{Answer::Yes});
    EXPECT_FALSE(openWhenActed);
    EXPECT_EQ(box.responder.messageTexts(), QStringList({"Close?", "Closing."}));
    EXPECT_FALSE(forms::loaded<frmmsg>());

    acted.clear();
    returned = false;
    G.Remote_Mode = 1;
    messagebox::ask("Close?", msgstyle::YesNo, "Exit", [&](Answer a) { acted.push_back(a); });
    EXPECT_EQ(acted, std::vector<Answer>{Answer::Yes});
    EXPECT_EQ(box.responder.messageTexts().size(), 2);
}

TEST_F(MessageBoxTest, EveryMessageTakesTheMaximizeBoxAndSystemMenuOffTheFrame)
{
    frmMDI* frame = forms::get<frmMDI>();
    ASSERT_NE(frame, nullptr);
    box.responder.seen.clear();
    auto boxesOn = [frame] {
        return bool(frame->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    };

    // Shown locally: the frame has lost its boxes while the operator reads the message.
    frame->fActivateMaximizeBox(1);
    frame->fActivateControlBox(1);
    ASSERT_TRUE(boxesOn());
    bool onWhileShown = true;
    box.responder.during = [&](const dialogs::Request&) { onWhileShown = boxesOn(); };
    box.responder.queue(Answer::Ok);
    EXPECT_EQ(Message_Box("Saved", 64, "File"), Answer::Ok);
    EXPECT_FALSE(onWhileShown);

    // Held for the remote client: nothing is shown, the frame is set all the same.
    frame->fActivateMaximizeBox(1);
    frame->fActivateControlBox(1);
    G.Remote_Mode = 1;
    EXPECT_EQ(Message_Box("Saved", 64, "File"), Answer::Ok);
    EXPECT_FALSE(boxesOn());
    forms::unloadAll();
}
