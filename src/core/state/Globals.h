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
#include <vector>
#include <memory>

class QWidget;
namespace engine {
class LogRows;
class SweepPairs;
}

// Named values of shared variables, holding the numbers the program has always stored in them.

// The message dialog's answer (Msg_Result, Message_Box): the button pressed, by its number.
enum class Answer : short { None = 0, Ok = 1, Yes = 6, No = 7 };

// The history file of the File menu (Hist_State): off, started (its header lines are due), or
// taking records (the measurement sets it before each record).
enum class HistState : short { Off = 0, Started = 1, Records = 2 };

// What the carrier/site list shows and the parameter editor edits (Select_Kind): the carriers,
// the sites of the selected carrier; Analyzer while the analyzer screen is the measurement screen.
enum class SelectKind : short { Carriers = 0, Analyzer = 1, Sites = 4 };

// The screen the carrier/site list returns to (Select_Return): the main field screen, or the Data
// Mng page that opened it.
enum class SelectReturn : short { FieldScreen = 0, HistoryCopy = 1, HistoryDelete = 2, RecordDelete = 3 };

// What the main window does with a remote capture once it is saved (frmMDI.Capture_Send_Mode):
// keep the file at Remote_Capture_Path, send it as BMP, or convert it to PNG and send that.
enum class CaptureKind : short { SaveOnly = 0, SendBmp = 1, SendPng = 2 };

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
    Answer Msg_Result = Answer::None;    // the button pressed; None until one is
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
    float Ref_Level_Sent = 0;            // reference level last sent with 0x70, dB
    short Level_Dirty = 0;               // 1 = carrier levels changed, not sent yet
    short Alc_Dirty = 0;                 // 1 = ALC switch changed, not sent yet
    std::array<float, 31> Im_Freq{};     // receive band 1: (0) orders to measure, (1) lowest order,
                                         // (n) order n's IM frequency, MHz (odd n 3..27)
    std::array<float, 31> Im_Freq2{};    // the same for receive band 2
    short Im_First_Order = 0;            // lowest order found in receive band 1; 0 = none
    short Im_First_Order2 = 0;           // the same for receive band 2
    short Param_Invalid = 0;             // 1 = the last Check_Parameters found an invalid setting
    QString Param_Error_Text;            // what it found ("" = nothing)
    float Avg_Carrier_dBm = 0;           // mean measured carrier level of the run, dBm (0 before)
    std::array<float, 51> Meas_Val{};    // receive band 1 results by reply position: 7, 9 carrier
                                         // levels (dBm), 12 + 2k IM level of order k (dBc)
    std::array<float, 20> Meas_Val2{};   // the same for receive band 2 (slots 7 to 19)
    short Meas_Stored = 0;               // 1 once a step of the run stored Meas_Val(12); RF on
                                         // clears it: before that the run has no reading
    std::array<float, 5> Slot_Max{};     // band 1 running IM maximum per slot 1..4, dBc
    std::array<float, 5> Slot_Min{};     // band 1 running IM minimum per slot 1..4, dBc
    std::array<float, 5> Slot_Max2{};    // the same for band 2
    std::array<float, 5> Slot_Min2{};
    // Both at full precision: a stamp rounded to a Single can lie a few ms after a clock reading
    // taken soon after it (which would count as a day gone by), and a Single position late in a
    // long run can no longer grow by the few ms between two steps.
    double Time_Pos = 0;                 // x of the next time-graph point, s
    double Meas_Stamp = 0;               // seconds since midnight of the last time-mode step
    short Meas_Mode = 0;                 // analyzer mode: 0 frequency, 1 time, 2 sweep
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
    // Frequency sweep.
    short Sweep_F1 = 0;                  // carrier frequencies of the current sweep step, MHz
    short Sweep_F2 = 0;
    short Sweep_Skip_Read = 0;           // -1 = the next sweep step discards its reading
    short Sweep_Range_A = 0;             // sweep graph's IM frequency range, MHz
    short Sweep_Range_B = 0;
    short Sweep_Time_Idx = 0;            // sweep time: 0 none, 1..7 = 15, 30, 60, 90, 120, 150, 180 s
    std::array<float, 2> Hold_Up_Max{};  // peak of the held (best) cycle per leg
    std::array<float, 2> Hold_Down_Max{};
    std::array<float, 2> Run_Up_Min{};   // (1): lowest cycle minimum of the run per leg
    std::array<float, 2> Run_Down_Min{};
    float Run_Up_Max = 0;                // highest level of the run per leg, dBc
    float Run_Down_Max = 0;
    // Carrier pairs per IM frequency of receive band 1 and of band 2 (null: none prepared).
    std::shared_ptr<engine::SweepPairs> Swp_Pairs;
    std::shared_ptr<engine::SweepPairs> Swp2_Pairs;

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
    short Im_List_New = 0;               // 1 = the analyzer's IM-order lists were just rebuilt
    short Cable_Edit_From = 0;           // the editor's cable panel opened by 1 frmDist, 2 frmPFD_VSWR

    // ---- Application core: start-up, menus, program-wide timers, capture ----
    short Lang_Eng = 0;                  // 2 = every text is the English one
    short Restarting = 0;                // 1 while a band change unloads the main window
    HistState Hist_State = HistState::Off;  // history file of the File menu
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
    short Dual_Band_Code = 0;            // dual band code of Band 1 of the equipment (99 = single)
    short Dual_Band_Code2 = 0;           // the same for Band 2
    short Unit_dBm = 0;                  // unit of the analyzer screen's IM results: 0 dBc, 1 dBm

    // ---- Sites and settings: carrier/site database and its list ----
    QList<QStringList> Car_List;         // carrier records by row, columns 0 to 10
    QList<QStringList> Car_Site_List;    // sites of the selected carrier, the same shape
    short Car_Index = 0;                 // 0 = no carrier selected, k = Car_List row k - 1
    short Site_Index = 0;                // 0 = no site selected, k = Car_Site_List row k - 1
    QString Car_Band;                    // band the selected carrier was last applied on ("" none)
    SelectKind Select_Kind = SelectKind::Carriers;         // list shown (Analyzer = analyzer screen)
    SelectReturn Select_Return = SelectReturn::FieldScreen;  // screen the list returns to
    QList<QStringList> Site_List;        // site records of every carrier, the same shape
    int Car_Count = 0;                   // records in Car_List (the row after them is empty)
    int Site_Count = 0;                  // records in Site_List
    int Car_Site_Count = 0;              // records in Car_Site_List

    // ---- Remote control ----
    short Remote_Mode = 0;               // 1 while a client is connected
    QString Remote_Err;                  // text of the last failed remote command (never cleared)

    // ---- Measurement screens ----
    short Analyzer_On = 0;               // 1 while the analyzer screen is the active screen
    QString Hw_Version;                  // unit hardware version, "V" + 8 digits
    QString Serial_No;                   // unit serial number, 8 digits
    QString Model_Code;                  // "Z7Q" for model type 7, else as it was (empty at start)
    QString Active_Band;                 // band in use: Eqp_Band, or one half of a dual-band name
    short Upper_Rx_Chosen = 0;           // -1 = upper of two receive bands chosen (Dual_Rx = 1)
    short Analyzer_Return = 0;           // 1 = back from the analyzer screen's return button
    short Alt_F4_Held = 0;               // -1 while Alt+F4 is held on a measurement screen
    short Top_Unit_dBm = 0;              // field screen's big read-out: 0 dBc, 1 dBm
    float Top_Max_dBc = 0;               // highest and lowest PIM level of the run, dBc and dBm
    float Top_Min_dBc = 0;
    float Top_Max_dBm = 0;
    float Top_Min_dBm = 0;

    // ---- History and reports ----
    QString Hist_File;                   // path of the File menu's history file; "" = none chosen
    short Log_Fail_Shown = 0;            // 1 after a failed data-log record was reported, until
                                         // a record is written again
    QString Pwd_Entry;                   // digits entered on the administrator keypad
    short Admin_Mode = 0;                // 1 once the administrator code was accepted (the run)

    // ---- Fault location ----
    // The unit's VSWR correction table as loaded from VSWR.dat: row r holds the texts of the
    // file's line r - First + 1 (column 0 frequency, column 1 correction in dB); with the step of
    // 0.1 MHz the row is the frequency in 0.1 MHz, and row First (start x 10 - 1) holds the
    // header's identity and start. No rows until the first load.
    struct VswrTableRows {
        int First = 0;
        std::vector<std::array<QString, 2>> Rows;
        bool has(int row) const { return row >= First && row - First < int(Rows.size()); }
        const QString& at(int row, int col) const { return Rows[std::size_t(row - First)][std::size_t(col)]; }
    };
    VswrTableRows Vswr_Table;
    float Dtp_Cal_Gain = 0;              // distance-to-PIM correction: gain
    float Dtp_Cal_Offset = 0;            // and offset, ns
    float Vswr_Cal_Gain = 0;             // the VSWR line monitor's fault-distance correction
    float Vswr_Cal_Offset = 0;
    short Cable_Index = 0;               // list position of the cable chosen in either screen
    short VSWR_Axis_Flag = 0;            // 1 while the VSWR graph's axis ends at 10, 0 at 3

    // ---- Measurement screens: the analyzer screen ----
    short Im_Sel = 0;                    // band-1 IM-order list index last chosen (freq/time mode)
    short Im_Sel2 = 0;                   // the same for band 2
    short Alc_Sweep_Forced = 0;          // 1 while sweep mode holds ALC off
};

extern Globals G;
