/*
 * Shows the selected site's records as pages of ten rows and makes a PDF report of the picked one.
 * Each activation reads the site's file.info through History_Open into m_infoLines and a fresh
 * page model; History_Page_Build then fills the model's grid from these and History_Rows_Show
 * copies it to the cells. The page buttons change the model's page and run the same build again.
 * Grid and display run in opposite directions, display row d showing grid row 9 - d, and
 * Selected_Row holds the grid index, which the report uses directly.
 */
#include "logbook/ui/frmhistory.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/ui/frmMDI.h"
#include "core/util/MessageBox.h"
#include "logbook/PdfReport.h"
#include "logbook/Readings.h"
#include "logbook/ReportFields.h"
#include "logbook/ui/LogbookStyle.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"
#include "platform/ui/FileDialogs.h"
#include "sites/HistoryDir.h"

using namespace logbookstyle;

namespace {

// Columns of a row: left edge and width in pixels.
struct Column {
    const char* heading;
    int left;
    int width;
};
// Each column starts 6 pixels after the one before it ends: 36 + 140 + 6 = 182. The last ends at
// 878 + 110 = 988, level with the right edge of the Close button, so a changed width moves every
// column after it.
constexpr Column kColumns[8] = {
    {"YYYY MM DD", 36, 140}, {"HH:MM:SS", 182, 110}, {"PIM", 298, 110}, {"Freq1", 414, 120},
    {"Pwr1", 540, 100},      {"Freq2", 646, 120},    {"Pwr2", 772, 100}, {"RSSI", 878, 110},
};
// The tenth row starts at 82 + 9 * 36 = 406 and ends at 438, which leaves 14 pixels above the page
// bar at 452. A larger pitch or height has to move kBarTop as well.
constexpr int kRowTop = 82, kRowPitch = 36, kRowHeight = 32;
constexpr int kBarTop = 452;  // the page bar and the buttons beside it

} // namespace

frmhistory::frmhistory()
{
    setCaption("Site History");
    buildControls();
}

// The layout: the site line, the ten rows under their headings, the page bar and the report and
// close buttons.
void frmhistory::buildControls()
{
    paintBackground(this);
    title(this, "Site History", 16, 8, 300);
    buildSiteLine();
    for (const Column& c : kColumns)
        heading(this, c.heading, c.left, 52, c.width);
    for (int d = 0; d < 10; ++d)
        buildRow(d);
    buildPageBar();
    buildCommandButtons();
}

// The selected site's name, feeder and sector.
void frmhistory::buildSiteLine()
{
    auto infoPair = [this](const QString& caption, int left, int captionW, int valueW) {
        caption_(this, caption, left, 12, captionW);
        return value(this, left + captionW, 12, valueW);
    };
    LSite = infoPair("Site :", 300, 60, 180);
    LSite->setObjectName("LSite");
    LFeed = infoPair("Feeder :", 548, 92, 150);
    LFeed->setObjectName("LFeed");
    LSector = infoPair("Sector :", 798, 90, 120);
    LSector->setObjectName("LSector");
}

// Display row d: a cell per column, each picking its row when touched.
void frmhistory::buildRow(int d)
{
    const int top = kRowTop + d * kRowPitch;
    auto text = [&](ControlArray<VbTextBox>& array, const Column& c) {
        auto* t = new VbTextBox(this);
        array.add(d, t);
        cell(t, c.left, top, c.width, kRowHeight);
        t->setLocked(true);
        t->onClick = [this, d] { Row_Pick(d); };
    };
    auto number = [&](ControlArray<CWNumEdit>& array, const Column& c) {
        auto* n = new CWNumEdit(this);
        array.add(d, n);
        cell(n, c.left, top, c.width, kRowHeight);
        n->setReadOnly(true);
        n->setRangeChecking(false);
        n->setFormatString("0.0");
        n->onClick = [this, d] { Row_Pick(d); };
    };
    // The indexes follow the headings in kColumns, not the field order of a record;
    // History_Rows_Show maps the fields to these cells separately, so a reordered column needs a
    // change here and in the table only.
    text(CWNum_date, kColumns[0]);
    text(CWNum_time, kColumns[1]);
    number(CWNum_pim, kColumns[2]);
    number(CWNum_f1, kColumns[3]);
    number(CWNum_p1, kColumns[4]);
    number(CWNum_f2, kColumns[5]);
    number(CWNum_p2, kColumns[6]);
    number(CWNum_rssi, kColumns[7]);
    // The date cell picks its row when it gets the focus too, leaving the other rows'
    // colours as they are.
    CWNum_date(d).onGotFocus = [this, d] {
        // Display row 2, for example, is grid row 7. This sets the row as picked without clearing
        // the others; Row_Pick does the clearing.
        Selected_Row = short(9 - d);
        highlight(d, true);
    };
}

// The page buttons (newest, newer, older, oldest) around the page number.
void frmhistory::buildPageBar()
{
    auto pageButton = [this](ControlArray<CWButton>& array, int index, const QString& caption,
                             int left) {
        auto* b = button(this, caption, left, kBarTop, 112, 52);
        array.add(index, b);
    };
    // From left to right the indexes are 1, 0, 0, 1: in both arrays 0 moves by one page and 1
    // jumps to the end. The handlers below turn them into actions 2, 1, 3 and 4 of
    // History_Page_Go.
    pageButton(CWBtn_pageup, 1, "<< Newest", 36);
    pageButton(CWBtn_pageup, 0, "< Newer", 154);
    pageButton(CWBtn_pagedown, 0, "Older >", 428);
    pageButton(CWBtn_pagedown, 1, "Oldest >>", 546);
    Text1 = value(this, 272, kBarTop + 8, 150, 36);
    Text1->setObjectName("Text1");
    Text1->setAlignment(Qt::AlignCenter);
    CWBtn_pageup.on(&CWButton::onValueChanged, [this](int index, bool on) {
        // Only the change to pressed acts, and a model without pages is left alone.
        if (on && page.Page_Count != 0)
            History_Page_Go(index == 0 ? 1 : 2);
    });
    CWBtn_pagedown.on(&CWButton::onValueChanged, [this](int index, bool on) {
        if (on && page.Page_Count != 0)
            History_Page_Go(index == 0 ? 3 : 4);
    });
}

// PDF Report and Close.
void frmhistory::buildCommandButtons()
{
    CWBt_output = button(this, "PDF Report", 700, kBarTop, 150, 52);
    CWBt_output->setObjectName("CWBt_output");
    CWBt_output->onValueChanged = [this](bool on) {
        if (on)
            History_Pdf_Report();
    };
    CWbtnclose = button(this, "Close", 862, kBarTop, 126, 52);
    CWbtnclose->setObjectName("CWbtnclose");
    CWbtnclose->onValueChanged = [this](bool on) {
        if (!on)
            return;
        hooks().showFieldScreen();
        // Hiding keeps the form object, so Report_Path is still there at the next showing; the
        // page model is replaced in Form_Activate.
        Hide();
    };
}

void frmhistory::Form_Load() { Selected_Row = 0; }

void frmhistory::Form_Activate()
{
    if (forms::loaded<frmMDI>()) {
        forms::get<frmMDI>()->setWindowTitle("DOV Irederev - History");
        forms::get<frmMDI>()->window_set();
    }
    const QStringList site = logbook::selectedSite();
    LSite->setCaption(logbook::fieldOf(site, 1));
    LFeed->setCaption(logbook::fieldOf(site, 2));
    LSector->setCaption(logbook::fieldOf(site, 3));

    // A fresh page model: nothing of an earlier showing or another site stays in the grid.
    page = logbook::HistoryPage{};
    // The result is not needed here: History_Open sets the page model on failure too, and
    // Record_Count decides what is shown.
    History_Open();
    Text1->setCaption("Page 1/" + vb::CStr(page.Page_Count));
    if (page.Record_Count > 0) {
        History_Page_Build();
        // Getting the focus colours only the first row. Row_Pick must follow to reset the other
        // nine, which may still carry the colour of an earlier showing.
        CWNum_date(0).SetFocus();
        Row_Pick(0);
    } else {
        History_Rows_Show();
    }
}

bool frmhistory::History_Open()
{
    // Cleared first, so that a failure cannot leave the lines or folder of the site shown before.
    m_infoLines.clear();
    m_siteDir.clear();
    const QStringList carrier = logbook::selectedCarrier();
    const QStringList site = logbook::selectedSite();
    std::optional<QStringList> lines;
    if (!carrier.isEmpty() && !site.isEmpty())
        if (const auto dir =
                History_Dir_Lookup(logbook::fieldOf(carrier, 8), logbook::fieldOf(site, 5))) {
            m_siteDir = *dir;
            lines = textfile::readLines(paths::join(*dir, "file.info"));
        }
    // One message covers three cases: no carrier or site selected, no folder found by the lookup,
    // and a file.info that could not be read.
    if (!lines) {
        Message_Box("History path not found.", msgstyle::Warning, "Path not found!");
        page = logbook::openHistory({});
        return false;
    }
    m_infoLines = *lines;
    page = logbook::openHistory(m_infoLines);
    return true;
}

void frmhistory::History_Page_Build()
{
    // Needs the lines and folder that History_Open stored for the same site. Paging does not read
    // file.info again, so its later changes show up only after the next activation.
    logbook::buildPage(page, m_infoLines, m_siteDir);
    History_Rows_Show();
}

void frmhistory::History_Rows_Show()
{
    for (int d = 0; d < 10; ++d) {
        // Grid row 9 goes to the top display row and grid row 0 to the bottom one.
        const logbook::RecordRow& r = page.Page_Grid[9 - d];
        const bool shown = logbook::holdsRecord(r);
        CWNum_date(d).setText(shown ? r[0] : QString());
        CWNum_time(d).setText(shown ? r[1] : QString());
        auto set = [shown](CWNumEdit& n, const QString& text) {
            n.setValue(shown ? logbook::recordValue(text) : 0.0);
        };
        set(CWNum_pim(d), r[2]);
        set(CWNum_f1(d), r[5]);
        set(CWNum_p1(d), r[8]);
        set(CWNum_f2(d), r[6]);
        set(CWNum_p2(d), r[9]);
        set(CWNum_rssi(d), r[4]);
        // A row without a record is hidden as well as emptied; otherwise its number cells would
        // show 0.0 like a measured value.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 &CWNum_date(d), &CWNum_time(d), &CWNum_pim(d), &CWNum_f1(d), &CWNum_p1(d),
                 &CWNum_f2(d), &CWNum_p2(d), &CWNum_rssi(d)})
            w->setVisible(shown);
    }
}

void frmhistory::History_Page_Go(int action)
{
    // The pick stays at its position, not with its record: with the third row picked, Selected_Row
    // remains 7 and a report after paging takes the new page's record in that row.
    logbook::pageGo(page, action);
    History_Page_Build();
    Text1->setCaption("Page " + vb::CStr(page.Page_No) + "/" + vb::CStr(page.Page_Count));
}

// Changes colours only; the callers set Selected_Row.
void frmhistory::highlight(int d, bool on)
{
    const QColor c = on ? pickedColour() : plainColour();
    CWNum_date(d).setBackColor(c);
    CWNum_time(d).setBackColor(c);
    CWNum_pim(d).setBackColor(c);
    CWNum_f1(d).setBackColor(c);
    CWNum_p1(d).setBackColor(c);
    CWNum_f2(d).setBackColor(c);
    CWNum_p2(d).setBackColor(c);
    CWNum_rssi(d).setBackColor(c);
}

void frmhistory::Row_Pick(int d)
{
    Selected_Row = short(9 - d);
    for (int row = 0; row < 10; ++row)
        highlight(row, row == d);
}

void frmhistory::History_Pdf_Report()
{
    // Selected_Row is a public field used as an index into the ten grid rows, hence the range
    // check before the access.
    if (Selected_Row < 0 || Selected_Row > 9)
        return;
    const logbook::RecordRow& record = page.Page_Grid[Selected_Row];
    // The picked position can be empty, for instance after paging to a page with fewer records;
    // then no dialog opens.
    if (!logbook::holdsRecord(record))
        return;
    logbook::ReportJob job;
    job.templateName = "Report Form1.pdf";
    job.fields = logbook::recordReportFields(record);
    job.namePart = G.Site_Title;
    // A pointer to the form's own member, which outlives the job, so the folder can carry over
    // from one report to the next.
    job.keptFolder = &Report_Path;
    job.askFile = [this](const QString& startDir, const QString& name) {
        return dialogs::getSaveFileName(this, "Save As", startDir, logbook::kPdfFilter, name);
    };
    logbook::runReport(job);
}
