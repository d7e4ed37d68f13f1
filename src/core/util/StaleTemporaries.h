#pragma once
// The program's own temporary files. Those its saves write before they rename them over their
// names: KTRN.CFG.XXXXXX beside the configuration and .capture-XXXXXX beside a capture (temp.bmp
// and temp.png in the program folder, the remote captures in the capture folder). And the file a
// run's log rows are kept in while the program runs, .logrows-XXXXXX in the program folder. A
// kill leaves them behind; the next start removes them.
#include <QString>
#include <QStringList>

namespace tempfiles {

// The name start of a capture's temporary file (followed by six letters or digits).
inline constexpr char kCapturePrefix[] = ".capture-";
// The name start of a log-row file (followed by six letters or digits).
inline constexpr char kLogRowsPrefix[] = ".logrows-";

// Removes the program's own temporary files from the program folder and the capture folder:
// only those two folders, only files whose names follow the three patterns, never a link's
// target. Run at start, when no other copy of the program can be writing. Returns the names
// removed.
QStringList removeStale();

// The temporary files that live as long as their owner in the running program (the log-row
// files): named here while they exist, so that the program's end, which runs no destructor,
// removes them (removeOwned, called by appexit::End).
void own(const QString& path);
void disown(const QString& path);
void removeOwned();

} // namespace tempfiles
