#pragma once
// The routines that set the shared band variables (Globals.h, band plan group) from the band
// catalogue: the unit's band query, the band plan of a plan index or of the equipment list's
// selected entry, the equipment list's entry of a band, and the hardware model type.
#include "platform/Task.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Asks the unit for its band (command 0x00 with data byte 1, twice, 0.3 s apart). Returns true
// when the query got a good reply; only then are Dual_Rx and Dual_Tx set from the reported code
// and Unit_Band to its name (an unknown code leaves Unit_Band and clears both flags), and Rx_Buf
// holds that reply for the caller. On false no band variable changes: callers keep their band.
bool Read_Band_Code();
// The same queries for a screen's activation once the window is up: each exchange awaited
// (seriallink::exchange) and the pause between them too, so the event loop goes on meanwhile.
// Its value is the good reply (the unit's identity too), read from the queries' own replies;
// nullopt as Read_Band_Code's false. Rx_Buf is not read.
using BandReply = std::array<uint8_t, 256>;
coro::Task<std::optional<BandReply>> readBandCode();

// Loads band plan `planIndex` into Tx_Start .. Rx2_Stop, Dual_Rx, Dual_Tx, Vswr_Band and
// Rx_Upper. An index without a plan changes no range.
void Band_Plan_Set(short planIndex);

// With one receive band (Dual_Rx 0): Rx_Upper = -1 when the band starts at or above carrier 1's
// upper limit (Rx_Start >= Tx_Stop(1)), else 0. A plan with two receive bands keeps Rx_Upper.
void Single_Band_Side();

// Applies the band plan of the equipment list's selected entry and Band 1 / Band 2 choice;
// nothing with no selection or an entry without a plan.
void Band_Plan_From_Combo();

// Selects the equipment list's entry named `band` (trimmed; a name not in the list leaves the
// selection) and applies the plan of the selection as Band_Plan_From_Combo does.
void Equipment_Band_Select(const QString& band);

// Sets Model_Type from a version text such as Hw_Version.
void Set_Model_Type(const QString& versionText);
