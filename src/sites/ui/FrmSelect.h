#pragma once
// The carrier/site list: the operator picks the carrier (Select_Kind Carriers) or the site of
// the selected carrier (Select_Kind Sites) that the measurements use, six rows a page, and opens the
// record editor (frmParameter's carrier and site panels) with New and Edit. Back returns to the
// screen Select_Return names. Every activation reloads and sorts CARSEL.INI.
//
// How a screen opens it: set Select_Kind (Carriers or Sites) and Select_Return (the main field
// screen or the Data Mng page to come back to) and call Open(sitePanel, newAndEdit): the site panel for the site list, New and Edit only for the main field screen.
// The activation runs after the opener's handler has returned, so the opener may set
// Select_Kind and Select_Return also after Open.
//
// One class over three files: FrmSelect.cpp (build, load, activation, Open), FrmSelect_rows.cpp
// (page fill, paging, row focus), FrmSelect_buttons.cpp (New and Edit with the editor's fills,
// Back, DUPLICATE_c).
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <array>

class frmParameter;

class FrmSelect : public Form {
    Q_OBJECT
public:
    FrmSelect();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // Shows the list for an opener: Select_Kind Sites with the site panel Picture1 shown at 60,
    // 30 (site list) or Carriers with it hidden (carrier list), New and Edit shown or hidden. The kind is
    // set before the list appears.
    void Open(bool sitePanel, bool newAndEdit);

    // frmParameter.dupli := -1 when frmParameter.txtname holds a stored carrier's name exactly.
    void DUPLICATE_c();

    // ---- carrier table: header Label2 (5 = "IM") and six rows ----
    ControlArray<VbLabel> Label2{"Label2"};
    ControlArray<VbTextBox> txt_name{"txt_name"};
    ControlArray<VbTextBox> txt_F1{"txt_F1"};
    ControlArray<VbTextBox> txt_P1{"txt_P1"};
    ControlArray<VbTextBox> txt_F2{"txt_F2"};
    ControlArray<VbTextBox> txt_P2{"txt_P2"};
    ControlArray<VbTextBox> txt_IM{"txt_IM"};
    ControlArray<VbTextBox> txt_ALC{"txt_ALC"};
    std::array<QString, 6> c_key;  // carrier code of each row

    // ---- site panel over the carrier table: header Label1 and six rows ----
    VbControl<QWidget>* Picture1 = nullptr;
    ControlArray<VbLabel> Label1{"Label1"};
    ControlArray<VbTextBox> txt_site{"txt_site"};
    ControlArray<VbTextBox> txt_feed{"txt_feed"};
    ControlArray<VbTextBox> txt_sector{"txt_sector"};
    std::array<QString, 6> s_key;  // site code of each row

    // ---- bottom bar ----
    ControlArray<CWButton> CWBtn_pageup{"CWBtn_pageup"};      // 0 previous page, 1 first page
    ControlArray<CWButton> CWBtn_pagedown{"CWBtn_pagedown"};  // 0 next page, 1 last page
    ControlArray<VbTextBox> txt_page{"txt_page"};             // (6): "Page n / m"
    ControlArray<CWButton> CWBtn_char{"CWBtn_char"};          // 31 New, 0 Edit
    CWButton* CWbtnclose = nullptr;                           // Back

    // ---- form variables ----
    // What the record editor's Back stores (the numbers the form has always held).
    enum class WriteMode : short { None = 0, EditCarrier = 1, NewCarrier = 2, EditSite = 3, NewSite = 4 };
    WriteMode writemode = WriteMode::None;
    short Car_Page = 1;
    short Car_Page_Count = 1;
    short Site_Page = 1;
    short Site_Page_Count = 1;

    // ---- handlers ----
    void CWBtn_pageup_ValueChanged(int index, bool value);
    void CWBtn_pagedown_ValueChanged(int index, bool value);
    void CWBtn_char_ValueChanged(int index, bool value);
    void CWbtnclose_ValueChanged(bool value);
    void carrierRow_GotFocus(int row);
    void carrierRow_LostFocus(int row);
    void siteRow_GotFocus(int row);
    void siteRow_LostFocus(int row);

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void buildCarrierTable();
    void buildSitePanel();
    void buildBottomBar();
    void wireHandlers();

    // Page fill, paging and the row focus: colours, Edit and the selection of the row's record.
    void fillCarrierPage();
    void fillSitePage();
    void showPage(int page, int pages);
    void paging(int code);
    void focusCarrierRow(int row);
    void focusSiteRow(int row);
    void selectCarrierRow(int row);
    void selectSiteRow(int row);
    void paintCarrierRow(int row, bool highlight);
    void paintSiteRow(int row, bool highlight);

    // False from the list's hiding until its next activation has run: a row that gets the focus
    // as the list appears (the focus given back to the row that last held it) selects nothing;
    // the activation selects the row of the selection.
    bool m_activated = false;

    // The editor's panels and fills.
    void showCarrierPanel(frmParameter* par);
    void showSitePanel(frmParameter* par);
    void fillEditCarrier(frmParameter* par);
    void fillNewCarrier(frmParameter* par);
    void fillEditSite(frmParameter* par);
    void fillNewSite(frmParameter* par);
};
