#pragma once
// Path and folder routines. Paths may be written the Windows way (backslashes, "C:\..."):
// backslashes become '/', and drive C stands for the program's drive-C folder (paths::driveC);
// another drive letter names a drive this system does not have.
#include <QString>
#include <optional>

namespace folders {

// The path on this system, or nothing for a drive letter other than C.
std::optional<QString> nativePath(const QString& path);

} // namespace folders

// kind 0: the file exists; 1: the folder exists; 2: the drive exists; any other kind: false.
bool Path_Exists(const QString& path, unsigned char kind);
// Creates every missing folder of the path; true when the folder exists at the end, false when
// a step fails (a missing drive, a file in the way, no right to create).
bool Make_Path(const QString& path);
// Deletes the folder with everything in it, read-only content included; every failure is
// ignored. The root, the home folder and any folder holding the program folder are never deleted.
void Delete_Folder(const QString& path);
