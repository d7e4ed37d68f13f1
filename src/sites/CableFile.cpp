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
    rows.clear();
    if (!QFile::exists(m_path))
        return true;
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
    for (const QString& line : *lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (vb::Trim(parts.value(0)).isEmpty())
            continue;
        rows.push_back({parts.value(0), parts.value(1), parts.value(2)});
    }
    return true;
}

bool CableFile::write(const std::vector<Row>& rows, QString* error) const
{
    QStringList lines;
    for (const Row& r : rows) {
        if (vb::Trim(r.name).isEmpty())
            break;
        lines << r.name + QLatin1Char('\t') + r.velocity + QLatin1Char('\t') + r.attenuation;
    }
    return textfile::writeLines(m_path, lines, error);
}

bool CableFile::add(const Row& row, QString* error) const
{
    std::vector<Row> rows;
    if (!read(rows, error))
        return false;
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
    for (QChar c : {QChar('\t'), QChar('\r'), QChar('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString CableFile::velocityText(const QString& percent)
{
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
