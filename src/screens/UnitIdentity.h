#pragma once
// The RF unit's identity in the reply to the band query, and the carrier level limits of the
// unit's hardware model type.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace unitidentity {

// Reply frame positions (1 = header) of the identity: calibration date 7..10, hardware version
// 12..15, serial number 16..19.
constexpr int kLastIdentityByte = 19;

struct Identity {
    QString Cal_Date;    // 8 digits, year first
    QString Hw_Version;  // "V" + 8 digits; the last four are the version
    QString Serial_No;   // 8 digits
};

// The identity of the band-query reply in `rx` (Rx_Buf by position): each byte as its two-digit
// decimal text. Nothing when the reply is too short to carry it (LEN below 19): the bytes
// beyond LEN are those of an older reply.
std::optional<Identity> decode(const std::array<uint8_t, 256>& rx);

// Upper and lower limit of both carrier level fields, dBm.
struct LevelLimits {
    int upper;
    int lower;
};

// The limits of model type 0..4, 6 and 7; nothing for a type without its own (the fields keep
// their limits).
std::optional<LevelLimits> levelLimits(short modelType);

// The model code a type sets: "Z7Q" for type 7; nothing for the others (Model_Code stays).
std::optional<QString> modelCode(short modelType);

} // namespace unitidentity
