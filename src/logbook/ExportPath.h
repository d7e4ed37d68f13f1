#pragma once
// The copy page's export path: the text of its export box, written the Windows way
// ("E:\Site Info\PIM_Site_all.log"; "\" and "/" both separate), and where it lies here.
//
// A drive letter maps to a folder through key <letter> of section [Drives] of PIM.ini in the
// program folder ("E=/media/pim/STICK"); without a key, C is the drive-C folder and any other
// letter the first removable medium mounted (media::firstMedium), so "E:\..." reaches a USB
// stick as it is plugged in; a letter with no folder names nothing. A path without a drive letter
// is taken as it is when absolute, else against the documents folder.
#include <QString>
#include <optional>

namespace logbook {

inline const QString kExportDefault = QStringLiteral("E:\\Site Info\\PIM_Site_all.log");
inline const QString kExportDefaultD = QStringLiteral("D:\\Site Info\\PIM_Site_all.log");

// The export text completed as the copy does: trimmed of blanks; a text ending in a separator
// gets "PIM_Site_all.log"; a text with no "." anywhere (folders included) gets ".log".
QString completedExportText(const QString& boxText);

// The folder of an export text: everything up to and including its last separator.
QString exportFolderText(const QString& text);

// The export text as a path on this system; nothing when its drive letter has no folder.
std::optional<QString> exportNativePath(const QString& text);

} // namespace logbook
