/*
 * Gives the logbook code one place to fetch other screens' values, by passing default-filled
 * structures to the registered hooks or reading global state. Each call asks again; nothing is
 * cached.
 */
#include "logbook/Readings.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"

#include <QStringList>

namespace logbook {

FieldReadouts fieldReadouts()
{
    FieldReadouts r;
    hook::call(hooks().fieldReadouts, r);
    return r;
}

SettingsTexts settingsTexts()
{
    SettingsTexts t;
    hook::call(hooks().settingsTexts, t);
    return t;
}

AnalyzerReadouts analyzerReadouts()
{
    AnalyzerReadouts r;
    hook::call(hooks().analyzerReadouts, r);
    return r;
}

QString modelCode() { return G.Model_Code; }

QStringList selectedCarrier() { return hook::read(hooks().selectedCarrier, QStringList()); }

QStringList selectedSite() { return hook::read(hooks().selectedSite, QStringList()); }

// The bounds test lets callers read fixed field numbers from a short or empty record.
QString fieldOf(const QStringList& record, int index)
{
    return index >= 0 && index < record.size() ? record[index] : QString();
}

} // namespace logbook
