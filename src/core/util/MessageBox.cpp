#include "core/util/MessageBox.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/util/AppExit.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <cstdio>
#include <deque>
#include <utility>

namespace {

struct Pending {
    QString text;
    int style;
    QString title;
};

// Messages that arrived while the dialog waited for an answer; shown one by one after it closed.
std::deque<Pending>& pending()
{
    static std::deque<Pending> q;
    return q;
}

bool dialogOpen() { return hook::read(hooks().messageDialogOpen, false); }

int holdDepth = 0;

// The question of messagebox::ask while its dialog may be answered.
struct Asking {
    const std::function<void(Answer)>& act;
    bool acted = false;
};
Asking* asking = nullptr;

// The act of the question of askOpen while its dialog is open.
std::function<void(Answer)>& openQuestion()
{
    static std::function<void(Answer)> act;
    return act;
}

void showNextPending()
{
    if (pending().empty())
        return;
    if (dialogOpen())
        return;  // the dialog that is open now shows the rest when it closes
    Pending p = pending().front();
    pending().pop_front();
    Message_Box(p.text, p.style, p.title);
}

// Without the dialog (widget-free use) the dialog gate answers as the operator would, by the
// buttons the style shows.
void answerThroughGate(const QString& text, int style, const QString& title)
{
    dialogs::Request req;
    req.kind = dialogs::Kind::Message;
    req.text = text;
    req.style = style;
    req.title = title;
    const Answer a = messagebox::fromText(dialogs::respond(req));
    const bool yesNo = style == msgstyle::YesNo;
    if ((yesNo && (a == Answer::Yes || a == Answer::No)) || (!yesNo && a == Answer::Ok))
        G.Msg_Result = a;
}

// Shows what waited from the event loop, once the handler that raised it has returned.
void showPendingLater()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { showNextPending(); });
}

} // namespace

Answer Message_Box(const QString& text, int style, const QString& title)
{
    G.Msg_Result = Answer::None;
    // A close nobody attends never waits on a dialog: the message is one line on standard error.
    if (appexit::unattendedClose()) {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "PIM: %s: %s\n", qPrintable(title.trimmed()), qPrintable(line.trimmed()));
        std::fflush(stderr);
        return Answer::None;
    }
    // Every message keeps the frame without its maximize box and system menu.
    hook::call(hooks().windowSet);

    // A message raised by a timer, serial or socket event while the dialog waits for its answer
    // returns at once. The open dialog keeps its own question, so the operator's answer goes to
    // the question it was asked; an information message is shown after the open one closes.
    // Under remote control nothing waits for a person: the text goes to the client at once.
    const bool shownHere = messagebox::answeredHere();
    if (holdDepth > 0 && style != msgstyle::YesNo && shownHere) {
        pending().push_back({text, style, title});
        return Answer::None;
    }
    if (run::owner().settling() && style != msgstyle::YesNo && shownHere && hooks().showMessageDialog) {
        // A message raised while a run starts or stops waits until the run is on or off: no
        // start or stop, and no client line waiting for one, is held by a dialog.
        pending().push_back({text, style, title});
        run::owner().whenSettled([] { showNextPending(); });
        return Answer::None;
    }
    if (dialogOpen()) {
        if (G.Remote_Mode == 1 && G.Local_Msg != 1) {
            G.Remote_Msg_Flag = 1;
            G.Remote_Msg = text;
        } else if (style != msgstyle::YesNo) {
            pending().push_back({text, style, title});
        }
        return Answer::None;
    }

    if (shownHere) {
        if (hooks().showMessageDialog)
            hooks().showMessageDialog(text, style, title);
        else
            answerThroughGate(text, style, title);
        const Answer result = G.Msg_Result;
        if (!pending().empty())
            showPendingLater();
        return result;
    }

    // Remote control: nothing is shown; the text waits for the client's message query. No
    // button was pressed, so G.Msg_Result stays None. The answer is the dialog's default button.
    G.Remote_Msg_Flag = 1;
    G.Remote_Msg = text;
    return style == msgstyle::YesNo ? Answer::Yes : Answer::Ok;
}

namespace messagebox {

Answer fromText(const QString& text)
{
    for (Answer a : {Answer::Ok, Answer::Yes, Answer::No})
        if (text == QString::number(int(a)))
            return a;
    return Answer::None;
}

void ask(const QString& text, int style, const QString& title, const std::function<void(Answer)>& act)
{
    Asking mine{act};
    Asking* const outer = std::exchange(asking, &mine);
    const Answer a = Message_Box(text, style, title);
    asking = outer;
    if (!mine.acted) {
        mine.acted = true;
        act(a);
    }
}

void askOpen(const QString& text, int style, const QString& title, std::function<void(Answer)> act)
{
    if (appexit::unattendedClose() || dialogOpen() || !hooks().openMessageDialog) {
        const short local = std::exchange(G.Local_Msg, short(1));
        const Answer a = Message_Box(text, style, title);
        G.Local_Msg = local;
        act(a);
        return;
    }
    hook::call(hooks().windowSet);
    G.Msg_Result = Answer::None;
    G.Local_Msg = 1;
    openQuestion() = std::move(act);
    hooks().openMessageDialog(text, style, title);
}

namespace {

// The answer an awaited question waits for; the waker goes with the suspended sequence.
struct AnswerWait {
    struct Shared {
        Answer answer = Answer::None;
        bool given = false;
        QPointer<QObject> waker;
        std::coroutine_handle<> resume;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::unique_ptr<QObject> waker;

    bool await_ready() const noexcept { return shared->given; }
    void await_suspend(std::coroutine_handle<> h)
    {
        waker = std::make_unique<QObject>();
        shared->waker = waker.get();
        shared->resume = h;
    }
    Answer await_resume() const noexcept { return shared->answer; }
};

} // namespace

coro::Task<Answer> asked(QString text, int style, QString title)
{
    if (!answeredHere())
        co_return Message_Box(text, style, title);
    AnswerWait wait;
    askOpen(text, style, title, [shared = wait.shared](Answer a) {
        shared->answer = a;
        shared->given = true;
        // Resumed from the event loop, not inside the press of the dialog's button.
        if (QObject* w = shared->waker)
            QMetaObject::invokeMethod(w, [h = shared->resume] { h.resume(); }, Qt::QueuedConnection);
    });
    co_return co_await wait;
}

bool answeredHere() { return G.Remote_Mode != 1 || G.Local_Msg == 1; }

void answered(Answer a)
{
    if (std::function<void(Answer)> act = std::exchange(openQuestion(), nullptr)) {
        G.Local_Msg = 0;
        act(a);
        if (!pending().empty())
            showPendingLater();
        return;
    }
    // Taken before it acts: a message the answer's action shows is no longer this question.
    Asking* const q = std::exchange(asking, nullptr);
    if (!q || q->acted)
        return;
    q->acted = true;
    q->act(a);
}

void clearPending()
{
    pending().clear();
    openQuestion() = nullptr;
    holdDepth = 0;
}

Hold::Hold() { ++holdDepth; }

Hold::~Hold()
{
    if (holdDepth > 0 && --holdDepth == 0)
        showNextPending();
}

SequenceHold::SequenceHold() { ++holdDepth; }

void SequenceHold::end()
{
    if (!std::exchange(m_on, false))
        return;
    if (holdDepth > 0 && --holdDepth == 0)
        showNextPending();
}

coro::Task<> heldThrough(coro::Task<> sequence)
{
    SequenceHold hold;
    co_await sequence;
    hold.end();
}

SequenceHold::~SequenceHold()
{
    if (!std::exchange(m_on, false) || holdDepth == 0 || --holdDepth > 0)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] {
            if (holdDepth == 0)
                showNextPending();
        });
}

} // namespace messagebox
