/*
 * Turns carrier and site codes into folder paths under the program's history folder. Both pairs of
 * public functions build the path through folderOf, which checks the codes before joining
 * anything. History_Dir then creates what is missing, while History_Dir_Lookup passes the path
 * through existing and leaves the disk as it is.
 */
#include "sites/HistoryDir.h"

#include "core/util/Folders.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The folder's path when every code given is valid.
std::optional<QString> folderOf(const QString& carrierCode, const QString& siteCode, bool withSite)
{
    // The site code is tested only when it is used: the carrier overloads pass an empty one, which
    // validCode would refuse.
    if (!historydir::validCode(carrierCode) || (withSite && !historydir::validCode(siteCode)))
        return std::nullopt;
    QString dir = paths::join(paths::inProgramDir("history"), carrierCode);
    if (withSite)
        dir = paths::join(dir, siteCode);
    return dir;
}

} // namespace

namespace historydir {

bool validCode(const QString& code)
{
    // Joined to a path, these would name the parent folder itself or the one above it.
    if (code.isEmpty() || code == "." || code == "..")
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            return false;
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace historydir

std::optional<QString> History_Dir(const QString& carrierCode)
{
    const auto dir = folderOf(carrierCode, QString(), false);
    if (!dir || !Make_Path(*dir))
        return std::nullopt;
    return dir;
}

std::optional<QString> History_Dir(const QString& carrierCode, const QString& siteCode)
{
    const auto dir = folderOf(carrierCode, siteCode, true);
    if (!dir || !Make_Path(*dir))
        return std::nullopt;
    const QFileInfo info(paths::join(*dir, "file.info"));
    // The file must not be opened when it exists, since WriteOnly would empty it. A folder with
    // this name counts as a failure.
    if (info.exists())
        return info.isFile() ? dir : std::nullopt;
    QFile f(info.filePath());
    if (!f.open(QIODevice::WriteOnly))
        return std::nullopt;
    return dir;
}

namespace {

std::optional<QString> existing(const std::optional<QString>& dir)
{
    if (!dir || !QFileInfo(*dir).isDir())
        return std::nullopt;
    return dir;
}

} // namespace

std::optional<QString> History_Dir_Lookup(const QString& carrierCode)
{
    return existing(folderOf(carrierCode, QString(), false));
}

std::optional<QString> History_Dir_Lookup(const QString& carrierCode, const QString& siteCode)
{
    return existing(folderOf(carrierCode, siteCode, true));
}
