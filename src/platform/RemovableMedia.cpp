/*
 * Lists mounted volumes, sorts them by mount folder and matches paths against them. The lookups go
 * through removableMedia, which asks the replaceable source if one is set and the system
 * otherwise, afresh at each call, so a medium plugged in or removed shows at the next one.
 */
#include "platform/RemovableMedia.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace {

std::function<QList<media::Volume>()>& source()
{
    static std::function<QList<media::Volume>()> s;
    return s;
}

QString userName()
{
    // The account of the effective user id comes before the environment variable.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// True when `inner` is `outer` or lies below it.
bool within(const QString& inner, const QString& outer)
{
    // The added slash keeps "/media/ann/usb2" from counting as below "/media/ann/usb".
    return inner == outer || inner.startsWith(outer.endsWith('/') ? outer : outer + '/');
}

QList<media::Volume> systemMedia()
{
    const QString user = userName();
    if (user.isEmpty())
        return {};
    const QStringList bases = {"/media/" + user, "/run/media/" + user};
    QList<media::Volume> out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = QDir::cleanPath(v.rootPath());
        for (const QString& base : bases)
            if (root.startsWith(base + '/')) {
                out.append({root, QString::fromLocal8Bit(v.device())});
                break;
            }
    }
    return out;
}

} // namespace

namespace media {

QList<Volume> removableMedia()
{
    // A replacement source skips the folder filter but is sorted all the same.
    QList<Volume> v = source() ? source()() : systemMedia();
    std::stable_sort(v.begin(), v.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return v;
}

std::optional<Volume> firstMedium()
{
    const QList<Volume> v = removableMedia();
    if (v.isEmpty())
        return std::nullopt;
    return v.first();
}

std::optional<Volume> mediumOf(const QString& path)
{
    // Relative paths start at the current directory. The clean-up works on the text alone, so
    // symbolic links are not followed.
    const QString target = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    std::optional<Volume> best;
    for (const Volume& v : removableMedia()) {
        const QString root = QDir::cleanPath(v.root);
        // With nested mounts the longer folder wins; on equal length the earlier one stays.
        if (within(target, root) && (!best || root.size() > best->root.size()))
            best = Volume{root, v.device};
    }
    return best;
}

void setVolumeSource(std::function<QList<Volume>()> s) { source() = std::move(s); }

} // namespace media
