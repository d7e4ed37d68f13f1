#pragma once
// Reads values of INI files the way Windows' GetPrivateProfileString does: section and key names
// compare without regard to case, blanks around names and values are dropped, lines beginning
// with ';' are comments, the first matching section and, in it, the first matching key win, and
// a value written in matching double or single quotes comes back without them. The file is
// Windows-1252 text.
#include <QString>

namespace ini {

// The key's value, or `defaultValue` (without trailing blanks) when the file, the section or the
// key is missing.
QString readValue(const QString& path, const QString& section, const QString& key,
                  const QString& defaultValue = QString());

} // namespace ini
