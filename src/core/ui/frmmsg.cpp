#include "core/ui/frmmsg.h"

#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/ui/MsgIcons.h"
#include "core/util/MessageBox.h"
#include "platform/ui/controls/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPasses.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {
// The dialog's layout in twips to pixels (15 twips per pixel at 96 dpi).
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

QPushButton* makeButton(QWidget* parent, const QString& caption, const QRect& r)
{
    auto* b = new QPushButton(caption, parent);
    QFont f("Arial", 12);
    f.setBold(true);
    b->setFont(f);
    b->setGeometry(r);
    return b;
}
} // namespace

frmmsg::frmmsg()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(10350 / 15, 2505 / 15 - 8);
    setFont(QFont("Arial", 9));

    Pic_icon = new QLabel(this);
    Pic_icon->setObjectName("Pic_icon");
    Pic_icon->setGeometry(tw(120, 240, 615, 615));
    Pic_icon->setAlignment(Qt::AlignCenter);

    lbl_msgvalue = new QLabel(this);
    lbl_msgvalue->setObjectName("lbl_msgvalue");
    lbl_msgvalue->setGeometry(tw(840, 240, 9210, 1335));
    lbl_msgvalue->setAlignment(Qt::AlignCenter);
    lbl_msgvalue->setWordWrap(true);
    QFont mf("Arial", 14);
    mf.setPointSizeF(14.25);
    mf.setBold(true);
    lbl_msgvalue->setFont(mf);

    cmb_yes = makeButton(this, "YES", tw(1200, 1680, 2655, 615));
    cmb_yes->setObjectName("cmb_yes");
    cmd_ok = makeButton(this, "OK", tw(3840, 1680, 2655, 615));
    cmd_ok->setObjectName("cmd_ok");
    cmb_no = makeButton(this, "NO", tw(6480, 1680, 2655, 615));
    cmb_no->setObjectName("cmb_no");
    // The dialog's own Qt widgets carry their names as accessible descriptions too.
    for (QWidget* w : std::initializer_list<QWidget*>{Pic_icon, lbl_msgvalue, cmb_yes, cmd_ok, cmb_no})
        accessibility::attach(w);
    connect(cmb_yes, &QPushButton::clicked, this, [this] { cmb_yes_Click(); });
    connect(cmb_no, &QPushButton::clicked, this, [this] { cmb_no_Click(); });
    connect(cmd_ok, &QPushButton::clicked, this, [this] { cmd_ok_Click(); });
}

void frmmsg::Form_Load()
{
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.center() - rect().center());
    }
}


void frmmsg::setContent(const QString& text, int style, const QString& title)
{
    m_style = style;
    setCaption(title);
    lbl_msgvalue->setText(text);
    int icon;
    bool yesNo = false;
    if (style == msgstyle::Warning) {
        icon = 1;
    } else if (style == msgstyle::YesNo) {
        icon = 2;
        yesNo = true;
    } else if (style == msgstyle::Error) {
        icon = 4;
    } else {
        icon = 3;
    }
    m_icon = icon;
    cmb_yes->setVisible(yesNo);
    cmb_no->setVisible(yesNo);
    cmd_ok->setVisible(!yesNo);
    const QPixmap pm = Msg_Icon(icon);
    Pic_icon->setPixmap(pm);
    setWindowIcon(QIcon(pm));
}

void frmmsg::showModal()
{
    open();
    // Under test the responder answers inside the dialog's wait, as the operator would.
    if (dialogs::hasResponder()) {
        QPointer<frmmsg> self(this);
        const dialogs::Request req = request();
        QTimer::singleShot(0, this, [self, req] {
            if (self)
                self->answerAs(messagebox::fromText(dialogs::respond(req)));
        });
    }
    // A message that the answer's action shows (the close's alert) comes in here again while the
    // wait below still runs: each wait ends with its own message.
    ++m_depth;
    QEventLoop loop;
    bool over = false;
    QEventLoop* const outer = std::exchange(m_loop, &loop);
    bool* const outerOver = std::exchange(m_over, &over);
    // The dialog's own event loop is a wait of the handler that asked, for a person.
    passes::Pass pass(passes::Wait::Person);
    // An RF run goes on under the message, also one that a line served here starts, and so do a
    // screen's activation and the program's close: on the tests' virtual clock the wait moves
    // program time on to the next timer while one is on, as the real clock moves on by itself.
    if (m_open && clk::isVirtual()) {
        while (!over) {
            if (run::owner().rfTaskOn() || run::owner().screenChanging() || leaving::closing())
                clk::waitForNext(10, passes::Wait::Person);
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    } else if (m_open) {
        loop.exec();
    }
    m_loop = outer;
    m_over = outerOver;
    --m_depth;
}

void frmmsg::showOpen()
{
    open();
    // Under test the responder stands for the operator, who answers the question as it shows.
    if (dialogs::hasResponder())
        answerAs(messagebox::fromText(dialogs::respond(request())));
}

void frmmsg::open()
{
    m_open = true;
    Show();
    raise();
    activateWindow();
}

dialogs::Request frmmsg::request() const
{
    dialogs::Request req;
    req.kind = dialogs::Kind::Message;
    req.text = lbl_msgvalue->text();
    req.style = m_style;
    req.title = Caption();
    return req;
}

// The button of the answer pressed, as the operator presses it (the close box for none).
void frmmsg::answerAs(Answer a)
{
    if (!m_open)
        return;
    if (a == Answer::Yes && !cmb_yes->isHidden())
        cmb_yes->click();
    else if (a == Answer::No && !cmb_no->isHidden())
        cmb_no->click();
    else if (a == Answer::Ok && !cmd_ok->isHidden())
        cmd_ok->click();
    else
        close();
}

void frmmsg::finish()
{
    m_open = false;
    hide();
    if (m_over)
        *m_over = true;
    if (m_loop)
        m_loop->quit();
    messagebox::answered(G.Msg_Result);
}

void frmmsg::cmb_yes_Click()
{
    G.Msg_Result = Answer::Yes;
    finish();
}

void frmmsg::cmb_no_Click()
{
    G.Msg_Result = Answer::No;
    finish();
}

void frmmsg::cmd_ok_Click()
{
    G.Msg_Result = Answer::Ok;
    finish();
}

void frmmsg::closeEvent(QCloseEvent* e)
{
    // The close box answers nothing: the result stays "".
    if (m_open)
        finish();
    e->accept();
}
