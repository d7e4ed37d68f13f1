#pragma once
// The process-wide shared variables, one instance `G`. Names, types and index bases are those
// the whole program uses: 16-bit flags as short (1/0, or -1/0 for button states), Single as
// float, 1-based arrays sized one larger. A test resets everything with `G = {}`.
// Each subsystem keeps its members in its own group below; add new members to your group.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;
namespace engine {
class LogRows;
}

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
    std::array<float, 31> Im_Freq{};     // receive band 1: (0) orders to measure, (1) lowest order,
                                         // (n) order n's IM frequency, MHz (odd n 3..27)
    std::array<float, 31> Im_Freq2{};    // the same for receive band 2
    short Im_First_Order = 0;            // lowest order found in receive band 1; 0 = none
    short Im_First_Order2 = 0;           // the same for receive band 2
    short Param_Invalid = 0;             // 1 = the last Check_Parameters found an invalid setting
    QString Param_Error_Text;            // what it found ("" = nothing)
    std::array<float, 51> Meas_Val{};    // receive band 1 results by reply position: 7, 9 carrier
                                         // levels (dBm), 12 + 2k IM level of order k (dBc)
    std::array<float, 20> Meas_Val2{};   // the same for receive band 2 (slots 7 to 19)
    float Avg_Carrier_dBm = 0;           // mean measured carrier level of the last reply, dBm
    std::array<float, 5> Slot_Max{};     // band 1 running IM maximum per slot 1..4, dBc
    std::array<float, 5> Slot_Min{};     // band 1 running IM minimum per slot 1..4, dBc
    std::array<float, 5> Slot_Max2{};    // the same for band 2
    std::array<float, 5> Slot_Min2{};
    float Time_Pos = 0;                  // x of the next time-graph point, s
    float Meas_Stamp = 0;                // seconds since midnight of the last time-mode step
    float Top_Max_dBc = 0;               // main field screen: highest / lowest level of the run
    float Top_Min_dBc = 0;
    float Top_Max_dBm = 0;
    float Top_Min_dBm = 0;
    short Unit_dBm = 0;                  // analyzer result unit: 1 dBm, 0 dBc
    short Top_Unit_dBm = 0;              // main field extremes kept in 0 dBc, 1 dBm, other none
    short Meas_Mode = 0;                 // analyzer mode: 0 frequency, 1 time, 2 sweep
    short Alt_F4_Held = 0;               // -1 while Alt+F4 is held on the analyzer screen
    short Sweep_Stop_Req = 0;            // 1 = RF off asked for during a sweep run
    short Sweep_State = 0;               // sweep: 0 idle, 2 hold, 3 running
    short Sweep_Done = 0;                // 1 = both ends of the sweep reached in this cycle
    short Sweep_Dir = 0;                 // sweep leg: 2 = carrier 1 rising first
    short Sweep_Start_Hit = 0;           // sweep ends reached (cleared at RF off)
    short Sweep_Stop_Hit = 0;
    std::array<short, 16> Sweep_Order{}; // (0) number of IM orders usable for the sweep
    std::array<float, 2> Swp_Up_Max{};   // sweep run extremes, dBc (reset at a sweep start)
    std::array<float, 2> Swp_Down_Max{};
    std::array<float, 2> Swp_Up_Min{};
    std::array<float, 2> Swp_Down_Min{};
    std::shared_ptr<engine::LogRows> Log_Rows;   // measurement log of the RF-on period, band 1
    std::shared_ptr<engine::LogRows> Log_Rows2;  // the same for band 2 (null before the first RF on)
    std::shared_ptr<QStringList> Swp_Summary_Rows;  // sweep cycle summaries of the RF-on period

    // ---- Application core: configuration (KTRN.CFG and its apply step) ----
    short Band_Width = 0;                // receiver bandwidth index (always 2 once applied)
    short Setup_Start = 0;               // 1 = the next analyzer-screen load reads with mode 0
    QString Dual_Mode;                   // "SINGLE" or "DUAL"
    QString Band_Set;                    // "BAND1" or "BAND2"
    short Sound_Set = 0;                 // non-zero = alarm sound off
    float Bar_Start = 0;                 // field screen level bar, dBc
    float Bar_Stop = 0;
    float Bar_Ref = 0;                   // its reference level, dBc
    short Spu_Time = 0;                  // power ramp length, s
    short Rec_Interval = 0;              // recording interval index
    short Rf_On_Time = 0;                // RF-time limit index (9 = none)
    short Dtp_Unit = 0;                  // distance-to-PIM unit
    short Time_Axis = 0;                 // visible time axis, s
    short Screen_Mode = 0;               // analyzer view: 0 both bands, 1 band 1, 2 band 2
    short Cfg_Missing = 0;               // empty values among the port and bandwidth lines
    short Cfg_Read = 0;                  // 1 once Load_Config has read KTRN.CFG (shutdown saves only then)
    short Cfg_Applying = 0;              // 1 while the apply step writes frequency fields
    std::array<float, 2> Tx_Level{};     // wanted carrier levels 1 and 2 (elements 0, 1), dBm
    QString Direction_Text;              // "Reverse"
    short Alc_Off = 0;                   // 1 = ALC off
    short Alc_Saved = 0;                 // 1 = ALC was switched off (restored after the ramp)
    float Level_Offset = 0;              // cable loss added to both carrier levels, dB

    // ---- Measurement screens: parameter editor and sweep dialog ----
    short Freq_Guard = 0;                // 1 = skip the next frequency change, 2 = value restored
    short Freq_Dir = 0;                  // automatic step in progress: 0 none, 1 up, 2 down
    short Freq_Inc_Held = 0;             // 1 from a frequency up press until its handling ends
    short Freq_Dec_Held = 0;             // the same for the down button

    // ---- Application core: start-up, menus, program-wide timers, capture ----
    short Lang_Eng = 0;                  // 2 = every text is the English one
    short Restarting = 0;                // 1 while a band change unloads the main window
    short Hist_State = 0;                // history file of the File menu: 0 off, 2 recording
    QString Site_Title;                  // "<site> <feed> <sector>", start of capture names
    short Dual_Band_Sel = 0;             // 1 = Band 1 of a dual-band unit
    QString Cal_Date;                    // unit calibration date, 8 digits, year first
    short Spu_Count = 0;                 // power ramp steps done
    QPointer<QWidget> Main_hWnd;         // the window a capture copies
    QString Remote_Capture_Path;         // where a remote capture is saved

    // ---- Sites and settings: equipment manager ----
    short Eqp_Form_Open = 0;             // 1 while the equipment manager is loaded
    short Self_Test_Busy = 0;            // 1 = a self test waits for the measurement loop
    short Aging_Time = 0;                // aging time index: 0 cont., 1 to 7 = 1 min. .. 1 hour

    // ---- Remote control ----
    short Remote_Mode = 0;               // 1 while a client is connected
    short Remote_Btn_Token = 0;          // 1 before a program-made button change in remote mode

    // ---- Measurement screens ----
    short Analyzer_On = 0;               // 1 while the analyzer screen is the active screen
    QString Hw_Version;                  // unit hardware version, "V" + 8 digits
    QString Serial_No;                   // unit serial number, 8 digits
};

extern Globals G;
