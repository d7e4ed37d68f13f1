/*
 * Deletes record files of a date range and keeps each visited site's index in step with what is
 * left on disk. The top function resolves range, carriers and sites, then works downwards: per
 * carrier it selects the carrier and refilters the site list, per site it reads file.info, and per
 * name it decides between keeping and deleting. Because that walk changes the global selection, a
 * SelectionKeeper surrounds it. Counts are added up on the way back and reported in the message.
 */
#include "logbook/HistoryDelete.h"

#include "core/state/Globals.h"
#include "logbook/RecordName.h"
#include "logbook/SelectionKeeper.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sites/CarSiteDb.h"
#include "sites/HistoryDir.h"

#include <QFile>
#include <QFileInfo>

namespace logbook {

namespace {

DeleteOutcome optionFailed(qint64 total)
{
    return {false, total, "Please Change Option Value.", "Option Error!"};
}

bool stillThere(const QString& path)
{
    // exists() follows a link and is false for one whose target is gone, so the link itself is
    // tested too.
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The rows of a list of `count` records to process: every row, or the selected one.
std::optional<QList<int>> rowsToProcess(bool all, short index, int count, int listSize)
{
    // An empty list and nothing differ: "all" over no rows is a valid job that deletes nothing,
    // while a single choice without a selected row is an option error.
    const int n = std::min(count, listSize);
    QList<int> rows;
    if (all) {
        for (int r = 0; r < n; ++r)
            rows << r;
        return rows;
    }
    if (const auto r = cardb::rowOf(index, n))
        return QList<int>{*r};
    return std::nullopt;
}

} // namespace

qint64 Log_Files_Delete(const QString& siteDir, const QStringList& infoLines,
                        const HistoryRange& range)
{
    qint64 count = 0;
    QStringList kept;
    for (const QString& name : infoLines) {
        // The range test comes first, so blank or unusable lines outside the range are kept as
        // they are.
        if (!range.contains(timeKey(name))) {
            kept << name;
            continue;
        }
        if (name.isEmpty()) {
            ++count;
            continue;
        }
        if (!isPlainFileName(name)) {
            kept << name;
            continue;
        }
        const QString path = paths::join(siteDir, name);
        QFile::remove(path);
        // What counts is whether the file is gone, not what remove returned, so a file that was
        // already missing leaves the index as well.
        if (stillThere(path)) {
            kept << name;
            continue;
        }
        ++count;
    }
    // A file.info that cannot be rewritten stays as it was.
    if (kept.size() != infoLines.size())
        textfile::writeLines(paths::join(siteDir, "file.info"), kept);
    return count;
}

std::optional<qint64> deleteSiteRecords(const QString& siteDir, const HistoryRange& range)
{
    const auto lines = textfile::readLines(paths::join(siteDir, "file.info"));
    if (!lines)
        return std::nullopt;
    return Log_Files_Delete(siteDir, *lines, range);
}

DeleteOutcome History_Delete(const DeleteJob& job)
{
    // Checked before the None options, so a bad date text is an error even when nothing would be
    // deleted.
    const auto range = historyRange(job.histOption, job.today, job.fromText, job.toText);
    if (!range)
        return optionFailed(0);
    qint64 total = 0;
    // None on either side wins, also with carrier All: the call succeeds with a total of 0.
    if (job.carOption != 1 && job.siteOption != 1) {
        const SelectionKeeper keep;
        const bool allCarriers = job.carOption == 3;
        const bool allSites = allCarriers || job.siteOption == 3;
        // Read before the loop, so the choice of site does not depend on what refiltering does to
        // Site_Index.
        const short site = G.Site_Index;
        const auto carriers = rowsToProcess(allCarriers, G.Car_Index, G.Car_Count, int(G.Car_List.size()));
        if (!carriers)
            return optionFailed(total);
        for (const int c : *carriers) {
            const QStringList& carrier = G.Car_List[c];
            if (carrier.value(0) == QLatin1String("del"))
                continue;
            // Filter_Site_List works for the selected carrier, so the index has to be set first;
            // otherwise the sites of another carrier would be paired with this carrier's code.
            G.Car_Index = cardb::indexOfRow(c);
            Filter_Site_List();
            const auto sites = rowsToProcess(allSites, site, G.Car_Site_Count, int(G.Car_Site_List.size()));
            if (!sites)
                return optionFailed(total);
            const QString carrierCode = carrier.value(cardb::kCarCode);
            for (const int s : *sites) {
                const QStringList& record = G.Car_Site_List[s];
                if (record.value(0) == QLatin1String("del"))
                    continue;
                const auto dir = History_Dir_Lookup(carrierCode, record.value(cardb::kSiteCode));
                const auto n = dir ? deleteSiteRecords(*dir, *range) : std::nullopt;
                // A site without a folder ends the job just like one with an unreadable index, and
                // total carries the sites finished before it.
                if (!n)
                    return optionFailed(total);
                total += *n;
            }
        }
    }
    return {true, total, QString::number(total) + " Data " + "Delete" + " Complete.", QString()};
}

} // namespace logbook
