#pragma once
// Installs what the history subsystem serves through the hook registry: the File menu's history
// file, Write_History for the measurement engine, the print form, the history viewer and the
// Data Mng pages of the main field screen's Data button.
void installLogbookHooks();

// The history viewer shown (the main field screen's History button).
void showHistoryViewer();
