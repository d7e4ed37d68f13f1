// A question or a message that waits for a person never holds the run or a client's line, on the
// user's road: the program in-process against the simulated unit on the virtual clock, a real
// client over a socket, real clicks on the screens and on the dialog's own buttons.
// - The analyzer screen's RF switch touched during a client's run asks "Now Remote Control" /
//   "Exit?": while it waits the run goes on measuring, the switch shows it on and GET RF answers
//   "1"; NO leaves the run as it is; the client's SET RF OFF meanwhile answers "1" only with both amplifiers off.
// - The main field screen's RF touched during a client's run asks the same: once the client's
//   SET RF OFF is answered, its next lines are answered while the question still waits.
// - A touched start refused with a message (the link reported a failure): a client that connects
//   while the message waits is served.
// - Every kind of run held by the question its own control asks when touched: what the client is
//   told agrees with the unit, and NO leaves the run as it was.
#include "RunOfKind.h"
#include "core/link/RfCommands.h"
#include "core/ui/frmmsg.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/EventPasses.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmMain.h"

#include <QLabel>

#include <functional>
#include <initializer_list>

namespace {

class PersonWaiting : public RunOfKindFixture {
protected:
    PersonWaiting() : RunOfKindFixture(68) {}

    // The message dialog, while it is open on the screen.
    static frmmsg* openDialog()
    {
        return forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen() ? forms::get<frmmsg>() : nullptr;
    }
    static QString dialogText() { return openDialog() ? openDialog()->lbl_msgvalue->text() : QString(); }

    // The operator touches `w` during remote control; the question waits for a click on its own
    // buttons (nothing answers it for the operator).
    script::Task touchAndWaitForTheQuestion(QWidget* w)
    {
        dialogs::clearResponder();
        guardTheQuestion();
        clickLater(w);
        const bool asked = co_await script::until{[] { return openDialog() != nullptr; }, 10000};
        CO_ASSERT(asked, "no question after the touch");
        CO_ASSERT(dialogText() == "Now Remote Control\r\nExit?", "the question: " << dialogText().toStdString());
    }

    // A question that holds the program in its own wait holds the program's clock too, and the
    // script with it: after a minute of real time the guard answers it NO, so that the test fails
    // instead of hanging.
    void guardTheQuestion()
    {
        QTimer::singleShot(60000, &guard, [] {
            if (!openDialog())
                return;
            ADD_FAILURE() << "the question held the program in its wait (answered NO after a minute)";
            openDialog()->cmb_no->click();
        });
    }
    QObject guard;

    // `body` on a client's run of each of `kinds` in turn, started on the analyzer screen (its
    // form at hand); the client goes at its end. The first kind that fails ends the test.
    void eachRun(std::initializer_list<RunKind> kinds, const std::function<script::Task(frmMain*)>& body)
    {
        for (const RunKind k : kinds) {
            SCOPED_TRACE(kindName(k));
            auto test = [&]() -> script::Task {
                co_await startRun(k);
                if (::testing::Test::HasFailure())
                    co_return;
                co_await body(forms::get<frmMain>());
                client.close();
                co_await script::pause(1000);
            };
            play(test(), 600000);
            if (HasFailure())
                return;
        }
    }

    // The operator presses the open dialog's button `b` (NO, OK), and the dialog closes.
    script::Task press(QPushButton* frmmsg::*b)
    {
        CO_ASSERT(openDialog(), "no dialog to answer");
        clickLater(openDialog()->*b);
        const bool closed = co_await script::until{[] { return openDialog() == nullptr; }, 10000};
        CO_ASSERT(closed, "the dialog stayed open");
    }
};

} // namespace

// A client's frequency run and continuous sweep on the analyzer screen; the operator touches its
// RF switch. Before: the switch showed off while the question waited, GET RF answered "0" and the
// client's SET RF OFF "1" with both amplifiers on, and after NO the run went on transmitting; and
// the run stood still under the question until someone answered it.
TEST_F(PersonWaiting, TheTouchedAnalyzerSwitchShowsTheClientsRunOnWhileTheQuestionWaits)
{
    eachRun({RunKind::Frequency, RunKind::ContinuousSweep}, [&](frmMain* analyzer) -> script::Task {
        co_await touchAndWaitForTheQuestion(analyzer->CWbtngen);
        if (::testing::Test::HasFailure())
            co_return;
        EXPECT_TRUE(analyzer->CWbtngen->Value()) << "the switch shows the run off while it transmits";
        co_await expectReply(client, "GET RF", "1");
        // The run is on and measures while the question waits: it does not wait under it.
        bool measures = false;
        co_await watchRun(measures);
        EXPECT_TRUE(measures) << "the run stood still while the question waited";
        EXPECT_TRUE(openDialog()) << "the question closed by itself";
        co_await press(&frmmsg::cmb_no);
        bool goesOn = false;
        co_await watchRun(goesOn);
        EXPECT_TRUE(goesOn) << "NO did not leave the run as it was";
        EXPECT_TRUE(analyzer->CWbtngen->Value());
        co_await expectReply(client, "GET RF", "1");

        // Under the question once more, the client switches RF off.
        co_await touchAndWaitForTheQuestion(analyzer->CWbtngen);
        if (::testing::Test::HasFailure())
            co_return;
        const QByteArray off = co_await client.ask("SET RF OFF", 120000);
        EXPECT_EQ(off, "1");
        EXPECT_TRUE(carriersOff()) << "SET RF OFF answered \"1\" with an amplifier on";
        EXPECT_TRUE(openDialog()) << "the question closed by itself";
        co_await press(&frmmsg::cmb_no);
        co_await script::pause(2000);
        EXPECT_TRUE(carriersOff()) << "the run came on again after NO";
        EXPECT_FALSE(analyzer->CWbtngen->Value());
        co_await expectReply(client, "GET RF", "0");
    });
}

// A client's run on the main field screen; the operator touches RF and the question waits. Once
// the client's SET RF OFF is answered (both amplifiers off), its next lines are answered while
// the question still waits. Before: they waited until somebody answered the question.
TEST_F(PersonWaiting, AFieldRunsClientIsServedWhileTheQuestionWaits)
{
    auto test = [&]() -> script::Task {
        co_await connect();
        std::vector<QByteArray> start;
        start.push_back("SET SCR 0");
        start.push_back("SET RF ON");
        co_await commands(start);
        if (::testing::Test::HasFailure())
            co_return;
        const bool on = co_await script::until{[this] { return carriersOn(RunKind::Frequency); }, 10000};
        CO_ASSERT(on, "the field run did not switch its carriers on");

        co_await touchAndWaitForTheQuestion(forms::get<frmMainTop>()->CWbtnRF);
        if (::testing::Test::HasFailure())
            co_return;
        co_await expectReply(client, "GET RF", "1");
        const QByteArray off = co_await client.ask("SET RF OFF", 60000);
        EXPECT_EQ(off, "1");
        EXPECT_TRUE(carriersOff()) << "SET RF OFF answered \"1\" with an amplifier on";
        std::vector<QByteArray> lines;
        for (const char* line : {"*IDN?", "GET RF", "GET STATUS"})
            lines.push_back(line);
        for (const QByteArray& line : lines) {
            const QByteArray reply = co_await client.ask(line, 5000);
            EXPECT_FALSE(reply.isEmpty()) << line.constData() << " unanswered while the question waits";
            if (line == "GET RF") {
                EXPECT_EQ(reply, "0");
            }
        }
        EXPECT_TRUE(openDialog()) << "the question closed by itself";
        co_await press(&frmmsg::cmb_no);
        co_await expectReply(client, "GET RF", "0");
        EXPECT_TRUE(carriersOff());
    };
    play(test(), 600000);
}

// A client's frequency and time runs; the operator's touch on the analyzer screen's RF switch
// comes just as a step of the run reads the unit's measure reply, so it waits while that step
// draws its results. It is served after the step (the step lets no events run while it draws
// its markers and time points): its question waits with the run measuring on, and NO leaves the
// run as it was.
TEST_F(PersonWaiting, ATouchThatComesInAStepAsksWithTheRunMeasuringOn)
{
    eachRun({RunKind::Frequency, RunKind::Time}, [&](frmMain* analyzer) -> script::Task {
        dialogs::clearResponder();
        guardTheQuestion();
        const int measures = unit.countOf(0x09);
        bool touched = false;
        adapter().onRead = [&] {
            if (touched || unit.countOf(0x09) <= measures)
                return;
            touched = true;
            clickLater(analyzer->CWbtngen);
        };
        const bool asked = co_await script::until{[] { return openDialog() != nullptr; }, 10000};
        adapter().onRead = nullptr;
        CO_ASSERT(asked, "no question after the touch");
        bool measuring = false;
        co_await watchRun(measuring);
        EXPECT_TRUE(measuring) << "the run stood still while the question waited";
        EXPECT_TRUE(openDialog()) << "the question closed by itself";
        co_await press(&frmmsg::cmb_no);
        bool goesOn = false;
        co_await watchRun(goesOn);
        EXPECT_TRUE(goesOn) << "NO did not leave the run as it was";
        co_await endRun();
    });
}

// A frequency run touched on the analyzer screen ends on a lost reply; the operator answers its
// message and touches RF again, which is refused with a message because the link reported the
// failure. A client that connects while that message waits is greeted and served: its lines are
// sent from inside the message's wait, the program's clock moving on there. Before: *IDN? was
// not answered for as long as the message waited.
TEST_F(PersonWaiting, AClientIsServedWhileARefusedStartsMessageWaits)
{
    frmMain* analyzer = forms::get<frmMain>();
    // What the client got while the refusal's message was shown.
    bool armed = false;  // the second touch is on its way
    bool shown = false;
    std::vector<QByteArray> got;
    box.responder.during = [&](const dialogs::Request& r) {
        if (!armed || shown || !r.text.startsWith("RS-232C communication error"))
            return;
        shown = true;
        client.drop();
        client.connectTo(port);
        auto await = [this](qint64 ms) {
            for (qint64 t = 0; !client.hasLine() && t < ms; t += 10)
                clk::advance(10);
            return client.take();
        };
        got.push_back(await(10000));
        got.push_back(await(5000));
        client.send("*IDN?");
        got.push_back(await(10000));
        client.send("GET RF");
        got.push_back(await(10000));
    };
    auto test = [&]() -> script::Task {
        clickLater(&forms::get<frmMainTop>()->CWbtnselect(1));  // ANALYZER
        co_await script::until{[] { return G.Analyzer_On == 1; }, 10000};
        CO_ASSERT(G.Analyzer_On == 1, "the analyzer screen did not come");
        if (!analyzer->CWbtnmode(0).Value())
            clickLater(&analyzer->CWbtnmode(0));
        co_await script::until{[analyzer] { return analyzer->CWbtnmode(0).Value(); }, 10000};
        clickLater(analyzer->CWbtngen);
        const int steps = stepFrames();
        const bool measuring = co_await script::until{
            [this, steps] { return carriersOn(RunKind::Frequency) && stepFrames() >= steps + 3; }, 30000};
        CO_ASSERT(measuring, "the touched run did not measure");
        // A measure reply lost: the run ends, and its message is answered as the operator would.
        SimFault lost;
        lost.kind = SimFault::Kind::Silence;
        lost.command = 0x09;
        unit.injectFault(lost);
        const bool ended = co_await script::until{[this, analyzer] { return carriersOff() && !analyzer->CWbtngen->Value(); }, 60000};
        CO_ASSERT(ended, "the run did not end on the lost reply");
        co_await script::pause(1000);
        CO_ASSERT(!shown, "the run's own end showed the refusal");

        // RF again: refused with the link's message.
        const std::size_t from = frames();
        armed = true;
        clickLater(analyzer->CWbtngen);
        co_await script::until{[&shown] { return shown; }, 30000};
        CO_ASSERT(shown, "the start was not refused with the link's message");
        const std::vector<RfUnitSim::Received> log = unit.log();
        for (std::size_t i = from; i < log.size(); ++i) {
            const std::vector<uint8_t>& b = log[i].bytes;
            EXPECT_FALSE(log[i].wellFormed && b.size() > 5 && b[3] == 0x02 && b[5] == 1)
                << "the refused start switched an amplifier on";
        }
        co_await script::pause(1000);
    };
    play(test(), 600000);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "Connection Complete.");
    EXPECT_EQ(got[1], "Welcome DOV Irederev.");
    EXPECT_TRUE(got[2].startsWith("Corvalen Co., Ltd.")) << "*IDN? answered \"" << got[2].constData() << "\" while the message waited";
    EXPECT_EQ(got[3], "0") << "GET RF while the message waited";
    EXPECT_TRUE(carriersOff());
}

namespace {

// The control of a run's screen that the operator touches during the run (on a fault-location
// screen its Capture: its Stop is taken from the operator also during remote control).
QWidget* runControl(RunKind k)
{
    switch (k) {
    case RunKind::AgingAnalyzer:
        return forms::get<frmMain>()->CWBtAging;
    case RunKind::AgingField:
        return forms::get<frmMainTop>()->CWBtAging;
    case RunKind::Distance:
        return forms::get<frmDist>()->CWbtCapture;
    case RunKind::Vswr:
        return forms::get<frmPFD_VSWR>()->CWbtCapture;
    default:
        return forms::get<frmMain>()->CWbtngen;
    }
}

class QuestionInARun : public PersonWaiting, public ::testing::WithParamInterface<RunKind> {};

} // namespace

// A client's run of each kind (a fault-location measurement started by a click); the operator
// touches the run's own control and "Now Remote Control" / "Exit?" waits. Meanwhile GET RF agrees
// with the unit (an RF run on: "1" with the amplifiers on; aging and the fault-location
// measurements, which GET RF does not answer for: "0"), NO leaves the run as it was, and under the
// question once more the run's end is answered only with both amplifiers off (an RF run by SET RF
// OFF, an aging run by SET AGING OFF; a measurement at its own end) while the client's next lines
// are answered with the question still open.
TEST_P(QuestionInARun, WhatTheClientIsToldAgreesWithTheUnit)
{
    const RunKind k = GetParam();
    auto test = [&]() -> script::Task {
        co_await startRun(k);
        if (::testing::Test::HasFailure())
            co_return;
        co_await touchAndWaitForTheQuestion(runControl(k));
        if (::testing::Test::HasFailure())
            co_return;
        const QByteArray rf = co_await client.ask("GET RF");
        EXPECT_EQ(rf, isRf(k) ? "1" : "0") << "GET RF under the question";
        EXPECT_TRUE(carriersOn(k)) << "the question's touch changed the run";
        co_await press(&frmmsg::cmb_no);
        bool goesOn = false;
        co_await watchRun(goesOn);
        EXPECT_TRUE(goesOn) << "NO did not leave the run as it was";

        co_await touchAndWaitForTheQuestion(runControl(k));
        if (::testing::Test::HasFailure())
            co_return;
        if (isRf(k) || isAging(k)) {
            const QByteArray end = co_await client.ask(isRf(k) ? "SET RF OFF" : "SET AGING OFF", 120000);
            EXPECT_EQ(end, "1");
            if (isRf(k)) {
                EXPECT_TRUE(carriersOff()) << "SET RF OFF answered \"1\" with an amplifier on";
            }
        }
        const bool off = co_await script::until{[this] { return carriersOff(); }, 120000};
        EXPECT_TRUE(off) << "the run did not end";
        client.drop();
        const QByteArray idn = co_await client.ask("*IDN?", 10000);
        EXPECT_TRUE(idn.startsWith("Corvalen Co., Ltd.")) << "*IDN? answered \"" << idn.constData() << "\" under the question";
        co_await expectReply(client, "GET RF", "0");
        EXPECT_TRUE(openDialog()) << "the question closed by itself";
        co_await press(&frmmsg::cmb_no);
        co_await script::pause(2000);
        EXPECT_TRUE(carriersOff()) << "a run came on again after NO";
    };
    play(test(), 600000);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, QuestionInARun, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return std::string(kindName(info.param)); });

// The VSWR line monitor meets a reverse alarm and asks whether to try again 3 dB lower. The
// question waits for the operator with the run suspended, not on top of it: no handler waits in
// an event pass under the dialog, the program's clock goes on, a client that connects meanwhile
// is served, and the operator's YES (a real click) retries at 40 dBm. Before: the question held
// the measurement in its own wait, and the program's clock with it.
TEST_F(PersonWaiting, TheVswrRetryQuestionWaitsWithTheRunSuspended)
{
    auto test = [&]() -> script::Task {
        clickLater(forms::get<frmMainTop>()->CWButton2);
        co_await script::pause(1000);
        frmPFD_VSWR* vswr = forms::get<frmPFD_VSWR>();
        CO_ASSERT(vswr->CWBtstart->isVisible(), "the VSWR screen did not show");
        dialogs::clearResponder();
        guardTheQuestion();
        unit.setReverse(true);
        clickLater(vswr->CWBtstart);
        const bool asked = co_await script::until{[] { return openDialog() != nullptr; }, 60000};
        CO_ASSERT(asked, "no question after the reverse alarm");
        CO_ASSERT(dialogText().startsWith("HPA Reverse Alarm Detected!"), dialogText().toStdString());
        EXPECT_EQ(passes::handlersWaiting(), 0) << "a handler waits under the question";
        EXPECT_TRUE(run::owner().runOf(run::Kind::Vswr));
        EXPECT_TRUE(carriersOff()) << "an amplifier is on while the question waits";

        // The program goes on under the question: a client is greeted and served.
        co_await connect();
        if (::testing::Test::HasFailure())
            co_return;
        const QByteArray idn = co_await client.ask("*IDN?", 10000);
        EXPECT_FALSE(idn.isEmpty()) << "*IDN? unanswered under the question";
        client.close();
        co_await script::pause(500);

        // YES: the carriers come on again 3 dB lower.
        unit.setReverse(false);
        co_await press(&frmmsg::cmb_yes);
        const bool again = co_await script::until{[this] { return hpaOn(1); }, 30000};
        EXPECT_TRUE(again) << "YES did not start the measurement again";
        // The level frame follows the HPA-on frame's exchange.
        co_await script::until{[this] { return unit.state().levelDbm[1] == 40.0; }, 10000};
        EXPECT_DOUBLE_EQ(unit.state().levelDbm[1], 40.0);
        clickLater(vswr->CWBtstop);
        const bool ended = co_await script::until{[] { return !run::owner().runOn(); }, 120000};
        EXPECT_TRUE(ended) << "Stop did not end the measurement";
        EXPECT_TRUE(carriersOff());
    };
    play(test(), 600000);
}
