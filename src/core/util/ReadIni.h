#pragma once
// One value of an INI file. An empty file name means the program's own INI file: the program
// folder and the program file's name with ".ini" (built at the first such call, kept in
// G.Ini_Path). The value, or the default when the file, the section or the key is missing;
// at most 2047 characters (the read buffer holds 2048, its end mark included).
#include <QString>

QString Read_Ini(const QString& section, const QString& key, const QString& defaultValue,
                 const QString& file = QString());
