#pragma once
// The system settings screen: the unit's identity and the program's state on the left, the
// measurement settings on the right (REC interval, RF ON time, filter bandwidth, power-ramp time,
// bar-graph limit, ALC, aging function, alarm volume), Basic/Advanced, Defaults and Back below.
// The main field screen loads it hidden at start and opens it with its SETTING button; Back copies
// the chosen values into the shared settings.
//
// Read directly by other parts: the engine reads CWNum_gp and Slidesnd, the data log the texts
// txt_bw, txt_rf, txt_inter, CWNum_gp, CWbtalc2 and lblos as they stand.
//
// One class over several files: frmsysinfo.cpp (build, load, activation, information panel),
// frmsysinfo_settings.cpp (steppers, hold repeat, caution, ALC, aging, modes, Defaults, Back),
// frmsysinfo_transfer.cpp (folder picker, CARSEL.INI import and export).
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QStringList>
#include <functional>

class HoldRepeat;
class QSlider;

class frmsysinfo : public Form {
    Q_OBJECT
public:
    frmsysinfo();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // 1 Basic (advanced panels greyed and disabled), any other value Advanced.
    void Mode_Show(short& mode);
    // Mode 0: the folder the operator picks in the folder dialog, opened at the INI file's
    // "Last Path"; any other mode: that start folder itself. Empty when there is none.
    QString Pick_Folder(short mode);

    // ---- Handlers ----
    void CWBt_intvup_ValueChanged(bool value);
    void CWBt_intvdown_ValueChanged(bool value);
    void CWBt_rfup_ValueChanged(bool value);
    void CWBt_rfdown_ValueChanged(bool value);
    void CWBt_bwup_ValueChanged(bool value);
    void CWBt_bwdown_ValueChanged(bool value);
    void CWBt_timeup_ValueChanged(bool value);
    void CWBt_timedown_ValueChanged(bool value);
    void CWBt_gpup_ValueChanged(bool value);
    void CWBt_gpdown_ValueChanged(bool value);
    // Release of each of the four press-and-hold buttons.
    void holdButton_Release();
    void txt_bw_Change();
    void CWbtalc2_ValueChanged(bool value);
    void CWbtalc_ValueChanged(bool value);
    void CWBtAging2_ValueChanged(bool value);
    void CWBtAging_ValueChanged(bool value);
    void CWButton7_ValueChanged(bool value);  // Basic / Advanced
    void CWButton1_ValueChanged(bool value);  // Defaults
    void CWButton2_ValueChanged(bool value);  // Back
    void CWButton3_ValueChanged(bool value);  // import CARSEL.INI (hidden)
    void CWButton4_ValueChanged(bool value);  // export CARSEL.INI (hidden)

    // The drive query of the activation (Get_Disk_Space); tests put the drive's state in.
    std::function<void()> diskQuery;

    // ---- Settings ----
    VbFrame* Picture3 = nullptr;  // REC Interval
    VbFrame* Picture2 = nullptr;  // RF ON Time[min]
    // 0 filter bandwidth, 1 SPU time, 2 bar limit, 3 ALC (hidden), 4 aging, 5 alarm volume
    // (hidden); Label12 are their captions.
    ControlArray<VbFrame> Picture4{"Picture4"};
    ControlArray<VbLabel> Label12{"Label12"};
    VbLabel* lblIntvTitle = nullptr;  // caption of Picture3
    VbLabel* lblRfTitle = nullptr;    // caption of Picture2
    // In every stepper the up button is the left one.
    CWButton* CWBt_intvup = nullptr;
    VbTextBox* txt_inter = nullptr;   // REC interval shown
    CWButton* CWBt_intvdown = nullptr;
    CWButton* CWBt_rfup = nullptr;
    VbTextBox* txt_rf = nullptr;      // RF ON time shown
    CWButton* CWBt_rfdown = nullptr;
    CWButton* CWBt_bwup = nullptr;
    VbTextBox* txt_bw = nullptr;      // filter bandwidth shown
    CWButton* CWBt_bwdown = nullptr;
    CWButton* CWBt_timeup = nullptr;  // +1 s
    CWNumEdit* CWNum_time = nullptr;  // power-ramp time, s (0 to 60)
    CWButton* CWBt_timedown = nullptr;
    CWButton* CWBt_gpup = nullptr;    // -1 dB: the bar's "up" lowers the limit
    CWNumEdit* CWNum_gp = nullptr;    // bar-graph green/red limit, dBc (-200 to -60)
    CWButton* CWBt_gpdown = nullptr;  // +1 dB
    CWButton* CWbtalc2 = nullptr;     // ALC switch
    CWButton* CWbtalc = nullptr;      // its label button: toggles the switch
    CWButton* CWBtAging2 = nullptr;   // aging function switch
    CWButton* CWBtAging = nullptr;    // its label button: toggles the switch, with a note
    QSlider* Slidesnd = nullptr;      // alarm volume, 0 (silent) to 10
    CWButton* CWButton7 = nullptr;    // Basic / Advanced
    CWButton* CWButton1 = nullptr;    // Defaults
    CWButton* CWButton2 = nullptr;    // Back
    CWButton* CWButton3 = nullptr;    // import (hidden, outside the visible area)
    CWButton* CWButton4 = nullptr;    // export (hidden, outside the visible area)

    // ---- Information panel ----
    ControlArray<VbFrame> Picture1{"Picture1"};  // 0: "PIM-Z7Q System Information"
    ControlArray<VbLabel> Label1{"Label1"};      // row captions; 8 "OS:" hidden
    VbLabel* lblmodel = nullptr;
    VbLabel* lbltxf = nullptr;   // transmit range
    VbLabel* lbltxf2 = nullptr;  // second transmit range (with Shape2)
    VbLabel* lblrxf = nullptr;   // receive range
    VbLabel* lblrxf2 = nullptr;  // second receive range (with Shape1(9))
    VbLabel* lblsv = nullptr;    // software version
    VbLabel* lblhv = nullptr;    // hardware version
    VbLabel* lblspace = nullptr; // free space of the drive
    VbLabel* lblcal = nullptr;   // calibration date
    VbLabel* lblsn = nullptr;    // serial number
    VbLabel* lblos = nullptr;    // "Windows XP SP3" (the data log records it)
    ControlArray<VbLabel> Shape1{"Shape1"};  // white frames behind the values (0 to 9)
    VbLabel* Shape2 = nullptr;               // behind lbltxf2

    // ---- Screen state ----
    QStringList Intv_List, Rf_List, Bw_List;
    short Intv_Index = 0;  // REC interval, 0 to 17
    short Rf_Index = 0;    // RF ON time, 0 to 9
    short Bw_Index = 0;    // filter bandwidth, 0 to 9

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void buildSettings();
    void buildInfoPanel();
    void buildButtons();
    void wireHandlers();
    void buildLists();
    // A settings panel in a colour (its frame line and background), also while disabled.
    static void paintPanel(VbFrame* panel, const QColor& colour);
    void showInfoPanel();
    void showSettings(bool caution);
    // One press of a press-and-hold button: its step now, the hold repeat after.
    void holdPress(CWNumEdit* field, double step, double holdStep);
    // The aging buttons of both measurement screens shown or hidden, the neighbours moved.
    void agingLayout(bool on);

    HoldRepeat* m_hold = nullptr;
};
