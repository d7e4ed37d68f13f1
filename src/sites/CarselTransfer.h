#pragma once
// The carrier/site database CARSEL.INI copied from or to a folder the operator picks (the
// settings screen's hidden import and export). Each copy is tested: a missing or unreadable
// source, or a write that is refused, fails and says why.
//
// Import reads the chosen file first and refuses it (the database unchanged) when a carrier or
// site code in it cannot name a history folder. Otherwise the file replaces
// the database through a temporary file and a rename; the lists are loaded from it, every
// carrier and site gets its history folder and an (empty when new) file.info, and the selection
// is cleared.
#include <QString>
#include <optional>

namespace carseltransfer {

// folder\CARSEL.INI on this system (the folder as the folder dialog or the INI file gives it);
// nothing for a drive this system does not have.
std::optional<QString> fileIn(const QString& folder);

bool importFrom(const QString& folder, QString* error = nullptr);
bool exportTo(const QString& folder, QString* error = nullptr);

} // namespace carseltransfer
