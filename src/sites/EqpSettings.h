#pragma once
// The equipment manager's settings page without its widgets: the entries of its lists, the
// time-axis and sound choices as indexes, the parts of a dual-band equipment name, the band
// change test of SET and the texts it shows.
#include <QString>
#include <QStringList>
#include <optional>

namespace eqpsettings {

// List entries in index order.
QStringList filterBandwidths();  // Cmbfilterbw: index = Band_Width
QStringList soundChoices();      // cmbsound: "ON", "OFF"
QStringList timeAxes();          // cmbTime: "10s" .. "120s"
QStringList units();             // cmbUnit: "dBc", "dBm"
QStringList agingTimes();        // cmbAging: index = Aging_Time

// The cmbTime entry of a Time_Axis value; a value not in the list gives "10s" (index 0).
int timeAxisIndex(int seconds);
// Time_Axis of a cmbTime entry: the number its text begins with.
short timeAxisOf(const QString& entry);

// The cmbsound entry of Sound_Set: 0 "ON"; any other value, a damaged one too, "OFF".
int soundIndex(short soundSet);

// An equipment name split as Dual_Name_Parse reads it. A name without ":" is single-band (both
// codes 99); otherwise the band-1 part lies between the first ":" and the first "-", the band-2
// part after the first "-" (at most 100 characters). A part that is no dual band name leaves
// its code as it was (nullopt).
struct DualName {
    bool dual = false;
    std::optional<short> code1;
    std::optional<short> code2;
};
DualName parseDualName(const QString& name);

// SET's band change test. For dual-band equipment whose name stays the same the band choice
// decides; otherwise the trimmed names.
bool bandChanged(const QString& dualMode, const QString& newEqp, const QString& oldEqp,
                 const QString& newBandSet, const QString& oldBandSet);

// The question SET asks before a band change, and the warning before the restart.
QString bandChangeQuestion();
QString restartWarning(const QString& newEquipment);

// The port list's entry of a port number: "COM 3".
QString comPortEntry(int port);

} // namespace eqpsettings
