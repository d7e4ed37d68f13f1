#pragma once
// What the history record report (template "Report Form1.pdf") and the print form's report
// ("Report Form2.pdf") put into their fields, in the order they fill them.
#include "logbook/HistoryPages.h"
#include "logbook/PdfReport.h"
#include "logbook/Readings.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace logbook {

// "V" and the value of the version text's last four characters divided by 100, two decimals:
// "V00000150" gives "V1.50".
QString versionText(const QString& hwVersion);
// A filter bandwidth list text without its last two characters, in lower case: "1.2 KHz" gives
// "1.2 k", "300 Hz" gives "300 ".
QString bandwidthText(const QString& filterBw);

// The verdict of a record: with a limit (field 27), FAIL when the IM level in dBc (field 3) is
// above it, else PASS (equal is PASS); without a limit PASS. A text without a leading number
// counts as 0.
struct Verdict {
    bool pass = true;
    bool hasLimit = false;
    QString text() const { return pass ? "PASS" : "FAIL"; }
    QColor colour() const { return pass ? QColor(0, 0, 255) : QColor(255, 0, 0); }
};
Verdict verdictOf(const RecordRow& record);

// The Form1 fields of one record, in their order (the logo and the address lines included).
QList<ReportField> recordReportFields(const RecordRow& record);

// What the print form shows, as its load fills it.
struct PrintSummary {
    QString eqp, date, time;            // txtEqp "PIM-" + model code, "yyyy mm dd", "hh:mm:ss"
    QString car, site, feed, sec;       // trimmed record fields, "Unknown" when not selected
    QString freq1, freq2;               // lblfreq(1), (2): the editor's frequencies, "####0.0"
    QString power1, power2;             // lblpower(1), (2): the commanded levels
    QString offset;                     // lbloffset(1)
    QString step, sweep;                // lblstep, lblsweep: "1" and the sweep time in sweep mode
    QString bw;                         // lblbw: the filter bandwidth list text, trimmed
    QString alc;                        // lblalc: "True" or "False"
};
PrintSummary printSummary(const AnalyzerReadouts& analyzer, const SettingsTexts& settings,
                          const QStringList& carrier, const QStringList& site,
                          const QString& modelCode, const std::array<float, 2>& txLevelSet,
                          const QDateTime& now);

// The Form2 fields: the summary, the IM frequency as the editor has it at the save, the unit's
// identity and the graph picture.
QList<ReportField> printReportFields(const PrintSummary& s, double imFreq, const QString& serialNo,
                                     const QString& hwVersion, const QString& calDate,
                                     const QImage& graph);

} // namespace logbook
