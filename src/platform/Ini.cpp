/*
 * Looks a key up by walking the file's lines once from the top and stopping at the first answer.
 * The file is read again at each call, so nothing is cached between lookups. A flag set at section
 * headers decides whether key lines count, and names and values are trimmed before they are
 * compared or unquoted.
 */
#include "platform/Ini.h"

#include "platform/TextFile.h"

namespace ini {

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    return text.left(n);
}

QString unquoted(const QString& value)
{
    // The size test keeps a lone quote from serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QString readValue(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString fallback = withoutTrailingBlanks(defaultValue);
    const auto lines = textfile::readLines(path);
    if (!lines)
        return fallback;
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& raw : *lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close < 0)
                continue;
            // Only the first section of that name is searched.
            if (sectionSeen)
                return fallback;
            // For "[Main]" the closing bracket is at 5, so mid(1, 4) gives "Main".
            inSection = sameName(line.mid(1, close - 1).trimmed(), wantedSection);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        // The first '=' splits the line, so "a=b=c" gives "b=c".
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (sameName(line.left(eq).trimmed(), wantedKey))
            return unquoted(line.mid(eq + 1).trimmed());
    }
    return fallback;
}

} // namespace ini
