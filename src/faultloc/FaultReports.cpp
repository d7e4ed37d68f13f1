/*
 * Builds the ordered lists of named fields from which the two fault-location PDF reports are
 * filled. Each builder combines texts taken from the screen with unit data held in the global
 * state, and both share the same helper blocks for the result and for the unit. The selected site
 * is looked up separately and passed in, so the distance builder itself does no lookup. The code
 * here only reads the globals and writes no file.
 */
#include "faultloc/FaultReports.h"

#include "core/state/Globals.h"
#include "logbook/ReportFields.h"
#include "platform/VbNum.h"

namespace faultreports {

namespace {

using logbook::ReportField;

// Any unit setting other than 1 prints as metres.
QString dunit() { return G.Dtp_Unit == 1 ? QStringLiteral("ft.") : QStringLiteral("m"); }

// The fields both reports fill from the screen: the cable and the result.
QList<ReportField> resultFields(const ScreenTexts& s)
{
    // Val takes the leading number of the velocity text, so "86%" is printed as "86".
    return {
        ReportField::textField("Cable_name", s.cableName),
        ReportField::textField("Cable_v", vb::Format(vb::Val(s.velocity), "##0")),
        ReportField::textField("Delay_ave", vb::Format(s.delay, "##0.0")),
        ReportField::textField("DFP", vb::Format(s.distance, "##0.0")),
    };
}

// The unit and the time of the report.
QList<ReportField> unitFields(const QDateTime& now)
{
    // Date and time are formatted from the one moment passed in, so they cannot fall on different
    // sides of midnight.
    return {
        ReportField::textField("Sn", vb::Trim(G.Serial_No)),
        ReportField::textField("Sver", "V2.2.3"),
        ReportField::textField("Hver", logbook::versionText(G.Hw_Version)),
        ReportField::textField("Cal", vb::Trim(G.Cal_Date)),
        ReportField::textField("Date", vb::Format(now, "yyyy mm dd")),
        ReportField::textField("Time", vb::Format(now, "hh:mm:ss")),
    };
}

QString model() { return "PIM-" + G.Model_Code; }

} // namespace

std::optional<QStringList> selectedSite()
{
    const int row = G.Site_Index - 1;
    // Site_Index counts from 1 and the list from 0: index 1 reads row 0. With three sites, index 4
    // gives row 3, which is past the end, and yields nothing, as does index 0.
    if (G.Site_Index < 1 || row >= G.Car_Site_List.size())
        return std::nullopt;
    return G.Car_Site_List[row];
}

QList<ReportField> distanceReportFields(const ScreenTexts& screen,
                                        const std::optional<QStringList>& site,
                                        const logbook::FieldReadouts& field, const QDateTime& now)
{
    // This must come before the record is dereferenced below; the single failed entry takes the
    // place of the whole list.
    if (!site)
        return {ReportField::failed("Site")};
    const QStringList& s = *site;
    QList<ReportField> out = {
        ReportField::textField("Site", logbook::fieldOf(s, 1)),
        ReportField::textField("Feeder", logbook::fieldOf(s, 2)),
        ReportField::textField("Sector", logbook::fieldOf(s, 3)),
        ReportField::textField("Pim1", vb::Format(screen.pimDbc, "###0.0")),
        ReportField::textField("Pim2", vb::Format(screen.pimDbm, "###0.0")),
        ReportField::textField("Rssi", vb::Format(field.rssi, "###0.0")),
    };
    out += resultFields(screen);
    out += unitFields(now);
    out << ReportField::textField("User", logbook::fieldOf(s, 4));
    out << ReportField::textField("Model", model());
    out += logbook::addressBlock();
    out << ReportField::textField("Dunit", dunit());
    return out;
}

QList<ReportField> vswrReportFields(const ScreenTexts& screen, const QImage& graph, const QDateTime& now)
{
    QList<ReportField> out = resultFields(screen);
    out += unitFields(now);
    out << ReportField::textField("Model", model());
    out << ReportField::textField("Dunit", dunit());
    // A picture that could not be read fails the fill at its field.
    out << (graph.isNull() ? ReportField::failed("Vswr") : ReportField::imageField("Vswr", graph, 2));
    return out;
}

} // namespace faultreports
