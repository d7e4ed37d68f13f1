/*
 * Reads and writes the cable table as a whole: no rows are kept between calls, so each operation
 * starts from the file or from the rows the caller hands in. Adding a cable runs the full chain of
 * read, append, sort and write, and a failed read ends it before the file is touched. Typed texts
 * are meant to pass through fromTyped first, because write joins the fields as they are and a TAB
 * inside one would shift the fields after it. Adding does not look for a duplicate name; nameFree
 * is a separate test on rows the caller already has.
 */
#include "sites/CableFile.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <utility>

CableFile::CableFile(QString path) : m_path(std::move(path)) {}

CableFile CableFile::programFile() { return CableFile(paths::inProgramDir("Cable.dat")); }

bool CableFile::read(std::vector<Row>& rows, QString* error) const
{
    // Cleared before anything can fail, so after a missing or unreadable file the caller holds no
    // rows of an earlier read.
    rows.clear();
    if (!QFile::exists(m_path))
        return true;
    // Opened only to learn the system's reason for a failure; the result of readLines carries
    // none.
    QFile probe(m_path);
    if (!probe.open(QIODevice::ReadOnly)) {
        if (error)
            *error = probe.errorString();
        return false;
    }
    probe.close();
    const auto lines = textfile::readLines(m_path);
    if (!lines) {
        if (error)
            *error = QStringLiteral("The file could not be read.");
        return false;
    }
    // One place more than there are lines, so the push_back in add needs no reallocation.
    rows.reserve(static_cast<std::size_t>(lines->size()) + 1);
    for (const QString& line : *lines) {
        // Fields 0 to 2 between TABs; a missing one is empty, a fourth and later are ignored.
        QStringView fields[3];
        // Counts the fields stored; leaving at 3 keeps the index inside the array. "RG58 TAB 0.66"
        // stops at n = 2 and leaves the attenuation empty.
        int n = 0;
        for (const QStringView f : QStringView(line).tokenize(u'\t')) {
            fields[n] = f;
            if (++n == 3)
                break;
        }
        // A name of blanks only (or none) holds no cable.
        if (std::all_of(fields[0].begin(), fields[0].end(), [](QChar c) { return c == u' '; }))
            continue;
        rows.push_back({fields[0].toString(), fields[1].toString(), fields[2].toString()});
    }
    return true;
}

bool CableFile::write(const std::vector<Row>& rows, QString* error) const
{
    const auto named = [](const Row& r) { return !vb::Trim(r.name).isEmpty(); };
    const auto end = std::find_if_not(rows.begin(), rows.end(), named);
    // The 4 stands for two TABs, CR and LF: "RG58", "0.66" and "0.5" need 4 + 4 + 3 + 4 = 15
    // characters.
    qsizetype size = 0;
    for (auto r = rows.begin(); r != end; ++r)
        size += r->name.size() + r->velocity.size() + r->attenuation.size() + 4;
    QString text;
    text.reserve(size);
    for (auto r = rows.begin(); r != end; ++r) {
        text.append(r->name).append(QLatin1Char('\t')).append(r->velocity).append(QLatin1Char('\t'));
        text.append(r->attenuation).append(QLatin1String("\r\n"));
    }
    return textfile::writeBytes(m_path, textfile::toCp1252(text), error);
}

bool CableFile::add(const Row& row, QString* error) const
{
    std::vector<Row> rows;
    if (!read(rows, error))
        return false;
    // Appended last, so the stable sort puts it behind rows of the same name.
    rows.push_back(row);
    sortByName(rows);
    return write(rows, error);
}

CableFile::Row CableFile::fromTyped(const QString& name, const QString& velocityPercent,
                                    const QString& attenuation)
{
    return {fieldText(name), velocityText(fieldText(velocityPercent)), fieldText(attenuation)};
}

QString CableFile::fieldText(const QString& typed)
{
    QString text = typed;
    // One blank for each character, so a CR LF pair becomes two blanks.
    for (QChar c : {QChar('\t'), QChar('\r'), QChar('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString CableFile::velocityText(const QString& percent)
{
    // The pattern keeps at most three decimals: "66.67" becomes 0.6667 and is stored as "0.667".
    return vb::Trim(vb::Format(vb::Val(percent) / 100, QStringLiteral("0.###")));
}

bool CableFile::nameFree(std::span<const Row> rows, const QString& name)
{
    const QString wanted = vb::Trim(name);
    return std::none_of(rows.begin(), rows.end(), [&wanted](const Row& r) {
        return vb::Trim(r.name).compare(wanted, Qt::CaseSensitive) == 0;
    });
}

void CableFile::sortByName(std::vector<Row>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.name.compare(b.name, Qt::CaseSensitive) < 0;
    });
}

QString CableFile::saveFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("The cable table could not be saved.\r\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\n") + reason;
}
