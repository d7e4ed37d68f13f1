/*
 * Turns a stored record or the current screen readings into the ordered field lists that runReport
 * fills in. A stored record goes straight through recordReportFields. Live readings first become
 * texts in printSummary, and printReportFields later adds the values handed to it separately. Both
 * lists include the shared address block, and field names must match those of the template.
 */
#include "logbook/ReportFields.h"

#include "platform/VbNum.h"

#include <algorithm>

namespace logbook {

namespace {

// Record field n (1 to 30).
const QString& f(const RecordRow& r, int n) { return r[n - 1]; }

QString num(const QString& text) { return vb::Format(text, "###0.0"); }

} // namespace

QString versionText(const QString& hwVersion)
{
    // Only the last four characters count: "0150" is read as 150 and shown as "V1.50".
    return "V" + vb::Format(vb::Val(hwVersion.right(4)) / 100.0, "#0.00");
}

QString bandwidthText(const QString& filterBw)
{
    // The lower limit of 0 matters because QString::left returns the whole text for a negative
    // length; a one-character text gives "" instead.
    return filterBw.left(std::max<qsizetype>(0, filterBw.size() - 2)).toLower();
}

Verdict verdictOf(const RecordRow& r)
{
    Verdict v;
    v.hasLimit = !f(r, 27).isEmpty();
    // The levels are compared as signed numbers: with a limit of -97, a level of -95 fails while
    // -97 and -100 pass.
    if (v.hasLimit)
        v.pass = !(vb::Val(f(r, 3)) > vb::Val(f(r, 27)));
    return v;
}

QList<ReportField> recordReportFields(const RecordRow& r)
{
    using F = ReportField;
    // Numbers in the f calls are the record's 1-based field numbers, one above the array index.
    // Measured values are reformatted to one decimal, while the other texts are mostly just
    // trimmed.
    QList<F> out = {
        F::textField("Site", vb::Trim(f(r, 19))),
        F::textField("Feeder", vb::Trim(f(r, 20))),
        F::textField("Pim1", num(f(r, 3))),
        F::textField("Pim2", num(f(r, 4))),
        F::textField("Rssi", num(f(r, 5))),
        F::textField("F1", num(f(r, 6))),
        F::textField("F2", num(f(r, 7))),
        F::textField("Imf", num(f(r, 8))),
        F::textField("Pow1", num(f(r, 9))),
        F::textField("Pow2", num(f(r, 10))),
        F::textField("Bw", vb::Trim(f(r, 11))),
        F::textField("Sn", f(r, 14).right(8)),
        F::textField("Sver", vb::Trim(f(r, 16))),
        F::textField("Hver", versionText(f(r, 15))),
        F::textField("Cal", vb::Trim(f(r, 24))),
        F::textField("Date", vb::Trim(f(r, 1))),
        F::textField("Time", vb::Trim(f(r, 2))),
        F::textField("User", vb::Trim(f(r, 21))),
        F::textField("Model", vb::Trim(f(r, 13))),
    };
    out += addressBlock();
    // Taken once so that the result, sector and limit agree. Without a limit the report shows a
    // blue PASS with "Unknown" for both sector and limit.
    const Verdict v = verdictOf(r);
    out << F::coloured("Result", v.text(), v.colour());
    out << F::textField("Sector", v.hasLimit ? vb::Trim(f(r, 26)) : QString("Unknown"));
    out << F::textField("Ref", v.hasLimit ? num(f(r, 27)) : QString("Unknown"));
    return out;
}

PrintSummary printSummary(const AnalyzerReadouts& a, const SettingsTexts& settings,
                          const QStringList& carrier, const QStringList& site,
                          const QString& modelCode, const std::array<float, 2>& txLevelSet,
                          const QDateTime& now)
{
    PrintSummary s;
    s.freq1 = vb::Format(a.editFreq1, "####0.0");
    s.freq2 = vb::Format(a.editFreq2, "####0.0");
    s.power1 = vb::CStr(txLevelSet[0]);
    s.power2 = vb::CStr(txLevelSet[1]);
    s.offset = vb::CStr(a.offset);
    // Mode 2 is the sweep mode, the same index recordLine names "Sweep". In the other modes step
    // and sweep time are both "0".
    const bool sweep = a.mode == 2;
    s.step = sweep ? "1" : "0";
    s.sweep = sweep ? vb::CStr(a.sweepTime) : QString("0");
    s.bw = vb::Trim(settings.filterBw);
    s.alc = a.alcOn ? "True" : "False";
    const QString unknown = "Unknown";
    s.car = carrier.isEmpty() ? unknown : vb::Trim(fieldOf(carrier, 1));
    // The site texts need a selected carrier as well as a selected site; a site alone still shows
    // "Unknown". A selected record that is too short gives an empty text instead.
    const bool hasSite = !carrier.isEmpty() && !site.isEmpty();
    s.site = hasSite ? vb::Trim(fieldOf(site, 1)) : unknown;
    s.feed = hasSite ? vb::Trim(fieldOf(site, 2)) : unknown;
    s.sec = hasSite ? vb::Trim(fieldOf(site, 3)) : unknown;
    s.date = vb::Format(now, "yyyy mm dd");
    s.time = vb::Format(now, "hh:mm:ss");
    s.eqp = "PIM-" + modelCode;
    return s;
}

QList<ReportField> printReportFields(const PrintSummary& s, double imFreq, const QString& serialNo,
                                     const QString& hwVersion, const QString& calDate,
                                     const QImage& graph)
{
    using F = ReportField;
    // bandwidthText cuts by character count, so it depends on s.bw having been trimmed: trailing
    // blanks would be cut in place of the unit. Sver is a fixed text here, whereas the record
    // report takes it from field 16.
    QList<F> out = {
        F::textField("F1", s.freq1),
        F::textField("F2", s.freq2),
        F::textField("Imf", vb::Format(imFreq, "###0.0")),
        F::textField("Pow1", s.power1),
        F::textField("Pow2", s.power2),
        F::textField("Bw", bandwidthText(s.bw)),
        F::textField("Sn", vb::Trim(serialNo)),
        F::textField("Sver", "V2.2.3"),
        F::textField("Hver", versionText(hwVersion)),
        F::textField("Cal", vb::Trim(calDate)),
        F::textField("Date", vb::Trim(s.date)),
        F::textField("Time", vb::Trim(s.time)),
        F::textField("Model", vb::Trim(s.eqp)),
        // The graph area keeps its shape: fitted into the box, not stretched to it.
        F::imageField("Pic", graph, 1),
    };
    // Here the address block comes last, while the record report still adds its verdict fields
    // after it.
    out += addressBlock();
    return out;
}

} // namespace logbook
