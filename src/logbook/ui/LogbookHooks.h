#pragma once
// Installs what the history subsystem serves through the hook registry: the File menu's history
// file, Write_History for the measurement engine, and the print form.
void installLogbookHooks();

// The history viewer shown (the main field screen's History button).
void showHistoryViewer();
