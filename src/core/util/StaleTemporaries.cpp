/*
 * Removes temporary files in two ways. removeStale searches folders for leftovers by name pattern,
 * while own and disown keep a list of files in use that removeOwned deletes. That list lives in
 * memory only, so after a kill just the search can find them.
 */
#include "core/util/StaleTemporaries.h"

#include "core/config/Config.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tempfiles {

namespace {

// The six characters a temporary file's name ends in.
const QString kUnique = QStringLiteral("[A-Za-z0-9]{6}");

// Subfolders are not entered, and a file that could not be removed is missing from the result.
QStringList removeMatching(const QString& folder, const QRegularExpression& pattern)
{
    QStringList removed;
    const QDir dir(folder);
    // Without the Hidden filter, names that start with a dot would not be listed.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!pattern.match(f.fileName()).hasMatch())
            continue;
        if (QFile::remove(f.filePath()))
            removed << f.filePath();
    }
    return removed;
}

} // namespace

QStringList removeStale()
{
    // The anchors demand the whole name: .capture-a1B2c3 matches, .capture-a1B2c3.png does not.
    const QRegularExpression capture("^" + QRegularExpression::escape(kCapturePrefix) + kUnique + "$");
    const QFileInfo config(config::filePath());
    const QRegularExpression saved("^" + QRegularExpression::escape(config.fileName() + ".") + kUnique + "$");
    QStringList removed = removeMatching(config.absolutePath(), saved);
    removed << removeMatching(paths::programDir(), capture);
    const QRegularExpression logRows("^" + QRegularExpression::escape(kLogRowsPrefix) + kUnique + "$");
    removed << removeMatching(paths::programDir(), logRows);
    removed << removeMatching(paths::join(paths::documentsDir(), "PIM/Screen Capture"), capture);
    return removed;
}

namespace {
// Never destroyed: an owner may still go after the program's static objects (the shared
// variables' logs).
QStringList& owned()
{
    static auto* files = new QStringList;
    return *files;
}
} // namespace

void own(const QString& path) { owned().append(path); }

// Takes out one entry, so a path named twice needs two calls.
void disown(const QString& path) { owned().removeOne(path); }

void removeOwned()
{
    for (const QString& path : std::as_const(owned()))
        QFile::remove(path);
    owned().clear();
}

} // namespace tempfiles
