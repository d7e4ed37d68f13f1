// The VSWR line monitor's "PDF Output": the graph view brought forward and taken as temp1.bmp,
// the report "Report Form4.pdf" filled through the shared report procedure, the distance view
// set again.
#include "faultloc/ui/frmPFD_VSWR.h"

#include "core/state/Globals.h"
#include "core/ui/Capture.h"
#include "core/ui/frmMDI.h"
#include "core/util/Delay.h"
#include "core/util/MessageBox.h"
#include "faultloc/FaultReports.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

QString frmPFD_VSWR::graphPicturePath() { return paths::inProgramDir("temp1.bmp"); }

bool frmPFD_VSWR::saveGraphPicture()
{
    // The graph lies in the main window, which the capture copies.
    if (forms::loaded<frmMDI>())
        G.Main_hWnd = forms::frmMDI_();
    const QImage shot = Capture_VSWR();
    if (shot.isNull())
        return false;
    Pic_exp->setPixmap(QPixmap::fromImage(shot));
    return Pic_exp->pixmap().save(graphPicturePath(), "BMP");
}

void frmPFD_VSWR::CWbtPDF_ValueChanged(bool value)
{
    if (!value)
        return;
    CWbtnmode(1).setValue(true);
    Delay_Sec(0.3f);
    if (saveGraphPicture()) {
        Delay_Sec(0.5f);
        PDF_Export();
    } else {
        // A picture that cannot be taken or written: no report, and no half-written file left.
        QFile::remove(graphPicturePath());
        Message_Box("PDF File Save Fail!!", msgstyle::Warning, "Save Fail");
    }
    CWbtnmode(0).setValue(true);
}

void frmPFD_VSWR::PDF_Export()
{
    const QString picture = graphPicturePath();
    const faultreports::ScreenTexts t = faultscreen::screenTexts(this);

    logbook::ReportJob job;
    job.templateName = faultreports::kVswrTemplate;
    job.readsZip = false;
    job.fields = faultreports::vswrReportFields(t, QImage(picture), clk::Now());
    job.namePart = G.Site_Title;
    job.askFile = [this, picture](const QString& startDir, const QString& name) {
        const QString chosen = dialogs::getSaveFileName(this, "Save As", startDir, logbook::kPdfFilter, name);
        // The picture went into the document when it was placed.
        QFile::remove(picture);
        return chosen;
    };
    logbook::runReport(job);
    // Also after a template or fill failure: the picture is not left behind.
    QFile::remove(picture);
}
