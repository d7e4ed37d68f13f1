/*
 * Finds out whether another process holds the lock file belonging to a program folder. The file's
 * name comes from the folder's resolved path, and the lock lasts as long as its SingleInstance.
 * previousInstance keeps one such object in a static and tries again when the folder has changed
 * or the lock was not gained.
 */
#include "core/util/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString canonicalFolder(const QString& dir)
{
    // Resolving links gives two spellings of one folder the same lock; the result is empty for a
    // folder that does not exist.
    const QString c = QFileInfo(dir).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QDir(dir).absolutePath()) : c;
}

struct ProcessGuard {
    QString folder;
    std::unique_ptr<SingleInstance> guard;
};

ProcessGuard& processGuard()
{
    static ProcessGuard g;
    return g;
}

} // namespace

SingleInstance::SingleInstance(const QString& programDir) : m_path(lockPathFor(programDir))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    // A copy that ended without removing its lock leaves a file whose process is gone:
    // QLockFile sees that and takes the lock over; a running copy's lock never goes stale.
    m_lock->setStaleLockTime(0);
    // A wait of 0 ms: a lock held elsewhere gives false at once.
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance()
{
    if (m_first)
        m_lock->unlock();
}

QString SingleInstance::lockPathFor(const QString& programDir)
{
    const QString folder = canonicalFolder(programDir);
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = folder;
    return QDir(base).filePath("PIM-" + QString::fromLatin1(hash) + ".lock");
}

bool SingleInstance::previousInstance()
{
    ProcessGuard& g = processGuard();
    const QString folder = canonicalFolder(paths::programDir());
    if (g.guard && g.folder == folder && g.guard->isFirst())
        return false;
    g.folder = folder;
    // Releases the old lock before the new one is tried; the assignment alone would construct the
    // new guard first.
    g.guard.reset();
    g.guard = std::make_unique<SingleInstance>(folder);
    return !g.guard->isFirst();
}
