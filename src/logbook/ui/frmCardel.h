#pragma once
// The carrier and site deletion page "DELETE - Carrier / Site", third of the Data Mng pages:
// one site, every site of a carrier, a carrier with its sites, or the whole database with the
// whole history store, behind the administrator code (entered once a run on the keypad frmPwd
// and compared with the first line of Pwd.ini). A child of the main window, loaded once and then
// hidden and shown; its option groups are its own, and its Delete acts on the options and the
// carrier and site it shows (its read-outs follow the selection after every deletion).
#include "logbook/ui/DataMngPanels.h"
#include "logbook/ui/OptionGroup.h"
#include "platform/ui/Form.h"

class CWButton;
class PTimer;
class VbLabel;

class frmCardel : public Form {
    Q_OBJECT
public:
    frmCardel();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // ---- options: carrier and site 1 None, 2 Specific, 3 All; erase 1 Sites only, 2 Sites and
    // Carriers ----
    OptionGroup Pic_chk1{"Pic_chk1", 1, 3};
    OptionGroup Pic_chk2{"Pic_chk2", 1, 3};
    OptionGroup Pic_chk3{"Pic_chk3", 1, 2};
    short Car_Option() const { return Pic_chk1.value(); }
    short Site_Option() const { return Pic_chk2.value(); }
    short Hist_Option() const { return Pic_chk3.value(); }
    // Group 1 carrier, 2 site, 3 erase (option 0: the next one).
    void Option_Select(int group, short option);
    void Option_Fields_Enable(int group);

    // ---- the deletions; false when CARSEL.INI could not be written (the operator is told) ----
    void Delete_All();
    bool Delete_Carrier_Sites();
    bool Delete_Site();

    // ---- controls ----
    datamng::CarrierReadouts car;
    datamng::SiteReadouts site;
    VbLabel* Label11 = nullptr;      // the blinking warning lines
    VbLabel* Label12 = nullptr;
    PTimer* Timer1 = nullptr;        // the blink
    CWButton* CWButton6 = nullptr;   // Select (carrier)
    CWButton* CWButton8 = nullptr;   // Select (site)
    CWButton* CWBt_date = nullptr;   // Select (erase)
    CWButton* CWbtdel = nullptr;     // Delete
    CWButton* CWButton1 = nullptr;   // Carrier
    CWButton* CWButton2 = nullptr;   // Site
    CWButton* CWButton3 = nullptr;   // Default
    CWButton* CWButton4 = nullptr;   // Back

    // ---- handlers ----
    void CWbtdel_ValueChanged(bool value);
    void CWButton1_ValueChanged(bool value);
    void CWButton2_ValueChanged(bool value);
    void CWButton3_ValueChanged(bool value);
    void CWButton4_ValueChanged(bool value);
    void Timer1_Timer();

private:
    void buildPanels();
    void buildWarning();
    void buildBottomRow();
    // The read-outs and the Site button from the selection.
    void showSelection();
    // The administrator code asked for (once a run); true when it was accepted.
    bool adminAccepted();
};
