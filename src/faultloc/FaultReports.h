#pragma once
// What the two fault-location reports put into their templates, in the order they fill them:
// the distance-to-PIM report ("Report Form3.pdf", with the site, the screen's PIM reading, the
// main field screen's RSSI, the logo and the address lines) and the VSWR line report ("Report
// Form4.pdf", with the graph picture and nothing of the site). Both go through
// logbook::runReport.
#include "logbook/PdfReport.h"
#include "logbook/Readings.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace faultreports {

constexpr const char* kDistanceTemplate = "Report Form3.pdf";
constexpr const char* kVswrTemplate = "Report Form4.pdf";

// What a fault-location screen shows that its report carries, as shown.
struct ScreenTexts {
    QString cableName;  // Cmb_cable's text
    QString velocity;   // txt_Cable_data(0): the velocity factor in percent, "86%"
    QString delay;      // lbl_delay's caption, ns
    QString distance;   // lbl_dist's caption, in the unit shown
    // The distance screen's own PIM reading (the IM level its last run read at the first point,
    // which lblPIM shows), dBc and dBm; "-" before one was read. The VSWR report has none.
    QString pimDbc = QStringLiteral("-");
    QString pimDbm = QStringLiteral("-");
};

// The selected site's record (Car_Site_List row Site_Index - 1); nothing when no site is
// selected or the index names no row.
std::optional<QStringList> selectedSite();

// The Form3 fields: the PIM values from the screen's own reading, the RSSI from the main field
// screen's read-out. Without a site the fill fails at the first field ("PDF File Save Fail!!").
QList<logbook::ReportField> distanceReportFields(const ScreenTexts& screen,
                                                 const std::optional<QStringList>& site,
                                                 const logbook::FieldReadouts& field,
                                                 const QDateTime& now);
// The Form4 fields; graph is the picture of the VSWR graph (temp1.bmp): without one the fill
// fails at its field.
QList<logbook::ReportField> vswrReportFields(const ScreenTexts& screen, const QImage& graph,
                                             const QDateTime& now);

} // namespace faultreports
