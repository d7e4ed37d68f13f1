#pragma once
// The history viewer "Site History": the selected site's data-log records, ten to a page with
// the newest on top, paging, row picking and the picked record's PDF report (template
// "Report Form1.pdf"). It reads the history store and never changes it. Every showing opens it
// on page 1 with the newest record picked; closing only hides it.
#include "logbook/HistoryPages.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

#include <QStringList>

class frmhistory : public Form {
    Q_OBJECT
public:
    frmhistory();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // The form's state: the page model (counts, page, names, grid) and the picked grid row.
    logbook::HistoryPage page;
    short Selected_Row = 0;
    QString Report_Path;  // start folder of the report's save dialog; empty until a save

    // Display row d (0 at the top) shows grid row 9 - d.
    ControlArray<VbTextBox> CWNum_date{"CWNum_date"};
    ControlArray<VbTextBox> CWNum_time{"CWNum_time"};
    ControlArray<CWNumEdit> CWNum_pim{"CWNum_pim"};
    ControlArray<CWNumEdit> CWNum_f1{"CWNum_f1"};
    ControlArray<CWNumEdit> CWNum_p1{"CWNum_p1"};
    ControlArray<CWNumEdit> CWNum_f2{"CWNum_f2"};
    ControlArray<CWNumEdit> CWNum_p2{"CWNum_p2"};
    ControlArray<CWNumEdit> CWNum_rssi{"CWNum_rssi"};
    VbLabel* LSite = nullptr;
    VbLabel* LFeed = nullptr;
    VbLabel* LSector = nullptr;
    VbLabel* Text1 = nullptr;                              // "Page n/m"
    ControlArray<CWButton> CWBtn_pageup{"CWBtn_pageup"};   // 0 newer page, 1 newest page
    ControlArray<CWButton> CWBtn_pagedown{"CWBtn_pagedown"}; // 0 older page, 1 oldest page
    CWButton* CWBt_output = nullptr;                       // the picked record's PDF report
    CWButton* CWbtnclose = nullptr;

    // History_Open: counts the site's records; false when its file.info cannot be read.
    bool History_Open();
    // The page of Page_No: range, names, grid, rows.
    void History_Page_Build();
    void History_Rows_Show();
    // 1 newer page, 2 newest, 3 older, 4 oldest; the page is built again.
    void History_Page_Go(int action);
    // Picks display row d: every cell white, that row's cells highlighted.
    void Row_Pick(int d);
    // The picked record's report; nothing while the picked row holds no record.
    void History_Pdf_Report();

    // The colour of a picked row's cells (49407) and of the others.
    static QColor pickedColour() { return QColor(255, 192, 0); }
    static QColor plainColour() { return QColor(255, 255, 255); }

private:
    void buildControls();
    void buildSiteLine();
    void buildRow(int d);
    void buildPageBar();
    void buildCommandButtons();
    void highlight(int d, bool on);
    QString m_siteDir;         // the site's history folder ("" when it has none)
    QStringList m_infoLines;   // its file.info, as read at the activation
};
