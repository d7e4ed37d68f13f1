#pragma once
// The equipment manager: the settings page (Frame1: filter bandwidth, alarm sound, time axis,
// unit, aging time, Band 1 / Band 2 of a dual-band unit, SET) and the self-test page (Frame2:
// the unit's status report). Its hidden equipment list, whose position is the unit's band code,
// is the band catalogue the band-plan routines read. The start-up loads it hidden; CLOSE only
// hides it; a restart unloads it.
//
// Split by concern: frmEQPmanager.cpp (controls and captions), frmEQPmanager_settings.cpp
// (load, lists, SET, CLOSE, unload), frmEQPmanager_selftest.cpp (activation with the port probe,
// row visibility, SELFTEST).
#include "core/band/EquipmentList.h"
// moc does not read the coroutine headers.
#ifndef Q_MOC_RUN
#include "platform/Task.h"
#endif
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"

#include <memory>

class SerialPortBase;
class VbComboBox;
class VbFrame;
class VbTextBox;

class frmEQPmanager : public Form, public EquipmentList {
    Q_OBJECT
public:
    frmEQPmanager();
    ~frmEQPmanager() override;
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

    // EquipmentList: the selection of CmbEqp and the Band 1 / Band 2 choice. Selecting a position
    // runs CmbEqp_Click, also when that position was selected already.
    int ListIndex() const override;
    void setListIndex(int position) override;
    bool Band1Chosen() const override;

    // A selection made by code that runs the list's handler even when the index stays: the entry
    // of cmbTime (0 to 6).
    void Select_Time_Axis(int index);

    // ---- Settings page ----
    VbFrame* Frame1 = nullptr;
    ControlArray<VbLabel> Label1{"Label1"};          // row captions of both pages
    VbComboBox* Cmbfilterbw = nullptr;               // index = Band_Width
    VbComboBox* cmbsound = nullptr;                  // index = Sound_Set
    VbComboBox* cmbTime = nullptr;                   // Time_Axis, applied when chosen
    VbComboBox* cmbUnit = nullptr;                   // 0 dBc, 1 dBm, applied by SET
    VbComboBox* cmbAging = nullptr;                  // index = Aging_Time, applied when chosen
    ControlArray<VbOptionButton> optband{"optband"}; // 0 "Band 1 :", 1 "Band 2 :"
    ControlArray<VbLabel> lblimbw{"lblimbw"};        // 2, 3: frequency ranges of band 1 and 2
    VbLabel* pan232Status = nullptr;                 // status line of SET
    ControlArray<CWButton> CWbtnset{"CWbtnset"};     // 0 "SET"
    VbComboBox* CmbEqp = nullptr;                    // hidden: the 69 equipment names
    VbComboBox* CmbSerialport = nullptr;             // hidden: ports that opened in the probe
    ControlArray<CWButton> CWButton2{"CWButton2"};   // row bullets of both pages

    // ---- Self-test page ----
    VbFrame* Frame2 = nullptr;
    ControlArray<VbLabel> lblrequest{"lblrequest"};  // status report results 0 to 24 (no 11)
    ControlArray<VbLabel> lblunit{"lblunit"};        // "[dBm]" and "[deg.]" beside rows 1 and 3

    // ---- Outside both pages ----
    CWButton* CWbtnselftest = nullptr;               // "SELFTEST"
    CWButton* CWbtnclose = nullptr;                  // "CLOSE"
    VbTextBox* txtoffset = nullptr;                  // hidden, disabled, empty
    // The probe port CWSerial5: made from the link's port factory for each activation's probe.
    std::unique_ptr<SerialPortBase> CWSerial5;

    // Form variables.
    short Port_Open_Failed = 0;  // 1 = the probe port reported an error during the open
    short Rssi_Was_Running = 0;  // 1 = the activation stopped a running RSSI timer

    void Captions_Set();
    void CmbEqp_Click();
    void Dual_Name_Parse(const QString& name);
    void Band_Range_Text(short code, short index);
    void lblimbw_Click(int index);
    void cmbTime_Click();
    void cmbAging_Change();
    void CWbtnset_ValueChanged(int index, bool value);
    void CWbtnclose_ValueChanged(bool value);
    void CWbtnselftest_ValueChanged(bool value);
    void CWSerial5_Error(const QString& text);

private:
    void buildSettingsPage();
    void buildSelfTestPage();
    void buildButtons();
    void showDualChoice(bool dual);
    // SET steps 2 to 7; false when the instrument port did not open again.
    bool applySettings();
    void probePorts();
    void setRowVisibility();
    // The report read during an aging run, between the run's own exchanges: dropped with the form.
    std::unique_ptr<coro::Started> m_agingSelfTest;
};
