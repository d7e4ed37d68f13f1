/*
 * Each function packs its arguments into a Request for an installed responder to answer. Without
 * one it opens the Qt dialog and blocks until the person chooses; cancelling there returns an
 * empty string, which callers must expect.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/EventPasses.h"

#include <QDir>
#include <QFileDialog>

namespace dialogs {

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter, const QString& fileName)
{
    Request r{Kind::SaveFile, caption, 0, {}, startDir, filter, fileName};
    if (hasResponder())
        return respond(r);
    // Folder "/data" and name "a.txt" start the dialog at "/data/a.txt"; an absolute fileName
    // overrides startDir, as QDir::filePath returns it unchanged.
    const QString start = fileName.isEmpty() ? startDir : QDir(startDir).filePath(fileName);
    // The dialog's own event loop is a wait of the handler that opened it.
    passes::Pass pass(passes::Wait::Person);
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startDir,
                        const QString& filter)
{
    Request r{Kind::OpenFile, caption, 0, {}, startDir, filter, {}};
    if (hasResponder())
        return respond(r);
    // Must stay a named local: it has to last until the dialog has returned.
    passes::Pass pass(passes::Wait::Person);
    return QFileDialog::getOpenFileName(parent, caption, startDir, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& startDir)
{
    Request r{Kind::Folder, caption, 0, {}, startDir, {}, {}};
    if (hasResponder())
        return respond(r);
    passes::Pass pass(passes::Wait::Person);
    return QFileDialog::getExistingDirectory(parent, caption, startDir);
}

} // namespace dialogs
