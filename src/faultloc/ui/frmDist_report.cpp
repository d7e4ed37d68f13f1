// The distance-to-PIM screen's PDF report: "Report Form3.pdf" filled through the shared report
// procedure with the selected site, this screen's PIM reading and result, and the main field
// screen's RSSI.
#include "faultloc/ui/frmDist.h"

#include "core/state/Globals.h"
#include "faultloc/FaultReports.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/Clock.h"
#include "platform/VbNum.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/controls/VbComboBox.h"

void frmDist::PDF_Export()
{
    faultreports::ScreenTexts t = faultscreen::screenTexts(this);
    // The PIM value this screen's measurement read, not the main field screen's read-out.
    if (const auto pim = measurement.pimReading()) {
        t.pimDbc = vb::Format(pim->dbc, "0.0");
        t.pimDbm = vb::Format(pim->dbm, "0.0");
    }

    logbook::ReportJob job;
    job.templateName = faultreports::kDistanceTemplate;
    job.fields = faultreports::distanceReportFields(t, faultreports::selectedSite(),
                                                    logbook::fieldReadouts(), clk::Now());
    job.namePart = G.Site_Title;
    job.askFile = [this](const QString& startDir, const QString& name) {
        return dialogs::getSaveFileName(this, "Save As", startDir, logbook::kPdfFilter, name);
    };
    logbook::runReport(job);
}
