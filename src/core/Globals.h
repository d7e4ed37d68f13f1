#pragma once
// The process-wide shared variables, one instance `G`. Names, types and index bases are those
// the whole program uses: 16-bit flags as short (1/0, or -1/0 for button states), Single as
// float, 1-based arrays sized one larger. A test resets everything with `G = {}`.
// Each subsystem keeps its members in its own group below; add new members to your group.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct Globals {
    // ---- Application core: serial link ----
    std::array<uint8_t, 256> Rx_Buf{};   // reply bytes by frame position (1 = header)
    std::array<uint8_t, 256> Tx_Data{};  // command data, 6 = first data byte
    short Reply_Ok = 0;                  // 1 when the last exchange was answered
    short Comm_Fail = 0;                 // 1 stops every further command
    short Com_Port = 1;                  // serial port number

    // ---- Application core: message dialog ----
    QString Msg_Result;                  // "1" OK, "6" Yes, "7" No, "" closed

    // ---- Remote control ----
    short Remote_Mode = 0;               // 1 while a client is connected
    short Remote_Btn_Token = 0;          // 1 before a program-made button change in remote mode

    // ---- Measurement screens ----
    short Analyzer_On = 0;               // 1 while the analyzer screen is the active screen
};

extern Globals G;
