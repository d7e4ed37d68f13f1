#include "core/ui/BrowseFolder.h"

#include "core/util/Folders.h"
#include "platform/ui/FileDialogs.h"
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Special folders by the numbers the callers may pass; any other number opens at the home folder.
QString specialFolder(int csidl)
{
    switch (csidl) {
    case 0: {  // desktop
        const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return d.isEmpty() ? QDir::homePath() : d;
    }
    case 5:  // the user's documents
        return paths::documentsDir();
    case 17:  // the computer: every drive
        return QStringLiteral("/");
    default:
        return QDir::homePath();
    }
}

// A non-empty text is a folder path; anything else a special-folder number. Empty when unset.
QString folderOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString();
        if (!text.isEmpty()) {
            const auto native = folders::nativePath(text);
            return native ? *native : QString();
        }
    }
    return specialFolder(v.toInt());
}

} // namespace

QString Browse_Folder(QWidget* owner, const QString& title, const QVariant& start,
                      const QVariant& root)
{
    QString startDir = folderOf(start);
    if (startDir.isEmpty())
        startDir = folderOf(root);
    if (startDir.isEmpty())
        startDir = specialFolder(0);
    QString chosen = dialogs::getExistingDirectory(owner, title, startDir);
    const qsizetype nul = chosen.indexOf(QChar(0));
    if (nul >= 0)
        chosen.truncate(nul);
    return chosen;
}
