#pragma once
// Which rows of the equipment manager's self-test page the connected unit has: the fan results
// by model type and serial number, and the second local oscillator's row of a unit with two
// receive bands and one transmit band.
#include <QString>
#include <optional>

namespace selftestrows {

// The two units whose fan row is hidden whatever their model type says.
inline constexpr const char* kNoFanSerials[] = {"22813041", "22813060"};

struct Rows {
    int fans = 0;                      // fan results lblrequest(17) .. (16 + fans) shown, the rest hidden
    std::optional<bool> fanCaption;    // Label1(14) and bullet CWButton2(19); nullopt: left as they are
    bool secondLo = false;             // true: show row 7's right item; false: leave it as it is
};

Rows rowsFor(short modelType, const QString& serialNo, short dualRx, short dualTx);

} // namespace selftestrows
