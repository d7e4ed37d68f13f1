#pragma once
// The history store's folders: program folder/history/<carrier code>[/<site code>]. Every
// routine that reaches a carrier's or a site's history goes through these two, so no code
// leaves the history folder: a code that is empty, "." or "..", or that holds a path or
// file-name character (/ \ : * ? " < > |) or a control character, names no folder.
#include <QString>
#include <optional>

// The folder, created with every missing folder above it. A site's file.info is created empty
// when missing (an existing one is never rewritten). Nothing when a code is refused or the
// folder or file.info cannot be created.
std::optional<QString> History_Dir(const QString& carrierCode);
std::optional<QString> History_Dir(const QString& carrierCode, const QString& siteCode);

// The same folder, looked up only: nothing is created. Nothing when a code is refused or the
// folder does not exist.
std::optional<QString> History_Dir_Lookup(const QString& carrierCode);
std::optional<QString> History_Dir_Lookup(const QString& carrierCode, const QString& siteCode);

namespace historydir {

// True when the code can name one folder of the history store.
bool validCode(const QString& code);

} // namespace historydir
