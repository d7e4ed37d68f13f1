#include "core/MessageBox.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"

// Interim: answers through the dialog gate until the dialog form lands.
QString Message_Box(const QString& text, int style, const QString& title)
{
    dialogs::Request r;
    r.text = text;
    r.style = style;
    r.title = title;
    G.Msg_Result = dialogs::respond(r);
    return G.Msg_Result;
}
