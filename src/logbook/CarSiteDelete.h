#pragma once
// The carrier and site deletion: records of the carrier/site database marked "del" and written
// with Save_Car_Site, with their folders of the history store. Every folder goes through
// History_Dir_Lookup, so nothing outside history/ is deleted; folder deletions that fail are
// passed over silently.
#include "sites/CarSiteDb.h"

#include <QString>
#include <optional>

namespace logbook {

// The administrator code: the first line of Pwd.ini in the program folder. Nothing when the file
// is missing or unreadable or its first line is empty: then no entry is accepted.
std::optional<QString> adminCode();
// True when the entry is not empty and equals the code exactly (case and blanks count).
bool adminCodeAccepted(const std::optional<QString>& code, const QString& entry);

// CARSEL.INI and the whole history folder deleted, nothing selected, and the lists in memory
// emptied, so no later save writes the old records back.
void deleteAll();

// The selected carrier's sites, by the erase option: 1 Sites only (every site the carrier owns
// marked "del" and its folder deleted; the carrier and its folder stay), 2 Sites and Carriers
// (the carrier marked "del" and its folder deleted with every site folder in it; the carrier
// before it becomes the selected one). No site is selected afterwards. Then the database is
// saved. Nothing when no carrier is selected or for another erase option: nothing is deleted
// and the file is not written.
std::optional<cardb::SaveResult> deleteCarrierSites(short eraseOption);

// The selected site marked "del" (every record of its code) and its folder deleted; the site
// before it becomes the selected one (none when it was the first). Then the database is saved,
// also when no site was selected.
cardb::SaveResult deleteSite();

} // namespace logbook
