#pragma once
// Text files as the program has always written them: Windows-1252 bytes, CR LF line ends.
// Files that hold data are replaced through a temporary file and an atomic rename, so a write
// that fails or is interrupted leaves the old file whole.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace textfile {

// Windows-1252 encoding. A character with no Windows-1252 byte becomes '?'. The five bytes
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 etc. and back, so
// every byte survives a read and a write.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// The lines of a file. A line ends at CR LF, a lone CR or a lone LF; a last line without a line
// end is kept; nothing follows the last line end. nullopt when the file cannot be opened.
std::optional<QStringList> readLines(const QString& path);

// Replaces the file with the lines, each followed by CR LF, atomically. On failure the old file
// stays as it was and *error (if given) says why.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// As writeLines, but a file that holds these very bytes already is left as it is (no rewrite and
// no wait for the disk): for a file rewritten at every start with what it mostly holds.
bool writeLinesIfChanged(const QString& path, const QStringList& lines, QString* error = nullptr);
// Replaces the file with the bytes, atomically.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Adds the lines, each followed by CR LF, to the end of the file (created when missing). The
// existing content is never rewritten.
bool appendLines(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace textfile
