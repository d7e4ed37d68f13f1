/*
 * Gathers history records of one or more sites into a single export file. The job passes through
 * fixed stages: carrier check, opening the target, resolving range and sites, copying site by
 * site, and removing the medium if asked. The first failure returns with its message. The site
 * list is refiltered on the way, so a SelectionKeeper is held for the whole call.
 */
#include "logbook/HistoryCopy.h"

#include "core/state/Globals.h"
#include "core/util/Folders.h"
#include "logbook/ExportPath.h"
#include "logbook/RecordName.h"
#include "logbook/SelectionKeeper.h"
#include "platform/DriveEjector.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sites/CarSiteDb.h"
#include "sites/HistoryDir.h"

#include <QFile>
#include <QFileInfo>

namespace logbook {

namespace {

// Fills the caller's outcome and hands it back, so the completed export text and the lines counted
// so far survive in the failure result.
CopyOutcome& driveFailed(CopyOutcome& out)
{
    out.ok = false;
    out.text = "Can not Open The Disk Drive.";
    out.title = "Disk Driver Error!";
    return out;
}

CopyOutcome& optionFailed(CopyOutcome& out)
{
    out.ok = false;
    out.text = "Please Change Option Value.";
    out.title = "Option Error!";
    return out;
}

// Appends the in-range records of one site to the open export file; false at the first failure
// (the lines appended before it stay).
bool copySite(const QString& carrierCode, const QString& siteCode, const HistoryRange& range,
              QFile& exportFile, qint64& lines)
{
    const auto dir = History_Dir_Lookup(carrierCode, siteCode);
    if (!dir)
        return false;
    const auto info = textfile::readLines(paths::join(*dir, "file.info"));
    if (!info)
        return false;
    QString previous;  // an empty line before the first copied name is passed over as equal to it
    for (const QString& name : *info) {
        // Names out of range are passed over without touching previous: with A and B listed as A,
        // B, A and B out of range, the second A still counts as a repeat.
        if (!range.contains(timeKey(name)))
            continue;
        if (name == previous)
            continue;
        // A name with a path in it could lead out of the site's folder, so it ends the copy before
        // any file is opened.
        if (!isPlainFileName(name))
            return false;
        const auto record = textfile::readLines(paths::join(*dir, name));
        if (!record)
            return false;
        for (const QString& line : *record) {
            // The line end is written out here because the file is open without text translation.
            // The count is of lines, not of record files.
            if (exportFile.write(textfile::toCp1252(line + "\r\n")) < 0)
                return false;
            ++lines;
        }
        previous = name;
    }
    // Writes are buffered, so a full medium may show up only here; without the flush the site
    // would be reported as copied.
    return exportFile.flush();
}

} // namespace

CopyOutcome History_Copy(const CopyJob& job)
{
    CopyOutcome out;
    out.exportText = job.exportText;
    // Constructed before Filter_Site_List so that it holds the selection from before the
    // refiltering, and released on every return below.
    const SelectionKeeper keep;
    const QStringList carrier = cardb::selectedCarrier();
    if (carrier.isEmpty())
        return optionFailed(out);
    Filter_Site_List();

    // Drive stage: the export file's folder and the file itself.
    out.exportText = completedExportText(job.exportText);
    const auto path = exportNativePath(out.exportText);
    if (!path || path->isEmpty())
        return driveFailed(out);
    // The result is not looked at: if the folder could not be made, the open below fails and
    // reports it.
    Make_Path(QFileInfo(*path).absolutePath());
    QFile exportFile(*path);
    // Opening comes before the range and site checks, so an option error can leave a newly
    // created, empty export file.
    if (!exportFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return driveFailed(out);

    // Option stage.
    const auto range = historyRange(job.histOption, job.today, job.fromText, job.toText);
    if (!range)
        return optionFailed(out);
    QList<int> rows;
    if (job.siteOption == 3) {
        for (int r = 0; r < G.Car_Site_Count && r < G.Car_Site_List.size(); ++r)
            rows << r;
    } else if (const auto r = cardb::rowOf(G.Site_Index, std::min<int>(G.Car_Site_Count, G.Car_Site_List.size()))) {
        rows << *r;
    } else {
        return optionFailed(out);
    }
    const QString carrierCode = carrier.value(cardb::kCarCode);
    for (const int r : rows) {
        const QStringList& site = G.Car_Site_List[r];
        // If the selected site itself is marked, the copy still succeeds, with "0 Data Copy
        // Complete." when nothing else was copied.
        if (site.value(0) == QLatin1String("del"))
            continue;
        if (!copySite(carrierCode, site.value(cardb::kSiteCode), *range, exportFile, out.lines))
            return optionFailed(out);
    }
    // The file must be closed before the eject, since an open file keeps the medium in use.
    exportFile.close();

    out.text = QString::number(out.lines) + " Data " + "Copy Complete.";
    if (job.removeAfter) {
        if (!ejector::current().eject(*path).ok)
            return optionFailed(out);
        out.text += "\r\n";
        out.text += job.siteOption == 3 ? "The USB device can be safely removed from the system."
                                        : "The USB Device can now be safely removed from the system.";
    }
    out.ok = true;
    out.title.clear();
    return out;
}

} // namespace logbook
