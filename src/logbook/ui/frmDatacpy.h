#pragma once
// The history copy page "COPY - History (log files)", first of the Data Mng pages: the records
// of a date range of the selected site (Specific) or of every site of the selected carrier (All)
// appended to one export file, normally on a USB stick, which can then be removed safely. A
// child of the main window, loaded once and then hidden and shown; the export path and the date
// texts stay between visits. Its option groups are its own.
#include "logbook/ui/DataMngPanels.h"
#include "logbook/ui/OptionGroup.h"
#include "platform/ui/Form.h"

class CWButton;
class VbFrame;
class VbLabel;
class VbTextBox;

class frmDatacpy : public Form {
    Q_OBJECT
public:
    frmDatacpy();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // ---- options: site 2 Specific, 3 All; history 1 Today, 2 All, 3 Date, 4 Period ----
    OptionGroup Pic_chk2{"Pic_chk2", 2, 3};
    OptionGroup Pic_chk3{"Pic_chk3", 1, 4};
    short Site_Option() const { return Pic_chk2.value(); }
    short Hist_Option() const { return Pic_chk3.value(); }
    // Group 2 site, 3 history (option 0: the next one); any other group only runs the enabling.
    void Option_Select(int group, short option);
    void Option_Fields_Enable(int group);

    // ---- controls ----
    VbTextBox* txt_dir = nullptr;       // the export path
    CWButton* CWBt_sel_era = nullptr;   // Eject
    CWButton* CWBt_ers = nullptr;       // remove the USB after the copy (a switch)
    datamng::SiteReadouts site;
    datamng::DateBoxes dates;
    CWButton* CWButton8 = nullptr;      // Select (site)
    CWButton* CWButton9 = nullptr;      // Select (history)
    CWButton* CWbtcopy = nullptr;       // Copy
    CWButton* CWButton1 = nullptr;      // Carrier (no action)
    CWButton* CWButton2 = nullptr;      // Site
    CWButton* CWButton5 = nullptr;      // Advanced
    CWButton* CWButton3 = nullptr;      // Default
    CWButton* CWButton4 = nullptr;      // Back

    // ---- handlers ----
    void CWbtcopy_ValueChanged(bool value);
    void CWBt_sel_era_ValueChanged(bool value);
    void CWButton2_ValueChanged(bool value);
    void CWButton5_ValueChanged(bool value);
    void CWButton3_ValueChanged(bool value);
    void CWButton4_ValueChanged(bool value);

private:
    void buildExportPanel();
    void buildOptionPanels();
    void buildBottomRow();
    bool m_busy = false;  // a copy or a removal is running
};
