// What the history record report and the print form's report put into their fields.
#include "logbook/ReportFields.h"

#include <gtest/gtest.h>

using logbook::RecordRow;
using logbook::ReportField;

namespace {

// Stops at the end of the line or after 30 values, whichever comes first. A short line therefore
// leaves the remaining entries as RecordRow creates them, which the short-record test needs.
RecordRow recordOf(const QString& line)
{
    RecordRow r;
    const QStringList parts = line.split(',');
    for (int i = 0; i < parts.size() && i < 30; ++i)
        r[i] = parts[i];
    return r;
}

// Some values are deliberately uneven: the site name has spaces around it, the first frequency
// lacks its decimal, and the second power is the word OFF.
const QString kRecord =
    "2024 12 31,23:59:59,-103.6,-60.6,-75.2,2110,2140.0,1930.5,43.0,OFF,1.2k,,PIM-,"
    "S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile, Mast ,A,Kim,Corvalen,"
    "DOV Irederev Data Log,20240101,CHKSUM,3,-153,10m,OFF,True";

QString valueOf(const QList<ReportField>& fields, const QString& name)
{
    for (const ReportField& f : fields)
        if (f.name == name)
            return f.text;
    // The marker differs from an empty text, so a field that is absent cannot pass for one that is
    // present but empty.
    return "<missing>";
}

// The result points into the caller's list and is valid only while that list lives unchanged, so
// do not pass a temporary. It is null when the name is absent.
const ReportField* fieldNamed(const QList<ReportField>& fields, const QString& name)
{
    for (const ReportField& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// The verdict is FAIL when the level is above the limit. -100.0 is above -153 and fails, while
// -160.2 is below it and passes. A placeholder level counts as 0, which fails against -153 but
// passes against 10. Without a limit the verdict is PASS, and the sector reads Unknown although
// the record still holds 3.
TEST(RecordReport, Verdicts)
{
    struct Case {
        QString dbc, limit, result;
        QColor colour;
        QString sector, ref;
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const Case cases[] = {
        {"-100.0", "-153", "FAIL", red, "3", "-153.0"},
        {"-153", "-153", "PASS", blue, "3", "-153.0"},     // equal is PASS
        {"-160.2", "-153", "PASS", blue, "3", "-153.0"},
        {"_ _ _._", "-153", "FAIL", red, "3", "-153.0"},   // no level counts as 0
        {"_ _ _._", "10", "PASS", blue, "3", "10.0"},
        {"-100.0", "", "PASS", blue, "Unknown", "Unknown"}, // no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.dbc.toStdString() << ", limit " << c.limit.toStdString());
        RecordRow r = recordOf(kRecord);
        // Only the level at index 2 and the limit at index 26 change, so differences between the
        // cases come from these two.
        r[2] = c.dbc;
        r[26] = c.limit;
        const QList<ReportField> fields = logbook::recordReportFields(r);
        const ReportField* result = fieldNamed(fields, "Result");
        // The assertion ends the test before a null pointer is followed. The check of the colour
        // below does the same for a field that has none.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->text, c.result) << c.dbc.toStdString() << " vs " << c.limit.toStdString();
        ASSERT_TRUE(result->colour);
        EXPECT_EQ(*result->colour, c.colour);
        EXPECT_EQ(valueOf(fields, "Sector"), c.sector);
        EXPECT_EQ(valueOf(fields, "Ref"), c.ref);
    }
}

TEST(RecordReport, FieldsInTheirOrderWithTheirForms)
{
    const QList<ReportField> fields = logbook::recordReportFields(recordOf(kRecord));
    QStringList order;
    for (const ReportField& f : fields)
        order << f.name;
    // The lists are compared unsorted, so the order in which the fields are filled is part of what
    // this test fixes.
    EXPECT_EQ(order, QStringList({"Site", "Feeder", "Pim1", "Pim2", "Rssi", "F1", "F2", "Imf",
                                  "Pow1", "Pow2", "Bw", "Sn", "Sver", "Hver", "Cal", "Date",
                                  "Time", "User", "Model", "Logo", "Zip1", "Zip2", "Zip3", "Zip4",
                                  "Result", "Sector", "Ref"}));
    // The record's name has a space on either side, and the field drops both.
    EXPECT_EQ(valueOf(fields, "Site"), "Mast");
    EXPECT_EQ(valueOf(fields, "Pim1"), "-103.6");
    // Frequencies are shown with one decimal, so 2110 becomes 2110.0. A power that is not a
    // number, such as OFF, passes through as it is.
    EXPECT_EQ(valueOf(fields, "F1"), "2110.0");
    EXPECT_EQ(valueOf(fields, "Pow2"), "OFF");
    // The record stores the number behind the prefix S/N, which the field leaves out.
    EXPECT_EQ(valueOf(fields, "Sn"), "12345678");
    EXPECT_EQ(valueOf(fields, "Hver"), "V1.75");
    EXPECT_EQ(valueOf(fields, "Model"), "PIM-");
    EXPECT_EQ(fieldNamed(fields, "Logo")->kind, ReportField::Kind::Logo);
    // The field carries a line number of the address file instead of the text itself, which is put
    // in when the report is filled.
    EXPECT_EQ(fieldNamed(fields, "Zip4")->zipLine, 5);
}

// With only two values in the record, the version falls back to V0.00 and the missing limit makes
// the verdict PASS.
TEST(RecordReport, AShortRecordGivesEmptyFieldsNotACrash)
{
    const QList<ReportField> fields = logbook::recordReportFields(recordOf("2024 12 31,x"));
    EXPECT_EQ(valueOf(fields, "Sn"), "");
    EXPECT_EQ(valueOf(fields, "Hver"), "V0.00");
    EXPECT_EQ(valueOf(fields, "Result"), "PASS");
}

// The expected versions fit a reading of the last four digits as hundredths: V00000175 gives 0175
// and so V1.75, and V12341000 gives 1000 and so V10.00. A text too short for that gives V0.00,
// which is why V2 does not become V0.02.
TEST(ReportTexts, VersionsAndBandwidths)
{
    const std::pair<QString, QString> versions[] = {
        {"V00000175", "V1.75"}, {"V00000150", "V1.50"}, {"V2", "V0.00"}, {"V0009", "V0.09"}, {"", "V0.00"},
        {"V12341000", "V10.00"}};
    for (const auto& [in, out] : versions)
        EXPECT_EQ(logbook::versionText(in), out) << in.toStdString();
    // The bandwidth loses its Hz and the K becomes a small k. The space before the unit stays, so
    // 300 Hz gives a trailing space. A text without the unit gives an empty one.
    const std::pair<QString, QString> widths[] = {
        {"1.2 KHz", "1.2 k"}, {"300 Hz", "300 "}, {"50 KHz", "50 k"}, {"x", ""}, {"", ""}};
    for (const auto& [in, out] : widths)
        EXPECT_EQ(logbook::bandwidthText(in), out) << in.toStdString();
}

TEST(PrintSummary, UnknownSelectionsAndSweepMode)
{
    logbook::AnalyzerReadouts a;
    a.editFreq1 = 2110;
    a.editFreq2 = 2142.5;
    a.offset = 1.5;
    a.sweepTime = 30;
    a.alcOn = true;
    logbook::SettingsTexts t;
    t.filterBw = " 1.2 KHz ";
    const QStringList carrier = {"", " KT Mobile "};
    const QStringList site = {"", "Mast", "A", "3"};
    // The time is passed in as a value, so the result does not depend on the clock.
    const QDateTime now(QDate(2024, 12, 31), QTime(23, 59, 58));

    struct Case {
        int mode;
        QStringList carrier, site;
        QStringList shown;  // car, site, feed, sec, step, sweep
    };
    // Step and sweep are shown in mode 2 alone: the sweep time of 30 is set for each case, yet the
    // other modes show 0. An empty carrier or site list gives Unknown for each text taken from it.
    const Case cases[] = {
        {0, {}, site, {"Unknown", "Unknown", "Unknown", "Unknown", "0", "0"}},
        {1, carrier, {}, {"KT Mobile", "Unknown", "Unknown", "Unknown", "0", "0"}},
        {2, carrier, site, {"KT Mobile", "Mast", "A", "3", "1", "30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // The readouts are shared between the cases, and the mode is the one member that changes.
        a.mode = c.mode;
        const logbook::PrintSummary s =
            logbook::printSummary(a, t, c.carrier, c.site, "", {43.5f, 40.f}, now);
        EXPECT_EQ(QStringList({s.car, s.site, s.feed, s.sec, s.step, s.sweep}), c.shown) << c.mode;
        EXPECT_EQ(s.freq1, "2110.0");
        EXPECT_EQ(s.freq2, "2142.5");
        EXPECT_EQ(s.power1, "43.5");
        // Powers drop a decimal that is zero, while the frequencies above keep theirs: 40 against
        // 2110.0.
        EXPECT_EQ(s.power2, "40");
        EXPECT_EQ(s.offset, "1.5");
        EXPECT_EQ(s.bw, "1.2 KHz");
        EXPECT_EQ(s.alc, "True");
        EXPECT_EQ(s.eqp, "PIM-");
        EXPECT_EQ(s.date, "2024 12 31");
        EXPECT_EQ(s.time, "23:59:58");
    }
}

TEST(PrintReport, FieldsInTheirOrder)
{
    logbook::PrintSummary s;
    s.bw = "300 Hz";
    s.date = " 2024 12 31 ";
    // The graph is a null image here, yet the Pic field must still appear in its place in the
    // order.
    const QList<ReportField> fields =
        logbook::printReportFields(s, 1932.25, " 12345678 ", "V00000150", "20240101", QImage());
    QStringList order;
    for (const ReportField& f : fields)
        order << f.name;
    EXPECT_EQ(order, QStringList({"F1", "F2", "Imf", "Pow1", "Pow2", "Bw", "Sn", "Sver", "Hver",
                                  "Cal", "Date", "Time", "Model", "Pic", "Logo", "Zip1", "Zip2",
                                  "Zip3", "Zip4"}));
    // 1932.25 is exact in binary, so this fixes the rounding of a true half: it goes up to 1932.3,
    // where rounding to even would give 1932.2.
    EXPECT_EQ(valueOf(fields, "Imf"), "1932.3");
    // The serial number and the date are trimmed, but the bandwidth keeps the space left over from
    // its unit.
    EXPECT_EQ(valueOf(fields, "Bw"), "300 ");
    EXPECT_EQ(valueOf(fields, "Sn"), "12345678");
    EXPECT_EQ(valueOf(fields, "Hver"), "V1.50");
    EXPECT_EQ(valueOf(fields, "Date"), "2024 12 31");
    // The graph picture is fitted keeping its aspect ratio: the graph area's shape follows the
    // analyzer's view and mode, the box's does not.
    EXPECT_EQ(fieldNamed(fields, "Pic")->scaling, 1);
}

} // namespace
