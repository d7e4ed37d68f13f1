#pragma once
// The temporary files the program's own saves write before they rename them over their names:
// KTRN.CFG.XXXXXX beside the configuration and .capture-XXXXXX beside a capture (temp.bmp and
// temp.png in the program folder, the remote captures in the capture folder). A save cut short
// by a kill leaves one behind; the next start removes them.
#include <QString>
#include <QStringList>

namespace tempfiles {

// The name start of a capture's temporary file (followed by six letters or digits).
inline constexpr char kCapturePrefix[] = ".capture-";

// Removes the program's own temporary files from the program folder and the capture folder:
// only those two folders, only files whose names follow the two patterns, never a link's
// target. Run at start, when no other copy of the program can be writing. Returns the names
// removed.
QStringList removeStale();

} // namespace tempfiles
