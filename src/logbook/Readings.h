#pragma once
// What the history records, the history file and the reports read of the other subsystems'
// screens, filled through the hook registry (core/state/Hooks.h) by the screens' owners. A hook
// that is not installed leaves its fields as they start here.
#include "core/state/Readouts.h"

#include <QString>
#include <QStringList>

namespace logbook {

// The hooks' readings, each as its owner fills it (defaults when a hook is not installed).
FieldReadouts fieldReadouts();
SettingsTexts settingsTexts();
AnalyzerReadouts analyzerReadouts();
// The unit's model code (G.Model_Code; may be empty).
QString modelCode();
// The selected records, fields from 0; empty when none is selected.
QStringList selectedCarrier();
QStringList selectedSite();
// Field `index` of a record; "" beyond its end.
QString fieldOf(const QStringList& record, int index);

} // namespace logbook
