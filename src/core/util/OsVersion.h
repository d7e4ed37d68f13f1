#pragma once
// The system version and the name of the user's documents folder (G.Doc_Folder), which also
// picks the frame geometry and capture rectangles of the older Windows layout.
#include <QString>

// The system version as major.minor.build; sets G.Doc_Folder.
QString Get_OS_Version();
// Sets G.Doc_Folder from a Windows version "major.minor": "My Documents" for 5.1 and 5.3
// (XP, Server 2003), else "Documents".
void Get_OS_Name(const QString& version);
