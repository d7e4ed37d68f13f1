#include "core/MessageBox.h"

#include "core/Globals.h"
#include "core/frmMDI.h"
#include "core/frmmsg.h"

#include <QTimer>
#include <deque>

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

void showNextPending()
{
    if (pending().empty())
        return;
    if (forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen())
        return;  // the dialog that is open now shows the rest when it closes
    Pending p = pending().front();
    pending().pop_front();
    Message_Box(p.text, p.style, p.title);
}

} // namespace

QString Message_Box(const QString& text, int style, const QString& title)
{
    G.Msg_Result = "";
    // Every message keeps the frame without its maximize box and system menu.
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();

    // A message raised by a timer, serial or socket event while the dialog waits for its answer
    // returns at once. The open dialog keeps its own question, so the operator's answer goes to
    // the question it was asked; an information message is shown after the open one closes.
    if (forms::loaded<frmmsg>() && forms::get<frmmsg>()->isOpen()) {
        if (G.Remote_Mode == 1 && G.Local_Msg != 1) {
            G.Remote_Msg_Flag = 1;
            G.Remote_Msg = text;
        } else if (style != 4) {
            pending().push_back({text, style, title});
        }
        return QString();
    }

    frmmsg* dlg = forms::get<frmmsg>();
    dlg->setContent(text, style, title);

    if (G.Remote_Mode != 1 || G.Local_Msg == 1) {
        dlg->showModal();
        const QString result = G.Msg_Result;
        forms::unload<frmmsg>();
        if (!pending().empty())
            QTimer::singleShot(0, [] { showNextPending(); });
        return result;
    }

    // Remote control: nothing is shown; the text waits for the client's message query. No
    // button was pressed, so G.Msg_Result stays "".
    G.Remote_Msg_Flag = 1;
    G.Remote_Msg = text;
    return dlg->okVisible() ? QStringLiteral("1") : QStringLiteral("6");
}
