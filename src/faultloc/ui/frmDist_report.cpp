// The distance-to-PIM screen's PDF report.
#include "faultloc/ui/frmDist.h"

#include <QLoggingCategory>

// The report of this screen is built together with the VSWR line monitor's (both fill their
// report templates the same way); until then the export does nothing.
void frmDist::PDF_Export()
{
    qInfo("distance-to-PIM report: not part of this build yet");
}
