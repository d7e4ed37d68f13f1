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
    short Comm_Err_Shown = 0;            // 1 after the time-out message (once per run)
    short Retry_Req = 0;                 // 1 = Read_Reply asks for the frame to be sent again
    short Retry_Count = 0;               // resends asked for within one Send_Command
    short Flush_Rx = 0;                  // 1 = port open: input discarded before each frame
    QString Cmd_Hex;                     // command of the frame being sent, two hex digits
    short Cmd_Optional = 0;              // 1 = a status-3 answer marks the command unsupported
    short Cmd_Unsupported = 0;           // 1 = the optional command was answered with status 3
    short Cmd_Probe = 0;                 // 1 = a status-3 answer is the probe's result
    short Cmd_Rejected = 0;              // 1 = the probe was answered with status 3
    short Led_Tx_Count = 0;              // ticks of the transmit indicator timer
    short Led_Rx_Count = 0;              // ticks of the receive indicator timer
    short Link_Image = 0;                // status-bar panel 3: 0 none yet, 1 link failed, 2 works

    // ---- Application core: message dialog ----
    QString Msg_Result;                  // "1" OK, "6" Yes, "7" No, "" closed
    short Local_Msg = 0;                 // 1 = show the dialog even in remote mode
    QString Remote_Msg;                  // last message kept for the remote client
    short Remote_Msg_Flag = 0;           // 1 = Remote_Msg not fetched yet

    // ---- Application core: HPA reverse alarm ----
    short Reverse_Count = 0;             // seconds the reverse report has persisted
    short Reverse_Shown = 0;             // 1 = alarm labels visible
    short Reverse_Tripped = 0;           // 1 = Reverse_Alarm switched RF off (read by the step)

    // ---- Application core: band plan (whole MHz; carrier arrays use elements 1 and 2) ----
    QString Eqp_Band;                    // band name of the configured equipment
    QString Unit_Band;                   // band name the unit reported
    std::array<short, 3> Tx_Start{};     // settable range of carrier 1 and 2
    std::array<short, 3> Tx_Stop{};
    std::array<short, 3> Tx2_Start{};    // second transmit band (AWS/PCS only)
    std::array<short, 3> Tx2_Stop{};
    short Rx_Start = 0;                  // receive band 1
    short Rx_Stop = 0;
    short Rx2_Start = 0;                 // receive band 2 (bands with two receive bands)
    short Rx2_Stop = 0;
    short Dual_Rx = 0;                   // 1 = the band has a second receive band
    short Dual_Tx = 0;                   // 1 = the carriers may use the second transmit band
    short Rx_Upper = 0;                  // -1 = receive band 1 at or above carrier 1's range
    short Vswr_Band = 0;                 // VSWR band index (kept in the configuration file)
    short Model_Type = 0;                // hardware model type 0..7 (from the version text)

    // ---- Application core: utilities ----
    QString Doc_Folder;                  // "My Documents" or "Documents" (set by Get_OS_Version)
    int64_t Disk_Total_KB = 0;           // size of drive C in KB (Get_Disk_Space)
    int64_t Disk_Free_KB = 0;            // free space of drive C in KB
    QString Ini_Path;                    // the program's own INI file, built at first Read_Ini

    // ---- Measurement engine ----
    short Rf_On = 0;                     // 1 while a measurement runs (RF on)
    std::array<float, 2> Tx_Level_Set{}; // carrier levels being sent, dBm (0 = carrier 1)
    short Level_Dirty = 0;               // 1 = carrier levels changed, not sent yet
    short Alc_Dirty = 0;                 // 1 = ALC switch changed, not sent yet

    // ---- Remote control ----
    short Remote_Mode = 0;               // 1 while a client is connected
    short Remote_Btn_Token = 0;          // 1 before a program-made button change in remote mode

    // ---- Measurement screens ----
    short Analyzer_On = 0;               // 1 while the analyzer screen is the active screen
};

extern Globals G;
