// The two fault-location reports filled into the templates the build makes: the templates' fields
// and password, every field read back with qpdf, the page text in poppler, and the failures that
// leave no file.
#include "ReportReadBack.h"
#include "faultloc/FaultReports.h"
#include "logbook/LogbookFixture.h"
#include "platform/PdfForm.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

namespace {

using reportreadback::Fields;
using reportreadback::readBack;

// Takes its list by value, so sorting leaves the caller's order alone. It serves comparisons in
// which only the set of names matters.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The sandbox is a member and so exists before SetUp() runs; the fixture's state changes happen
// inside it. LogbookSources supplies the field read-outs that form3() passes on.
class FaultReportTest : public ::testing::Test, public LogbookSources {
protected:
    void SetUp() override
    {
        resetProgramState();
        reportfiles::setShippedDir(shippedDir());
        install();
        G.Hw_Version = "V00000150";
        G.Model_Code = "Z7Q";
        G.Car_Site_List = {{"site", "Mast", "A", "3", "Kim", "KT_M1", "", "", "", ""},
                           {"site", "Tower", "B", "1", "Lee", "KT_T2", "", "", "", ""}};
        // The selection counts from 1, so 2 is the Tower row. 0 means no site, and 3 is already
        // past this list.
        G.Site_Index = 2;
        // The screen's own PIM reading; the field screen's read-outs (LogbookSources::field)
        // show another.
        screen = {"LDF4-50A", "86%", "189.4", "164.0", "-153.06", "-110.06"};
    }
    void TearDown() override
    {
        reportfiles::setShippedDir(QString());
        resetProgramState();
    }

    // Runs one report job as a screen would, with the file question answered by the test.
    logbook::ReportOutcome run(const char* templ, const QList<logbook::ReportField>& fields, bool zip)
    {
        logbook::ReportJob j;
        j.templateName = templ;
        j.fields = fields;
        j.readsZip = zip;
        j.namePart = "Tower B 1";
        // Keeps the proposed name for checking but answers with a fixed path, so the tests find
        // the file whatever the name holds.
        j.askFile = [this](const QString&, const QString& name) {
            proposed = name;
            return target();
        };
        return logbook::runReport(j);
    }
    // Built anew at each call from the current site, unit and clock, so a test must change those
    // before calling it.
    QList<logbook::ReportField> form3() const
    {
        return faultreports::distanceReportFields(screen, faultreports::selectedSite(), field, clk::Now());
    }
    QList<logbook::ReportField> form4() const
    {
        QImage graph(897, 409, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels; filling it makes the picture the same
        // in every run.
        graph.fill(Qt::black);
        return faultreports::vswrReportFields(screen, graph, clk::Now());
    }
    QString target() const { return box.documentsDir() + "/fault.pdf"; }
    QStringList messages() const { return box.responder.messageTexts(); }

public:
    // The clock stands two seconds before the new year, so a report stamped slightly late would
    // show another time, and soon another date.
    testsupport::Sandbox box{true, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))};
    faultreports::ScreenTexts screen;
    QString proposed;
};

// The order matters: the template's names are compared sorted, but the list the screen fills is
// compared with this one position by position.
const QStringList kForm3 = {"Site", "Feeder", "Sector", "Pim1", "Pim2", "Rssi", "Cable_name", "Cable_v",
                            "Delay_ave", "DFP", "Sn", "Sver", "Hver", "Cal", "Date", "Time", "User",
                            "Model", "Logo", "Zip1", "Zip2", "Zip3", "Zip4", "Dunit"};
// The first four names are the cable and result texts, which another test reads by index 0 to 3.
const QStringList kForm4 = {"Cable_name", "Cable_v", "Delay_ave", "DFP", "Sn", "Sver", "Hver",
                            "Cal", "Date", "Time", "Model", "Dunit", "Vswr"};

} // namespace

// Ties three things together: the fields in the built template, the names the code fills and the
// lists above. A field renamed in only one place fails here.
TEST_F(FaultReportTest, TemplatesHoldExactlyTheFieldsAndOpenOnlyWithThePassword)
{
    const struct {
        const char* name;
        QStringList fields;
    } templates[] = {{faultreports::kDistanceTemplate, kForm3}, {faultreports::kVswrTemplate, kForm4}};
    for (const auto& t : templates) {
        const QString path = shippedDir() + "/" + t.name;
        PdfForm doc;
        // The rest of the case reads from the open document, so a template that does not open ends
        // the test.
        ASSERT_TRUE(doc.openFile(path, "mobrask")) << t.name;
        EXPECT_EQ(sorted(doc.fieldNames()), sorted(t.fields)) << t.name;
        // A second object is used so the refusal cannot be influenced by the document already open
        // in the first.
        PdfForm wrong;
        EXPECT_FALSE(wrong.openFile(path, "mobrasq")) << t.name;
        // The external tools are optional; without them only the encryption check is left out.
        if (pdftools::available()) {
            EXPECT_TRUE(pdftools::info(path, "mobrask").contains(QRegularExpression("Encrypted:\\s+yes")))
                << t.name;
        }
    }
    // The field lists the screens fill name the same fields, in this order.
    QStringList filled3, filled4;
    for (const auto& f : form3())
        filled3 << f.name;
    for (const auto& f : form4())
        filled4 << f.name;
    EXPECT_EQ(filled3, kForm3);
    EXPECT_EQ(filled4, kForm4);
}

// Each form gets other source data than it prints: 86% loses its sign, -153.06 is rounded to
// -153.1, and the user Lee comes from the selected site row.
TEST_F(FaultReportTest, EveryFieldOfBothReportsReadsBack)
{
    const struct {
        const char* what;
        short unit;
        const char* templ;
        bool zip;
        Fields expected;
    } cases[] = {
        {"distance to PIM in feet", 1, faultreports::kDistanceTemplate, true,
         {{"Site", "Tower"}, {"Feeder", "B"}, {"Sector", "1"}, {"Pim1", "-153.1"}, {"Pim2", "-110.1"},
          {"Rssi", "-75.2"}, {"Cable_name", "LDF4-50A"}, {"Cable_v", "86"}, {"Delay_ave", "189.4"},
          {"DFP", "164.0"}, {"Sn", "12345678"}, {"Sver", "V2.2.3"}, {"Hver", "V1.50"}, {"Cal", "20240101"},
          {"Date", "2024 12 31"}, {"Time", "23:59:58"}, {"User", "Lee"}, {"Model", "PIM-Z7Q"},
          {"Logo", "image"}, {"Zip1", "Corvalen Instruments"}, {"Zip2", "12 Harbour Road, Lumvane"},
          {"Zip3", "Tel. +00 0000 0000"}, {"Zip4", "service@corvalen.example"}, {"Dunit", "ft."}}},
        {"VSWR line in metres", 0, faultreports::kVswrTemplate, false,
         {{"Cable_name", "LDF4-50A"}, {"Cable_v", "86"}, {"Delay_ave", "189.4"}, {"DFP", "164.0"},
          {"Sn", "12345678"}, {"Sver", "V2.2.3"}, {"Hver", "V1.50"}, {"Cal", "20240101"},
          {"Date", "2024 12 31"}, {"Time", "23:59:58"}, {"Model", "PIM-Z7Q"}, {"Dunit", "m"},
          {"Vswr", "image"}}},
    };
    for (const auto& c : cases) {
        // Without this a failed save in the second case could be read back from the first case's
        // file.
        QFile::remove(target());
        box.responder.seen.clear();
        // Set before the fields are built below, because the unit text is taken at that moment.
        G.Dtp_Unit = c.unit;
        const bool distance = QString(c.templ) == faultreports::kDistanceTemplate;
        // Reading back makes sense only for a saved file, so any other outcome ends the test.
        ASSERT_EQ(run(c.templ, distance ? form3() : form4(), c.zip), logbook::ReportOutcome::Saved) << c.what;
        EXPECT_EQ(messages(), QStringList{"PDF File Save Complete!"}) << c.what;
        // The job's name part is followed by date and time, with dots in place of the colons that
        // Windows does not allow in file names.
        EXPECT_EQ(proposed, "Tower B 1 2024-12-31  23.59.58.pdf") << c.what;
        // Compares the whole set, so a field too many fails as well as a wrong value.
        EXPECT_EQ(readBack(target()), c.expected) << c.what;
        if (pdftools::available()) {
            const QString text = pdftools::text(target());
            // The form values are also looked for in the text of the page. Picture fields are
            // passed over as they have no text of their own.
            for (const auto& [name, value] : c.expected)
                if (value != "image") {
                    EXPECT_TRUE(text.contains(value)) << c.what << ": " << name.toStdString();
                }
        }
    }
}

TEST_F(FaultReportTest, NumbersAndTextsAsTheScreenShowsThem)
{
    const struct {
        faultreports::ScreenTexts screen;
        // The percent sign is dropped, and an empty velocity becomes 0.
        const char* velocity;
        // Numbers are brought to one decimal, 12.34 to 12.3, while a dash passes through
        // unchanged.
        const char* delay;
        const char* distance;
    } cases[] = {
        {{"RG 58 ", "66%", "-", "-"}, "66", "-", "-"},       // no result: the dashes stand
        {{"", "0", "0.0", "0.0"}, "0", "0.0", "0.0"},         // no cable selected
        {{"", "", "12.34", "3.4"}, "0", "12.3", "3.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // The picture is only a placeholder with unset pixels; this test looks at the text fields
        // alone.
        const auto fields = faultreports::vswrReportFields(c.screen, QImage(4, 4, QImage::Format_RGB32), clk::Now());
        // The cable name is passed on exactly, including the blank at the end of "RG 58 ".
        EXPECT_EQ(fields[0].text, c.screen.cableName);
        EXPECT_EQ(fields[1].text, c.velocity);
        EXPECT_EQ(fields[2].text, c.delay);
        EXPECT_EQ(fields[3].text, c.distance);
    }
}

TEST_F(FaultReportTest, FailuresLeaveNoFile)
{
    // The message for bad report data, such as a missing site. A template that cannot be opened
    // gives "PDF Output Fail!" instead.
    const QString fail = "PDF File Save Fail!!";
    const struct {
        const char* what;
        // Receives the fixture as an argument because the lambdas in the table capture nothing.
        std::function<void(FaultReportTest&)> setup;
        // Chooses template, field list and the reading of Zip.ini together, so the same short file
        // fails one report and leaves the other alone.
        bool distance;
        QStringList messages;
    } cases[] = {
        {"no site selected", [](FaultReportTest&) { G.Site_Index = 0; }, true, {fail}},
        {"a site index past the list", [](FaultReportTest&) { G.Site_Index = 3; }, true, {fail}},
        {"four-line Zip.ini: distance report",
         [](FaultReportTest& t) { testsupport::writeAll(t.box.file("Zip.ini"), "1\r\n2\r\n3\r\n4\r\n"); }, true,
         {fail}},
        {"four-line Zip.ini: the VSWR report does not read it",
         [](FaultReportTest& t) { testsupport::writeAll(t.box.file("Zip.ini"), "1\r\n2\r\n3\r\n4\r\n"); }, false,
         {"PDF File Save Complete!"}},
        {"wrongly encrypted template",
         [](FaultReportTest& t) {
             // The template stays as built; it is the configured password that no longer fits it.
             testsupport::writeAll(t.box.file("PIM.ini"), "[Report]\r\nTemplate Password=mobrasq\r\n");
         },
         false, {"PDF Output Fail!"}},
        {"damaged template",
         [](FaultReportTest& t) { testsupport::writeAll(t.box.file("Report Form3.pdf"), "%PDF-1.7\n"); }, true,
         {"PDF Output Fail!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty program folder, and it must be emptied before c.setup()
        // writes its own files.
        QDir(box.programDir()).removeRecursively();
        QDir().mkpath(box.programDir());
        QFile::remove(target());
        box.responder.seen.clear();
        // Undoes the first two cases' change of selection; it comes before c.setup(), which may
        // change it again.
        G.Site_Index = 2;
        c.setup(*this);
        // Runs after c.setup(), since form3() looks up the selected site while it builds its
        // fields.
        run(c.distance ? faultreports::kDistanceTemplate : faultreports::kVswrTemplate,
            c.distance ? form3() : form4(), c.distance);
        EXPECT_EQ(messages(), c.messages);
        // The file must exist exactly when the success message was shown, so a half-written report
        // counts as an error.
        EXPECT_EQ(QFileInfo::exists(target()), c.messages == QStringList{"PDF File Save Complete!"});
    }
    // A graph picture that could not be read fails the VSWR report at its field.
    QFile::remove(target());
    box.responder.seen.clear();
    // A null QImage stands for the unreadable picture; the template itself is good, so the failure
    // comes while the fields are filled.
    run(faultreports::kVswrTemplate, faultreports::vswrReportFields(screen, QImage(), clk::Now()), false);
    EXPECT_EQ(messages(), QStringList{fail});
    EXPECT_FALSE(QFileInfo::exists(target()));
}
