#pragma once
// Where the program keeps its files. The program folder is --program-dir DIR, else
// $PIM_PROGRAM_DIR, else ~/.local/share/PIM. A path on drive C lives under the home folder.
#include <QString>

namespace paths {

QString programDir();            // no trailing slash
void setProgramDir(const QString& dir);
QString documentsDir();          // the user's documents folder, no trailing slash
void setDocumentsDir(const QString& dir);
QString driveC();                // the folder drive letter C: maps to, no trailing slash
void setDriveC(const QString& dir);
// Joins parts with '/', turning any backslash of a Windows-style path part into '/'.
QString join(const QString& a, const QString& b);
// A file or folder of the program folder ("KTRN.CFG", or "\KTRN.CFG" with a Windows-style
// separator), joined with '/'.
QString inProgramDir(const QString& name);

} // namespace paths
