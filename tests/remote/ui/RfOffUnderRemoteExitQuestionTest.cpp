// A client's run on the main field screen; the operator touches the screen's RF button, which
// during remote control asks "Now Remote Control Exit?" and leaves the run as it is. While that
// question waits for its answer the client switches RF off: the carriers go off, and the client's
// "1" comes then, not when somebody answers the question.
#include "RemoteProgramFixture.h"
#include "core/ui/frmmsg.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

class RfOffUnderTheRemoteExitQuestion : public RemoteProgramFixture {
protected:
    RfOffUnderTheRemoteExitQuestion() : RemoteProgramFixture(11) {}

    void SetUp() override
    {
        RemoteProgramFixture::SetUp();
        frmMDI::Start();
        settle(5);
        // No RF-on time limit: only the client ends the run.
        G.Rf_On_Time = 9;
    }
};

} // namespace

TEST_F(RfOffUnderTheRemoteExitQuestion, TheOneComesOnceTheCarriersAreOffWhileTheQuestionWaits)
{
    frmMainTop* field = forms::get<frmMainTop>();
    QTcpSocket client;
    QByteArray in;
    enum class Step { Greeting, Screen, RfOn, Touched, RfOff, Answered, Done } step = Step::Greeting;
    QPointer<frmmsg> question;
    QElapsedTimer sinceOff;
    // What held when the client's "1" to SET RF OFF came.
    bool replied = false;
    bool questionOpenAtReply = false;
    bool hpaOnAtReply = true;
    bool fieldRfOnAtReply = true;

    QObject::connect(&client, &QTcpSocket::readyRead, [&] {
        in += client.readAll();
        if (step == Step::Greeting && in.endsWith("Welcome DOV Irederev.\r\n")) {
            in.clear();
            step = Step::Screen;
            client.write("SET SCR 0\r\n");
        } else if (step == Step::Screen && in == "1\r\n") {
            in.clear();
            step = Step::RfOn;
            client.write("SET RF ON\r\n");
        } else if (step == Step::RfOn && in == "1\r\n") {
            // The carriers are on and the run measures: the operator touches RF, inside the run.
            in.clear();
            step = Step::Touched;
            dialogs::clearResponder();  // the question waits for a click on its own buttons
            QTimer::singleShot(0, field, [field] { click(field->CWbtnRF); });
        } else if (step == Step::RfOff && in == "1\r\n") {
            in.clear();
            replied = true;
            questionOpenAtReply = question && question->isOpen();
            const RfUnitSim::State s = unit.state();
            hpaOnAtReply = s.hpaOn[1] || s.hpaOn[2];
            fieldRfOnAtReply = run::owner().fieldRfOn();
        }
    });
    // Watches for the question, sends RF off under it, and answers it NO at the end: once the
    // "1" came, or when it has not come 30 s after the carriers went off (only a program that
    // holds the reply back gets there).
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (step == Step::Touched && forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen()) {
            question = forms::get<frmmsg>();
            EXPECT_EQ(question->lbl_msgvalue->text(), "Now Remote Control\r\nExit?");
            step = Step::RfOff;
            client.write("SET RF OFF\r\n");
            return;
        }
        if (step != Step::RfOff)
            return;
        const RfUnitSim::State s = unit.state();
        if (!sinceOff.isValid() && !s.hpaOn[1] && !s.hpaOn[2])
            sinceOff.start();
        if (replied || (sinceOff.isValid() && sinceOff.elapsed() > 30000)) {
            step = Step::Answered;
            if (question && question->isOpen())
                click(question->cmb_no);
        }
    });
    watch.start();
    client.connectToHost(QHostAddress::LocalHost, port);

    QElapsedTimer t;
    t.start();
    while (step != Step::Answered && t.elapsed() < 180000)
        clk::advance(50);
    ASSERT_EQ(step, Step::Answered) << "the client's run and the question did not come about";
    // Whatever came after the answer: the run's end, the reply held back until then.
    for (int i = 0; i < 20; ++i)
        clk::advance(50);
    step = Step::Done;

    EXPECT_EQ(G.Rf_On, 0);
    EXPECT_FALSE(run::owner().fieldRfOn());
    const RfUnitSim::State s = unit.state();
    EXPECT_FALSE(s.hpaOn[1] || s.hpaOn[2]);
    ASSERT_TRUE(replied) << "no \"1\" to SET RF OFF while the question waited (30 s after the carriers went off)";
    EXPECT_TRUE(questionOpenAtReply) << "the \"1\" came only once the question was answered";
    EXPECT_FALSE(hpaOnAtReply) << "the \"1\" came before the carriers were off";
    EXPECT_FALSE(fieldRfOnAtReply) << "the field screen's RF still showed on at the \"1\"";
}
