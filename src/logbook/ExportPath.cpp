/*
 * Turns the text of an export box into a file path on this system in two separate steps. The first
 * works on the text alone and supplies a missing file name or extension; the second maps a drive
 * letter to a folder, or places a relative path under the documents folder. Neither step touches
 * the target file or creates folders.
 */
#include "logbook/ExportPath.h"

#include "core/util/Folders.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/RemovableMedia.h"
#include "platform/VbNum.h"

#include <QDir>

namespace logbook {

namespace {

bool isSeparator(QChar c) { return c == '\\' || c == '/'; }

qsizetype lastSeparator(const QString& text)
{
    // Without a separator both searches give -1, and exportFolderText then takes left(0), an empty
    // folder.
    return std::max(text.lastIndexOf('\\'), text.lastIndexOf('/'));
}

// The folder a drive letter stands for, or nothing.
std::optional<QString> driveFolder(QChar letter)
{
    // The letter is raised to upper case, so "e:" and "E:" read the same key. A key wins over the
    // built-in choices below, also for C.
    const QString key =
        ini::readValue(paths::inProgramDir("PIM.ini"), "Drives", QString(letter.toUpper()));
    if (!key.isEmpty())
        return folders::nativePath(key);
    if (letter.toUpper() == 'C')
        return paths::driveC();
    if (const auto medium = media::firstMedium())
        return medium->root;
    return std::nullopt;
}

} // namespace

QString completedExportText(const QString& boxText)
{
    const QString text = vb::Trim(boxText);
    const QString folder = exportFolderText(text);
    const QString file = text.mid(folder.size());
    if (file.isEmpty())
        return folder + "PIM_Site_all.log";
    // "E:\Logs\May" gets ".log", but "E:\v1.2\May" stays as it is because the folder's dot counts.
    if (!text.contains('.'))
        return folder + file + ".log";
    return text;
}

QString exportFolderText(const QString& text) { return text.left(lastSeparator(text) + 1); }

std::optional<QString> exportNativePath(const QString& text)
{
    const bool drive = text.size() >= 2 && text[1] == ':' && text[0].unicode() < 128 && text[0].isLetter();
    if (!drive) {
        // A path without a folder of its own lies in the documents folder, never wherever the
        // program was started from.
        const auto native = folders::nativePath(text);
        if (native && QDir::isRelativePath(*native))
            return paths::join(paths::documentsDir(), *native);
        return native;
    }
    const auto base = driveFolder(text[0]);
    if (!base)
        return std::nullopt;
    QString rest = text.mid(2);
    rest.replace('\\', '/');
    if (rest.isEmpty())
        return *base;
    // "E:a.log" is taken from the top of the drive's folder, like "E:\a.log".
    if (!isSeparator(rest[0]))
        rest.prepend('/');
    // One trailing slash of the base is dropped because rest starts with its own: "/mnt/x/" and
    // "/Logs/a.log" give "/mnt/x/Logs/a.log".
    return (base->endsWith('/') ? base->chopped(1) : *base) + rest;
}

} // namespace logbook
