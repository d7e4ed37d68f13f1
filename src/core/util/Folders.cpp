/*
 * Translates Windows-style paths to this system's file tree, and tests, creates and deletes
 * folders there. Path_Exists, Make_Path and Delete_Folder pass their argument through
 * folders::nativePath, and a drive letter other than C ends in false or in no action. The two that
 * change the disk then make the path absolute and clean, so their checks compare one spelling of
 * it.
 */
#include "core/util/Folders.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// "C:", "C:\..." and "C:/...": the drive letter, else a null character.
QChar driveLetter(const QString& p)
{
    // A colon counts only at the end or before a slash, so "C:notes" is an ordinary relative name.
    if (p.size() >= 2 && p[0].isLetter() && p[0].unicode() < 128 && p[1] == ':'
        && (p.size() == 2 || p[2] == '/' || p[2] == '\\'))
        return p[0].toUpper();
    return {};
}

bool isDriveSpec(const QString& p)
{
    return (p.size() == 1 && p[0].isLetter() && p[0].unicode() < 128) || !driveLetter(p).isNull();
}

QString absoluteClean(const QString& native)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(native));
}

// True when `inner` is `outer` or lies below it.
bool within(const QString& inner, const QString& outer)
{
    // The added slash keeps "/opt/app2" from counting as inside "/opt/app"; the root needs its own
    // case because "//" would match nothing.
    return inner == outer || outer == "/" || inner.startsWith(outer + '/');
}

// Gives the owner the right to change every folder below (and including) dir, so that its
// read-only content can be removed.
void makeWritable(const fs::path& dir)
{
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator enters a folder only on the increment after its visit, so the rights added in
    // the body are in place by then. Links are left alone, since permissions would change their
    // target.
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::error_code st;
        if (it->is_directory(st) && !it->is_symlink(st))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, st);
    }
}

} // namespace

namespace folders {

std::optional<QString> nativePath(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    const QChar drive = driveLetter(p);
    if (drive.isNull())
        return p;
    if (drive != 'C')
        return std::nullopt;
    const QString rest = p.mid(2);
    // "C:\Data\x" has the rest "/Data/x", appended to the drive-C folder; "C:\" gives that folder
    // without a trailing slash.
    return rest == "/" ? paths::driveC() : paths::driveC() + rest;
}

} // namespace folders

bool Path_Exists(const QString& path, unsigned char kind)
{
    if (kind == 2) {
        if (path.isEmpty())
            return false;
        if (isDriveSpec(path))
            return path[0].toUpper() == 'C' && QFileInfo(paths::driveC()).isDir();
        return folders::nativePath(path).has_value();  // this system's one file tree
    }
    if (kind > 1 || path.isEmpty())
        return false;
    const auto native = folders::nativePath(path);
    if (!native)
        return false;
    const QFileInfo fi(*native);
    return kind == 0 ? fi.exists() && !fi.isDir() : fi.isDir();
}

bool Make_Path(const QString& path)
{
    const auto native = folders::nativePath(path);
    if (!native || native->isEmpty())
        return false;
    const QString target = absoluteClean(*native);
    if (QFileInfo(target).isDir())
        return true;
    // From the root down, create each folder of the chain that is not there yet.
    const QStringList pieces = target.split('/', Qt::SkipEmptyParts);
    QString prefix;
    QDir dir;
    for (const QString& piece : pieces) {
        prefix += '/' + piece;
        if (QFileInfo(prefix).isDir())
            continue;
        // A failed mkdir is accepted if the folder exists by now, for example because another
        // process created it.
        if (!dir.mkdir(prefix) && !QFileInfo(prefix).isDir())
            return false;
    }
    return QFileInfo(target).isDir();
}

void Delete_Folder(const QString& path)
{
    const auto native = folders::nativePath(path);
    // An empty path would otherwise resolve to the current directory and delete it.
    if (!native || native->isEmpty())
        return;
    const QString target = absoluteClean(*native);
    const QFileInfo fi(target);
    if (!fi.isDir() || fi.isSymLink())
        return;
    if (target == "/" || target == absoluteClean(QDir::homePath())
        || within(absoluteClean(paths::programDir()), target))
        return;
    const fs::path p(QFile::encodeName(target).constData());
    makeWritable(p);
    std::error_code ec;
    fs::remove_all(p, ec);
}
