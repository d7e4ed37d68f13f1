#pragma once
// The one gate for the program's modal questions: message dialogs, file-save/open and folder
// dialogs (those live in platform/ui/FileDialogs.h). A test installs a responder that records every request and answers it, so nothing
// in a test blocks on a real modal dialog.
#include <QList>
#include <QString>
#include <functional>

namespace dialogs {

enum class Kind { Message, SaveFile, OpenFile, Folder };

struct Request {
    Kind kind = Kind::Message;
    QString text;      // message text, or the dialog's caption for file/folder dialogs
    int style = 0;     // message style (4 = Yes/No, 16 = error, 48 = warning, else information)
    QString title;     // message title
    QString startDir;  // file/folder dialogs: where they open
    QString filter;    // file dialogs: the type filter
    QString fileName;  // file dialogs: the proposed name
};

// The responder answers a request: for messages "1" (OK), "6" (Yes), "7" (No) or "" (closed);
// for file and folder dialogs the chosen path, or "" for Cancel.
using Responder = std::function<QString(const Request&)>;

void setResponder(Responder r);
void clearResponder();
bool hasResponder();
// Asks the responder (only when one is installed) and records the request.
QString respond(const Request& r);
// Every request seen since the last clearLog().
const QList<Request>& log();
void clearLog();

} // namespace dialogs
