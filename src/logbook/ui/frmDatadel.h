#pragma once
// The history delete page "DELETE - History (log files)", second of the Data Mng pages: the
// record files of a date range of the selected site, of every site of the selected carrier or of
// every site of every carrier deleted, each site's file.info rewritten without them. A child of
// the main window, loaded once and then hidden and shown; its option groups are its own, and its
// Delete acts only on the options it shows.
#include "logbook/ui/DataMngPanels.h"
#include "logbook/ui/OptionGroup.h"
#include "platform/ui/Form.h"

class CWButton;

class frmDatadel : public Form {
    Q_OBJECT
public:
    frmDatadel();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // ---- options: carrier and site 1 None, 2 Specific, 3 All; history 1 Today .. 4 Period ----
    OptionGroup Pic_chk1{"Pic_chk1", 1, 3};
    OptionGroup Pic_chk2{"Pic_chk2", 1, 3};
    OptionGroup Pic_chk3{"Pic_chk3", 1, 4};
    short Car_Option() const { return Pic_chk1.value(); }
    short Site_Option() const { return Pic_chk2.value(); }
    short Hist_Option() const { return Pic_chk3.value(); }
    // Group 1 carrier, 2 site, 3 history (option 0: the next one).
    void Option_Select(int group, short option);
    void Option_Fields_Enable(int group);

    // ---- controls ----
    datamng::CarrierReadouts car;
    datamng::SiteReadouts site;
    datamng::DateBoxes dates;
    CWButton* CWButton6 = nullptr;   // Select (carrier)
    CWButton* CWButton8 = nullptr;   // Select (site)
    CWButton* CWButton9 = nullptr;   // Select (history), CWButton9(0)
    CWButton* CWbtdel = nullptr;     // Delete
    CWButton* CWButton1 = nullptr;   // Carrier
    CWButton* CWButton2 = nullptr;   // Site
    CWButton* CWButton5 = nullptr;   // Advanced
    CWButton* CWButton3 = nullptr;   // Default
    CWButton* CWButton4 = nullptr;   // Back

    // ---- handlers ----
    void CWbtdel_ValueChanged(bool value);
    void CWButton1_ValueChanged(bool value);
    void CWButton2_ValueChanged(bool value);
    void CWButton5_ValueChanged(bool value);
    void CWButton3_ValueChanged(bool value);
    void CWButton4_ValueChanged(bool value);

private:
    void buildPanels();
    void buildBottomRow();
    // The read-outs and the Site button from the selection.
    void showSelection();
};
