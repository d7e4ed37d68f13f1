#pragma once
// The simulated unit's settings by name, for the command line of rfunit-sim ("--band 12") and
// its control lines on stdin ("band 12"). A new setting is one row of the table in
// SimOptions.cpp: its name, whether it takes a value, and how it is applied.
#include "RfUnitSim.h"

#include <string>

namespace simoptions {

// Applies one setting; false with a reason in *error for an unknown name or a bad value.
bool apply(RfUnitSim& unit, const std::string& name, const std::string& value, std::string* error);
// True when the setting takes a value.
bool takesValue(const std::string& name);
// One line per setting, for --help.
std::string help();

} // namespace simoptions
