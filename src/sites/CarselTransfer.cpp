/*
 * Copies the carrier/site file byte for byte between the program folder and a folder the user
 * names. An import reads and checks the source before it replaces the program's file, so a refused
 * source leaves both that file and the lists in G as they were. After the replacement it reloads
 * the lists and makes the history folders, using the shared selection as its loop position and
 * clearing it at the end. A failure in these later steps is reported, but the new file stays in
 * place.
 */
#include "sites/CarselTransfer.h"

#include "core/state/Globals.h"
#include "core/util/Folders.h"
#include "platform/TextFile.h"
#include "sites/CarSiteDb.h"
#include "sites/HistoryDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The result is false on every path, so callers can report and leave in one return statement.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> readFile(const QString& path, QString* error)
{
    // isFile is false for a directory too, which is then reported as not found.
    if (!QFileInfo(path).isFile()) {
        fail(error, QStringLiteral("%1 was not found.").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    // readAll returns the bytes it got even when reading breaks off; without this test a truncated
    // file could be copied as a whole one.
    if (f.error() != QFileDevice::NoError) {
        fail(error, f.errorString());
        return std::nullopt;
    }
    return bytes;
}

// Every carrier and site code of the file can name a history folder.
bool codesUsable(const QStringList& lines, QString* error)
{
    QList<QStringList> cars, sites;
    // The same parser as Load_Car_Site uses, so the codes tested are those the load will put into
    // the lists.
    cardb::recordsOfLines(lines, cars, sites);
    for (const QStringList& car : cars) {
        const QString code = car.value(cardb::kCarCode);
        if (!historydir::validCode(code))
            return fail(error, QStringLiteral("The carrier code \"%1\" cannot name a folder.").arg(code));
    }
    for (const QStringList& site : sites) {
        const QString code = site.value(cardb::kSiteCode);
        if (!historydir::validCode(code))
            return fail(error, QStringLiteral("The site code \"%1\" cannot name a folder.").arg(code));
    }
    return true;
}

// The history folders of the loaded lists, as the record editor makes them.
bool makeHistoryFolders(QString* error)
{
    for (int i = 0; i < G.Car_Count; ++i) {
        // Filter_Site_List takes its carrier from G.Car_Index, so the index must be set before
        // that call. This overwrites the user's selection.
        G.Car_Index = cardb::indexOfRow(i);
        const QString code = G.Car_List[i].value(cardb::kCarCode);
        // The first failure ends the loop; folders made up to then remain.
        if (!History_Dir(code))
            return fail(error, QStringLiteral("The history folder of \"%1\" could not be made.").arg(code));
        Filter_Site_List();
        for (int j = 0; j < G.Car_Site_Count; ++j) {
            G.Site_Index = cardb::indexOfRow(j);
            const QString siteCode = G.Car_Site_List[j].value(cardb::kSiteCode);
            if (!History_Dir(code, siteCode))
                return fail(error,
                            QStringLiteral("The history folder of \"%1\" could not be made.").arg(siteCode));
        }
    }
    return true;
}

} // namespace

namespace carseltransfer {

std::optional<QString> fileIn(const QString& folder)
{
    const auto native = folders::nativePath(folder);
    if (!native || native->isEmpty())
        return std::nullopt;
    // cleanPath reduces the double slash that arises when the native path already ends in one.
    return QDir::cleanPath(*native + QStringLiteral("/CARSEL.INI"));
}

bool importFrom(const QString& folder, QString* error)
{
    const auto source = fileIn(folder);
    if (!source)
        return fail(error, QStringLiteral("The folder %1 is not on this system.").arg(folder));
    // The raw bytes are what gets written, so lines the parser skips survive the copy; the decoded
    // lines below serve only the check.
    const auto bytes = readFile(*source, error);
    if (!bytes)
        return false;
    const auto lines = textfile::readLines(*source);
    if (!lines)
        return fail(error, QStringLiteral("%1 could not be read.").arg(QDir::toNativeSeparators(*source)));
    if (!codesUsable(*lines, error))
        return false;
    if (!textfile::writeBytes(cardb::filePath(), *bytes, error))
        return false;
    if (!Load_Car_Site())
        return fail(error, QStringLiteral("The imported list could not be read."));
    // Held back instead of returned at once, because the selection has to be cleared after a
    // failure as well.
    const bool made = makeHistoryFolders(error);
    // The lists are the imported ones now: no selection points into them.
    G.Car_Index = 0;
    G.Site_Index = 0;
    // With index 0 this empties G.Car_Site_List, which still holds the sites of the last carrier
    // visited.
    Filter_Site_List();
    return made;
}

bool exportTo(const QString& folder, QString* error)
{
    // Takes the file on disk, not the lists, so changes in G that were not saved are not exported.
    const auto bytes = readFile(cardb::filePath(), error);
    if (!bytes)
        return false;
    const auto target = fileIn(folder);
    if (!target)
        return fail(error, QStringLiteral("The folder %1 is not on this system.").arg(folder));
    return textfile::writeBytes(*target, *bytes, error);
}

} // namespace carseltransfer
