/*
 * Decodes the unit's identity from a reply buffer and maps its model type to limits and a code. An
 * empty optional tells the caller to keep what it has.
 */
#include "screens/UnitIdentity.h"

#include "core/util/TextRoutines.h"
#include "platform/VbNum.h"

namespace unitidentity {

namespace {

QString digits(const std::array<uint8_t, 256>& rx, int from)
{
    QString s;
    // Bytes 20, 24, 3, 15 join to "20240315"; the padding to two digits keeps each byte's place.
    for (int i = from; i < from + 4; ++i)
        s += Num_Str(rx[static_cast<std::size_t>(i)], 2);
    return s;
}

} // namespace

std::optional<Identity> decode(const std::array<uint8_t, 256>& rx)
{
    // Must come before any digits are read, as the last four come from positions 16 to 19.
    if (rx[2] < kLastIdentityByte)
        return std::nullopt;
    Identity id;
    id.Cal_Date = digits(rx, 7);
    id.Hw_Version = "V" + digits(rx, 12);
    id.Serial_No = vb::Format(digits(rx, 16), "00000000");
    return id;
}

std::optional<LevelLimits> levelLimits(short modelType)
{
    switch (modelType) {
    case 0:
    case 4:
    case 7:
        return LevelLimits{44, 15};
    case 1:
    case 6:
        return LevelLimits{46, 18};
    case 2:
        return LevelLimits{47, 10};
    case 3:
        return LevelLimits{48, 30};
    // Type 5 ends here too, along with negative and higher types.
    default:
        return std::nullopt;
    }
}

std::optional<QString> modelCode(short modelType)
{
    if (modelType == 7)
        return QStringLiteral("Z7Q");
    return std::nullopt;
}

} // namespace unitidentity
