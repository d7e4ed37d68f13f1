// The distance-to-PIM screen's PDF report: "Report Form3.pdf" filled through the shared report
// procedure with the selected site, the main field screen's read-outs and this screen's result.
#include "faultloc/ui/frmDist.h"

#include "core/state/Globals.h"
#include "faultloc/FaultReports.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/Clock.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/controls/VbComboBox.h"

void frmDist::PDF_Export()
{
    const faultreports::ScreenTexts t = faultscreen::screenTexts(this);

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
