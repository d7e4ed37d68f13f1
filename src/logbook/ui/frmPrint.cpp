/*
 * Shows a preview of the current measurement and saves it as a PDF report. Form_Load fills the
 * labels and boxes from a PrintSummary and keeps a capture of the analyzer graph; Pdf_Report_Save
 * later reads texts back from those controls and adds the kept capture. The report therefore
 * follows what the form holds at the save, apart from a few values fetched at that moment.
 * buildControls has to run before either, as it makes the controls they use.
 */
#include "logbook/ui/frmPrint.h"

#include "core/state/Globals.h"
#include "core/ui/Capture.h"
#include "core/ui/frmMDI.h"
#include "core/util/Delay.h"
#include "logbook/PdfReport.h"
#include "logbook/Readings.h"
#include "logbook/ReportFields.h"
#include "logbook/ui/LogbookStyle.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/controls/ControlStyle.h"
#include "screens/ui/frmMain.h"

#include <QLabel>
#include <QPixmap>

using namespace logbookstyle;

namespace {

// kPicLeft also places the settings grid, but the grid's top of 324 is a separate number and must
// stay below the picture's end at 16 + 294 = 310.
constexpr int kPicLeft = 350, kPicTop = 16, kPicW = 634, kPicH = 294;

VbTextBox* box(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* t = new VbTextBox(parent);
    t->setObjectName(name);
    t->Move(left * 15, top * 15, width * 15, 30 * 15);
    t->setFont(controlstyle::controlFont(12));
    return t;
}

// The analyzer screen's graphs in print colours (1) or screen colours (0), when it is loaded.
void graphColours(short mode)
{
    if (forms::loaded<frmMain>())
        forms::get<frmMain>()->Graph_Color_Set(mode);
}

} // namespace

frmPrint::frmPrint()
{
    setObjectName("frmPrint");
    buildControls();
}

void frmPrint::buildControls()
{
    paintBackground(this);
    setFixedSize(1000, 440);

    // The summary boxes, left.
    auto row = [this](const QString& caption, const QString& name, int top) {
        VbLabel* c = caption_(this, caption, 16, top, 100);
        return std::pair{c, box(this, name, 116, top, 210)};
    };
    VbLabel* bandCaption;
    std::tie(bandCaption, txtEqp) = row("Band", "txtEqp", 16);
    lblBand = bandCaption;
    // Shares its place with the Band caption and is hidden at once so the two do not overlap;
    // Print_Captions_Set still gives it a text.
    lblSn = caption_(this, "S/N No.", 16, 16, 100);
    lblSn->hide();
    txtdate = row("Date", "txtdate", 52).second;
    std::tie(lblTime, txttime) = row("Time", "txttime", 88);
    txtcar = row("Carrier", "txtcar", 124).second;
    txtsite = row("Site", "txtsite", 160).second;
    txtfeed = row("Feeder", "txtfeed", 196).second;
    txtsec = row("Sector", "txtsec", 232).second;

    // The graph picture, right.
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(kPicLeft, kPicTop, kPicW, kPicH);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setStyleSheet("background: white");

    // The carrier settings under the picture: three columns of three.
    auto setting = [this](const QString& caption, const QString& unit, int col, int r) {
        // A column is 214 wide: 92 for the caption, 76 for the value, a gap of 4 and 42 for the
        // unit. Column 2, row 1 starts at 778, 360, with its value at 870 and its unit from 950 to
        // 992, inside the form's 1000.
        const int left = kPicLeft + col * 214, top = 324 + r * 36;
        caption_(this, caption, left, top, 92);
        VbLabel* v = value(this, left + 92, top, 76);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* u = new VbLabel(unit, this);
        u->setFont(controlstyle::controlFont(11));
        u->Move((left + 172) * 15, top * 15, 42 * 15, 30 * 15);
        return v;
    };
    // Form_Load and Pdf_Report_Save reach these labels by the same indexes, so a change here must
    // be made there too.
    lblfreq.add(1, setting("Freq1", "MHz", 0, 0));
    lblfreq.add(2, setting("Freq2", "MHz", 0, 1));
    lbloffset.add(1, setting("Offset", "dB", 0, 2));
    lblpower.add(1, setting("Power1", "dBm", 1, 0));
    lblpower.add(2, setting("Power2", "dBm", 1, 1));
    lblbw = setting("FilterBW", "", 1, 2);
    lblbw->setObjectName("lblbw");
    lblstep = setting("Step", "MHz", 2, 0);
    lblstep->setObjectName("lblstep");
    lblsweep = setting("Time", "msec", 2, 1);
    lblsweep->setObjectName("lblsweep");
    lblalc = setting("ALC", "", 2, 2);
    lblalc->setObjectName("lblalc");

    CWbtnsave = new CWButton(this);
    CWbtnsave->setObjectName("CWbtnsave");
    CWbtnsave->setMode(CWButton::Mode::Latching);
    CWbtnsave->setFont(controlstyle::controlFont(13, true));
    CWbtnsave->Move(16 * 15, 300 * 15, 150 * 15, 60 * 15);
    // Pdf_Report_Save switches the button off again when it ends, and that change must not start
    // another save.
    CWbtnsave->onValueChanged = [this](bool on) {
        if (on)
            Pdf_Report_Save();
    };
    CWbtnclose = button(this, "Close", 176, 300, 150, 60);
    CWbtnclose->setObjectName("CWbtnclose");
    CWbtnclose->setFont(controlstyle::controlFont(13, true));
    // Any change of the Close button unloads the form.
    CWbtnclose->onValueChanged = [this](bool) { Unload(); };
}

void frmPrint::Print_Captions_Set()
{
    setCaption("Print & File Save");
    lblBand->setCaption("Band");
    lblSn->setCaption("S/N No.");
    lblTime->setCaption("Time");
    // Both states get the same text, so the latching button keeps its caption when pressed.
    CWbtnsave->setOnText("PDF Save");
    CWbtnsave->setOffText("PDF Save");
    CWbtnclose->setOnText("Close");
    CWbtnclose->setOffText("Close");
}

void frmPrint::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::get<frmMDI>()->window_set();
    Print_Captions_Set();

    const logbook::PrintSummary s = logbook::printSummary(
        logbook::analyzerReadouts(), logbook::settingsTexts(), logbook::selectedCarrier(),
        logbook::selectedSite(), logbook::modelCode(), G.Tx_Level_Set, clk::Now());
    lblfreq(1).setCaption(s.freq1);
    lblfreq(2).setCaption(s.freq2);
    lblpower(1).setCaption(s.power1);
    lblpower(2).setCaption(s.power2);
    lbloffset(1).setCaption(s.offset);
    lblstep->setCaption(s.step);
    lblsweep->setCaption(s.sweep);
    lblbw->setCaption(s.bw);
    lblalc->setCaption(s.alc);
    txtcar->setText(s.car);
    txtsite->setText(s.site);
    txtfeed->setText(s.feed);
    txtsec->setText(s.sec);

    // The graph in print colours, taken once it is drawn; the preview keeps its shape.
    graphColours(1);
    // Gives the screen time to redraw; a capture taken at once could still show the old colours.
    Delay_Sec(0.1f);
    // The full capture stays in graph for the report, and the preview is a scaled copy of at most
    // 632 by 292. A capture of 1264 by 400 is halved to 632 by 200, as the width is the tighter
    // limit. A null capture sets no preview.
    graph = Capture_Graph();
    // Screen colours return whether or not the capture succeeded.
    graphColours(0);
    if (!graph.isNull())
        Picture1->setPixmap(QPixmap::fromImage(
            graph.scaled(kPicW - 2, kPicH - 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    // Read once for both boxes, so date and time belong to the same moment, even around midnight.
    const QDateTime now = clk::Now();
    txtdate->setText(vb::Format(now, "yyyy mm dd"));
    txttime->setText(vb::Format(now, "hh:mm:ss"));
    txtEqp->setText(s.eqp);
}

void frmPrint::Pdf_Report_Save()
{
    // Only the members set here are filled; the carrier, site, feeder and sector boxes are not
    // read back.
    logbook::PrintSummary s;
    s.freq1 = lblfreq(1).Caption();
    s.freq2 = lblfreq(2).Caption();
    s.power1 = lblpower(1).Caption();
    s.power2 = lblpower(2).Caption();
    s.bw = lblbw->Caption();
    s.date = txtdate->Text();
    s.time = txttime->Text();
    s.eqp = txtEqp->Text();

    logbook::ReportJob job;
    job.templateName = "Report Form2.pdf";
    // The IM frequency is the editor's at the save.
    job.fields = logbook::printReportFields(s, logbook::analyzerReadouts().imFreq, G.Serial_No,
                                            G.Hw_Version, G.Cal_Date, graph);
    job.namePart = G.Site_Title;
    // Lets runReport ask for the file name through a dialog that belongs to this form.
    job.askFile = [this](const QString& startDir, const QString& name) {
        return dialogs::getSaveFileName(this, "Save As", startDir, logbook::kPdfFilter, name);
    };
    const logbook::ReportOutcome r = logbook::runReport(job);
    // Released after every end but a cancelled dialog.
    if (r != logbook::ReportOutcome::Cancelled && CWbtnsave)
        CWbtnsave->setValue(false);
}
