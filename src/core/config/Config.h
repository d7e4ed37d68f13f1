#pragma once
// Saving KTRN.CFG from the shared variables and screens, and loading it back: the read by
// position, then the apply step (installed by the screens) that puts the values into their
// controls. The screens' values travel through the hooks configFromScreens, setUpperBandSwitch
// and applyConfig. And the equipment that follows the unit's band, which ends in a save.
#include "core/config/ConfigFile.h"

#include <QString>
#include <initializer_list>

// Writes KTRN.CFG whole. mode 1 records the carrier settings as the screens hold them, any
// other mode the band's initial values; status goes on line 1. The file is replaced through a
// temporary file, so a failed write leaves the previous file as it was and warns. The first save
// after a load that stopped in a damaged file keeps that file as KTRN.CFG.damaged first.
void Save_Config(int mode, int status);

// Opens the instrument port, reads KTRN.CFG and applies it to the screens. mode 1 applies the
// saved carrier settings when the file's status word is 1 or 3, any other mode the band's
// initial values. A missing or damaged file stops the read quietly at the failing line: what
// was read before stays in the shared variables and nothing is applied.
void Load_Config(int mode);

// Makes the equipment follow the unit: Eqp_Band = Unit_Band, selects that entry in the
// equipment list, applies its plan (Equipment_Band_Select) and saves the configuration (initial
// form, status 3).
void Equipment_Select();

namespace config {

// KTRN.CFG in the program folder.
QString filePath();

// Where a KTRN.CFG that the reader stopped in is kept before the first save replaces it:
// KTRN.CFG.damaged beside it (an older copy of that name is replaced).
QString damagedCopyPath();
// Forgets a damaged file read (a fresh program state).
void resetDamaged();

// True when the trimmed band name is one of `names`.
bool bandIsOneOf(const QString& band, std::initializer_list<const char*> names);

// Sets Vswr_Band and the dual-band flags of the bands the configuration names.
void applyBandTable(const QString& band);

// The shared-variable part of a record, and the way back.
ConfigRecord recordFromGlobals();
void recordToGlobals(const ConfigRecord& r);

// The lines Save_Config writes: the shared variables, and the screens' controls for the
// carrier block (mode 1) and the receive-band switch.
QStringList fileLines(int mode, int status);

// A start without KTRN.CFG, once the band plan is known: the band's initial values are saved
// and applied as the next start reads them (field limits, carriers, sweep range, read-outs).
void startWithInitialValues();

} // namespace config
