/*
 * Converts lists of lines to and from Windows-1252 bytes and carries them to and from disk.
 * Reading splits the raw bytes at line ends and decodes each piece; writing encodes the lines into
 * one byte array first, so replacing and appending share the same encoding and line ends.
 * Replacements go through writeBytes, where the new content takes the file's place only at the
 * commit, while appending writes straight to the file.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>

namespace textfile {

namespace {

// Characters of bytes 0x80 to 0x9F; the undefined bytes stand for the C1 control of their value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Uses the table in reverse: U+20AC sits at index 0 and becomes 0x80. The undefined slots hold
// their own value, so U+0081 is found at index 1 and goes back to 0x81.
char byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

QByteArray linesToBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    // Characters below 0x80 and from 0xA0 to 0xFF are their own byte, as in Latin-1.
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
    if (latin1)
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    // UCS-4 joins a surrogate pair into one code point, so a character beyond U+FFFF gives one '?'
    // and not two.
    for (char32_t c : text.toUcs4())
        out.push_back(byteOf(c));
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out.append(QChar(u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u)));
    }
    return out;
}

std::optional<QStringList> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << fromCp1252(bytes.mid(start, i - start));
        // The LF of a CR LF pair is skipped, or it would end a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Bytes after the last line end form a last line of their own; an empty file gives an empty
    // list, not nullopt.
    if (start < bytes.size())
        lines << fromCp1252(bytes.mid(start));
    return lines;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // A full disk shows only at the flush of the buffered bytes; commit would rename anyway.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    return writeBytes(path, linesToBytes(lines), error);
}

bool writeLinesIfChanged(const QString& path, const QStringList& lines, QString* error)
{
    const QByteArray bytes = linesToBytes(lines);
    QFile old(path);
    // The size test spares reading a file of another length. A missing file has size 0 and so
    // matches an empty list, but then open fails and the file is written.
    if (old.size() == bytes.size() && old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    return writeBytes(path, bytes, error);
}

bool appendLines(const QString& path, const QStringList& lines, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = linesToBytes(lines);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace textfile
