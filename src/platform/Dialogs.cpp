#include "platform/Dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {
dialogs::Responder g_responder;
QList<dialogs::Request> g_log;
} // namespace

namespace dialogs {

void setResponder(Responder r) { g_responder = std::move(r); }
void clearResponder() { g_responder = nullptr; }
bool hasResponder() { return static_cast<bool>(g_responder); }

QString respond(const Request& r)
{
    g_log.append(r);
    return g_responder ? g_responder(r) : QString();
}

const QList<Request>& log() { return g_log; }
void clearLog() { g_log.clear(); }

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter, const QString& fileName)
{
    Request r{Kind::SaveFile, caption, 0, {}, startDir, filter, fileName};
    if (hasResponder())
        return respond(r);
    const QString start = fileName.isEmpty() ? startDir : QDir(startDir).filePath(fileName);
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter)
{
    Request r{Kind::OpenFile, caption, 0, {}, startDir, filter, {}};
    if (hasResponder())
        return respond(r);
    return QFileDialog::getOpenFileName(parent, caption, startDir, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startDir)
{
    Request r{Kind::Folder, caption, 0, {}, startDir, {}, {}};
    if (hasResponder())
        return respond(r);
    return QFileDialog::getExistingDirectory(parent, caption, startDir);
}

} // namespace dialogs
