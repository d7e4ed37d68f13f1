#include "platform/QtMessages.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace qtmessages {

namespace {

// A message held back while the display is being opened, replayed once it opened.
struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};

const char* g_noDisplayLine = nullptr;  // set while a DisplayCheck lives
QtMessageHandler g_qtHandler = nullptr;  // the handler before install(): Qt's own

void pass(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (g_qtHandler)
        g_qtHandler(type, ctx, msg);
    else
        qt_message_output(type, ctx, msg);
}
QList<Held>& held()
{
    static QList<Held> h;
    return h;
}

bool isRuntimeDirNote(const QString& msg)
{
    return msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (isRuntimeDirNote(msg))
        return;
    if (g_noDisplayLine) {
        if (type == QtFatalMsg) {
            // The platform could not be opened: the program's own line, not Qt's abort.
            std::fprintf(stderr, "%s\n", g_noDisplayLine);
            std::fflush(stderr);
            ::_exit(kNoDisplayExit);
        }
        held().push_back({type, QByteArray(ctx.category ? ctx.category : ""), msg});
        return;
    }
    pass(type, ctx, msg);
}

} // namespace

void install()
{
    const QtMessageHandler before = qInstallMessageHandler(handler);
    if (before != handler)
        g_qtHandler = before;
}

DisplayCheck::DisplayCheck(const char* line)
{
    install();
    g_noDisplayLine = line;
}

DisplayCheck::~DisplayCheck()
{
    g_noDisplayLine = nullptr;
    // The display opened: what Qt said meanwhile goes out as it would have.
    const QList<Held> messages = std::move(held());
    held().clear();
    for (const Held& m : messages) {
        const QMessageLogContext ctx(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        pass(m.type, ctx, m.text);
    }
}

} // namespace qtmessages
