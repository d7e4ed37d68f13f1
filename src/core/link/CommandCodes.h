#pragma once
// The RF unit's command codes (frame byte 4), by which the link and the command senders name
// their frames. A new command gets its code here and its mode byte in FrameCodec::modeFor when
// it is not 0.
namespace rfcmd {
constexpr int Identity = 0x00;        // band and identity query; data 1 band query, 0 check
constexpr int Frequency = 0x01;       // carrier frequency, MHz x 10, index = carrier
constexpr int Hpa = 0x02;             // HPA 1 on / 0 off, index = carrier
constexpr int Level = 0x03;           // carrier level, dBm x 10 (two's complement)
constexpr int Path = 0x05;            // carrier path: 0 before HPA on, 1 after HPA off
constexpr int Start = 0x07;           // start command of the RF-on sequence
constexpr int Bandwidth = 0x08;       // receiver filter bandwidth index
constexpr int MeasureBand1 = 0x09;    // IM levels in receive band 1, index = count
constexpr int StatusReport = 0x0B;    // mode 1
constexpr int Alc = 0x0C;             // ALC 1 on / 0 off
constexpr int BandSelect = 0x0E;      // band select 1 / 0
constexpr int MeasureBand2 = 0x11;    // IM levels in receive band 2
constexpr int Detector = 0x50;        // detector reading, mode 1, index = channel 1, 3 or 4
constexpr int RefLevel = 0x70;        // PIM reference level (optional command)
constexpr int Sound = 0x71;           // alarm sound level, index = switch (optional command)
constexpr int CorrectionTable = 0xC5; // correction-table block, mode 1, index = block
} // namespace rfcmd
