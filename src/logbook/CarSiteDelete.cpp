/*
 * Deletes carriers and sites in two places at once: the records held in the global lists and their
 * folders on disk. Single deletions set field 0 of a record to "del", delete the folder, refresh
 * the filtered site list and leave the file to Save_Car_Site. Deleting everything removes the file
 * and the history folder directly and then resets the lists. The code check is separate: the
 * deleting functions do not call it, so a caller has to ask first.
 */
#include "logbook/CarSiteDelete.h"

#include "core/state/Globals.h"
#include "core/util/Folders.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sites/HistoryDir.h"

#include <QFile>

namespace logbook {

namespace {

// Takes a lookup result as it comes: no folder found means nothing to delete, and the record is
// still marked by the caller.
void deleteFolder(const std::optional<QString>& dir)
{
    if (dir)
        Delete_Folder(*dir);
}

// Every Site_List record of the code marked "del".
void markSites(const QString& siteCode)
{
    // The bound is the smaller of the counter and the real list size, so a counter that is too
    // high cannot index past the list.
    const int n = std::min<int>(G.Site_Count, G.Site_List.size());
    for (int s = 0; s < n; ++s)
        if (G.Site_List[s].value(cardb::kSiteCode) == siteCode)
            G.Site_List[s][0] = "del";
}

void emptyList(QList<QStringList>& list, int& count)
{
    // One blank row stays in the list while the count is 0, so loops bounded by the count see no
    // record.
    list = {cardb::emptyRow()};
    count = 0;
}

} // namespace

std::optional<QString> adminCode()
{
    const auto lines = textfile::readLines(paths::inProgramDir("Pwd.ini"));
    if (!lines || lines->isEmpty() || lines->first().isEmpty())
        return std::nullopt;
    return lines->first();
}

bool adminCodeAccepted(const std::optional<QString>& code, const QString& entry)
{
    return code && !entry.isEmpty() && entry == *code;
}

void deleteAll()
{
    QFile::remove(cardb::filePath());
    Delete_Folder(paths::inProgramDir("history"));
    G.Site_Index = 0;
    G.Car_Index = 0;
    emptyList(G.Car_List, G.Car_Count);
    emptyList(G.Site_List, G.Site_Count);
    emptyList(G.Car_Site_List, G.Car_Site_Count);
}

std::optional<cardb::SaveResult> deleteCarrierSites(short eraseOption)
{
    const auto car = cardb::rowOf(G.Car_Index, std::min<int>(G.Car_Count, G.Car_List.size()));
    if (!car || (eraseOption != 1 && eraseOption != 2))
        return std::nullopt;
    const QString carrierCode = G.Car_List[*car].value(cardb::kCarCode);
    // Car_Site_List has to hold the selected carrier's sites before the loop below walks it.
    // markSites changes Site_List, not this filtered list, so the loop's rows stay put while
    // records are marked.
    Filter_Site_List();
    if (eraseOption == 1) {
        for (int s = 0; s < G.Car_Site_Count; ++s) {
            G.Site_Index = cardb::indexOfRow(s);
            const QString siteCode = G.Car_Site_List[s].value(cardb::kSiteCode);
            markSites(siteCode);
            deleteFolder(History_Dir_Lookup(carrierCode, siteCode));
        }
    } else {
        // Its sites leave the file with it: the save writes a site only below its own carrier.
        deleteFolder(History_Dir_Lookup(carrierCode));
        G.Car_List[*car][0] = "del";
        // Index 3 becomes 2 and 1 becomes 0, which stands for no selection; 0 is not lowered
        // further.
        if (G.Car_Index != 0)
            --G.Car_Index;
    }
    G.Site_Index = 0;
    // The filtered list is rebuilt after the marks and the index changes, so that it matches the
    // new selection before the save.
    Filter_Site_List();
    return Save_Car_Site();
}

cardb::SaveResult deleteSite()
{
    const QStringList carrier = cardb::selectedCarrier();
    const QStringList site = cardb::selectedSite();
    if (!carrier.isEmpty() && !site.isEmpty()) {
        const QString siteCode = site.value(cardb::kSiteCode);
        markSites(siteCode);
        deleteFolder(History_Dir_Lookup(carrier.value(cardb::kCarCode), siteCode));
        --G.Site_Index;
        Filter_Site_List();
    }
    return Save_Car_Site();
}

} // namespace logbook
