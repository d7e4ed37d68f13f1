/*
 * Looks up one INI value in three steps: choose the file, translate its path to a native one, then
 * read and cut the value.
 */
#include "core/util/ReadIni.h"

#include "core/util/Folders.h"
#include "core/state/Globals.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr qsizetype kBufferSize = 2048;

QString programName()
{
    // The program file's path is only asked for once an application object exists; before that the
    // application name serves.
    if (QCoreApplication::instance()) {
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!exe.isEmpty())
            return exe;
    }
    return QCoreApplication::applicationName();
}

} // namespace

QString Read_Ini(const QString& section, const QString& key, const QString& defaultValue,
                 const QString& file)
{
    QString path = file;
    if (path.isEmpty()) {
        // A path already in G.Ini_Path is used as it stands.
        if (G.Ini_Path.isEmpty())
            G.Ini_Path = paths::join(paths::programDir(), programName() + ".ini");
        path = G.Ini_Path;
    }
    const auto native = folders::nativePath(path);
    QString value;
    if (native) {
        value = ini::readValue(*native, section, key, defaultValue);
    } else {  // a drive this system does not have: a missing file, so the default without end blanks
        value = defaultValue;
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
    }
    // The cut falls on a default as well: 2048 - 1 leaves 2047 characters.
    value.truncate(kBufferSize - 1);
    return value;
}
