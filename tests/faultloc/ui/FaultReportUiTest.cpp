// The fault-location reports made from their screens: the VSWR screen's "PDF Output" (the graph
// taken as temp1.bmp, the report, the distance view again) after each outcome, and the
// distance-to-PIM screen's export after a measurement.
#include "DistFixture.h"
#include "faultloc/ReportReadBack.h"
#include "faultloc/ui/CablePanel.h"
#include "logbook/ReportFiles.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMainTop.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <functional>

using reportreadback::readBack;

namespace {

// Runs a fault screen against the simulated line, answers its dialogs from a queue and reads the
// saved PDF back field by field. The save dialog is the one moment at which the temporary picture
// can be inspected, so answerSave() copies it into the fixture there, and the tests examine the
// copy once the button press has returned.
class FaultReportUiTest : public DistFixture {
protected:
    void SetUp() override
    {
        DistFixture::SetUp();
        reportfiles::setShippedDir(QStringLiteral(PIM_BINARY_DIR "/src/app/report-files"));
        G.Site_Title = "Tower B 1";
        G.Car_Site_List = {{"site", "Mast", "A", "3", "Kim", "KT_M1", "", "", "", ""},
                           {"site", "Tower", "B", "1", "Lee", "KT_T2", "", "", "", ""}};
        // Counts from one: 2 picks the Tower row, whose B, 1 and Lee the distance report must
        // show, and 0 means that no site is selected.
        G.Site_Index = 2;
    }
    void TearDown() override
    {
        // The folder is kept outside the fixture object, so it would outlast this test, as would
        // the "/nonexistent" one that a case sets.
        reportfiles::setShippedDir(QString());
        DistFixture::TearDown();
    }

    // Changes four properties of the simulated line and keeps the rest. The velocity factor must
    // match the cable chosen on the screen (entry 1, 88 %), or the fault at 50 m would not read as
    // 50.0.
    void placeLine()
    {
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = 50;
        line.velocityFactor = 0.88;
        line.returnLossDb = -21;
        line.reflections = {{2135.2, -12.4}};
        unit.setLine(line);
    }
    // Leaves the VSWR screen with a finished measurement. The cable is chosen before Start because
    // the distance is worked out from its velocity factor, and the recorded messages are dropped
    // so that a test counts just those of its own report.
    frmPFD_VSWR* measuredVswr()
    {
        frmPFD_VSWR* v = openVswr();
        placeLine();
        v->cable->Cmb_cable->setListIndex(1);
        press(v->CWBtstart);
        untilRunEnds();
        box.responder.seen.clear();
        return v;
    }
    // The save dialog answers `path` ("" cancels) and notes whether temp1.bmp was there then.
    void answerSave(const QString& path)
    {
        // The picture is loaded while the dialog waits, since the file is gone once a successful
        // output returns. With no save dialog, both members keep their earlier values.
        box.responder.during = [this](const dialogs::Request& r) {
            if (r.kind == dialogs::Kind::SaveFile) {
                pictureAtDialog = QFileInfo::exists(temp1());
                picture = QImage(temp1());
            }
        };
        box.responder.queue(path);
    }
    // Filters the responder's record, so clearing box.responder.seen also restarts this count.
    QList<dialogs::Request> saveDialogs() const
    {
        QList<dialogs::Request> out;
        for (const auto& r : box.responder.seen)
            if (r.kind == dialogs::Kind::SaveFile)
                out << r;
        return out;
    }
    QString temp1() const { return box.file("temp1.bmp"); }
    QString target() const { return box.documentsDir() + "/fault.pdf"; }
    bool pictureAtDialog = false;
    QImage picture;  // temp1.bmp as the dialog found it
};

} // namespace

TEST_F(FaultReportUiTest, VswrPdfButtonSavesTheGraphReportAndEndsInTheDistanceView)
{
    frmPFD_VSWR* v = measuredVswr();
    // Switches to feet after the measurement; DistCalcByUnit() then redoes the caption without a
    // new run: 50 m / 0.3048 = 164.04, shown as 164.0.
    G.Dtp_Unit = 1;
    v->DistCalcByUnit();
    const QString shownDistance = v->lbl_dist->Caption();
    EXPECT_EQ(shownDistance, "164.0");
    answerSave(target());
    press(v->CWbtPDF);

    EXPECT_FALSE(v->CWbtPDF->Value());  // a push button
    EXPECT_TRUE(v->CWbtnmode(0).Value());
    EXPECT_FALSE(v->Picture0->isVisible());
    EXPECT_TRUE(pictureAtDialog);
    EXPECT_FALSE(QFileInfo::exists(temp1()));
    // The picture is the graph: its size, and the return-loss trace in its colour at 2135.2 MHz.
    ASSERT_EQ(picture.size(), QSize(897, 409));
    // The middle of the graph is dark background, so a blank white picture of the right size fails
    // here.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).value() < 80, true);
    bool traceShown = false;
    // A level of -16 lies between the line's -21 dB floor and the -12.4 dB reflection, so the
    // trace crosses it on the steep side of the peak. Two pixels either way allow for that slope.
    const QPoint peak = (v->CWGraph0->pixelOf(2135.2, -16, 2)).toPoint();
    for (int dx = -2; dx <= 2; ++dx)
        traceShown = traceShown || picture.pixelColor(peak + QPoint(dx, 0)).red() > 150;
    EXPECT_TRUE(traceShown);
    ASSERT_EQ(saveDialogs().size(), 1);
    EXPECT_EQ(saveDialogs()[0].startDir, box.documentsDir() + "/Zelvo_Log");
    EXPECT_TRUE(saveDialogs()[0].fileName.startsWith("Tower B 1 2026-03-14  10.00."));
    EXPECT_EQ(saveDialogs()[0].filter, "Adobe PDF File (*.pdf)");
    EXPECT_EQ(messages(), QStringList{"PDF File Save Complete!"});
    const reportreadback::Fields f = readBack(target());
    EXPECT_EQ(f.at("Vswr"), "image");
    EXPECT_EQ(f.at("Cable_name"), "LDF4-50A");
    EXPECT_EQ(f.at("Cable_v"), "88");
    // Agrees with the one-way delay in ns over 50 m at 0.88 of 0.3 m/ns: 50 / 0.264 = 189.39.
    EXPECT_EQ(f.at("Delay_ave"), "189.4");
    EXPECT_EQ(f.at("DFP"), shownDistance);
    EXPECT_EQ(f.at("Dunit"), "ft.");
}

TEST_F(FaultReportUiTest, VswrReportOutcomesLeaveNoPictureBehind)
{
    const QString fail = "PDF File Save Fail!!";
    // A dialog count of 0 marks a failure that comes before the user is asked for a file name; a
    // cancel and a failed save both get as far as the dialog.
    const struct {
        const char* what;
        std::function<void(const testsupport::Sandbox&)> setup;  // given the program's sandbox
        const char* answer;  // "T" the target, "U" an unwritable path, "" cancel
        QStringList messages;
        int dialogs;
        bool saved;
        bool pictureLeft;    // temp1.bmp, as a folder, could not be written
    } cases[] = {
        {"cancel", [](const testsupport::Sandbox&) {}, "", {}, 1, false, false},
        {"save fails", [](const testsupport::Sandbox&) {}, "U", {fail}, 1, false, false},
        {"template of another password",
         [](const testsupport::Sandbox& t) {
             testsupport::writeAll(t.file("PIM.ini"), "[Report]\r\nTemplate Password=mobrasq\r\n");
         },
         "T", {"PDF Output Fail!"}, 0, false, false},
        {"template missing",
         [](const testsupport::Sandbox& t) {
             // The other report files are put in place while the shipped folder is still valid.
             // Then the template goes, and the folder is pointed at nothing so that it cannot be
             // copied back.
             reportfiles::installMissing();
             QFile::remove(t.file("Report Form4.pdf"));
             reportfiles::setShippedDir("/nonexistent");
         },
         "T", {"PDF Output Fail!"}, 0, false, false},
        {"picture cannot be written", [](const testsupport::Sandbox& t) { QDir().mkpath(t.file("temp1.bmp")); }, "T", {fail}, 0, false,
         true},
        {"four-line Zip.ini is not read",
         [](const testsupport::Sandbox& t) { testsupport::writeAll(t.file("Zip.ini"), "1\r\n2\r\n3\r\n4\r\n"); }, "T",
         {"PDF File Save Complete!"}, 1, true, false},
    };
    // One measurement serves all the cases, so the loop must undo whatever the previous case did
    // to the files, the folder setting and the queue.
    frmPFD_VSWR* v = measuredVswr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target());
        QFile::remove(box.file("PIM.ini"));
        // The path may be a folder left by the "picture cannot be written" case, which
        // QFile::remove would not delete.
        QDir(temp1()).removeRecursively();
        // Must come before installMissing(), which would otherwise look in the "/nonexistent"
        // folder of the missing-template case.
        reportfiles::setShippedDir(QStringLiteral(PIM_BINARY_DIR "/src/app/report-files"));
        reportfiles::installMissing();
        box.responder.seen.clear();
        // A case that fails before its save dialog leaves its path queued, and the next case's
        // dialog would take it.
        box.responder.answers.clear();
        c.setup(box);
        const QString unwritable = box.documentsDir() + "/no such folder/fault.pdf";
        answerSave(QString(c.answer) == "T" ? target() : QString(c.answer) == "U" ? unwritable : QString());
        v->CWbtnmode(1).setValue(true);  // from either view
        press(v->CWbtPDF);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(saveDialogs().size(), c.dialogs);
        EXPECT_EQ(QFileInfo::exists(target()), c.saved);
        EXPECT_FALSE(QFileInfo::exists(unwritable));
        EXPECT_EQ(QFileInfo::exists(temp1()), c.pictureLeft);
        EXPECT_FALSE(QFileInfo(temp1()).isFile());
        // Each case starts in the other view, so this shows that a cancelled or failed output
        // returns to the distance view too.
        EXPECT_TRUE(v->CWbtnmode(0).Value());
        EXPECT_FALSE(v->Picture0->isVisible());
        EXPECT_FALSE(v->CWbtPDF->Value());
    }
}

TEST_F(FaultReportUiTest, DistanceReportAfterAMeasurement)
{
    frmMainTop* field = forms::get<frmMainTop>();
    frmDist* d = openDist();
    placeLine();
    d->cable->Cmb_cable->setListIndex(1);
    d->Chk_pdf->setValue(1);
    // Both failing cases end before the save dialog. The four-line Zip.ini that the VSWR report
    // ignores stops this one.
    const struct {
        const char* what;
        short site;
        const char* zip;  // Zip.ini's text; nullptr: the shipped one
        bool saved;
    } cases[] = {
        {"the selected site", 2, nullptr, true},
        {"no site selected", 0, nullptr, false},
        {"a four-line Zip.ini", 2, "1\r\n2\r\n3\r\n4\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target());
        // Removed first so that installMissing() brings the shipped copy back after a case that
        // wrote its own; the case's text is then written over it.
        QFile::remove(box.file("Zip.ini"));
        reportfiles::installMissing();
        if (c.zip)
            testsupport::writeAll(box.file("Zip.ini"), c.zip);
        G.Site_Index = c.site;
        box.responder.seen.clear();
        box.responder.answers.clear();
        // Answers are taken in the order queued: the export question comes first, then the save
        // dialog's path.
        box.responder.queue(Answer::Yes);  // export this result
        answerSave(target());
        // Marker values on the field screen: if the report took its PIM reading from there, Pim1
        // would be -103.6 and the check below would fail.
        field->lblimdbc(0).setCaption("-103.6");
        field->lblimdbm(0).setCaption("-60.6");
        press(d->CWBtstart);
        untilRunEnds();
        ASSERT_EQ(d->lbl_dist->Caption(), "50.0");
        EXPECT_EQ(messages().value(0), "Do you want to export this result?");
        EXPECT_EQ(messages().value(1), c.saved ? "PDF File Save Complete!" : "PDF File Save Fail!!");
        EXPECT_EQ(saveDialogs().size(), c.saved ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(target()), c.saved);
        if (!c.saved)
            continue;
        const reportreadback::Fields f = readBack(target());
        // The screen's own PIM reading, whatever the field screen's read-outs show; the RSSI
        // is the field screen's.
        EXPECT_EQ(f.at("Pim1"), vb::Format(d->lblPIM->Caption(), "###0.0"));
        EXPECT_NE(f.at("Pim1"), "-103.6");
        EXPECT_EQ(f.at("Rssi"), vb::Format(field->lblrssi->Caption(), "###0.0"));
        EXPECT_EQ(f.at("Site"), "Tower");
        EXPECT_EQ(f.at("Feeder"), "B");
        EXPECT_EQ(f.at("Sector"), "1");
        EXPECT_EQ(f.at("User"), "Lee");
        EXPECT_EQ(f.at("DFP"), "50.0");
        EXPECT_EQ(f.at("Dunit"), "m");
        EXPECT_EQ(f.at("Cable_v"), "88");
        EXPECT_EQ(f.at("Logo"), "image");
        EXPECT_EQ(f.at("Zip1"), "Corvalen Instruments");
    }
}

TEST_F(FaultReportUiTest, DistanceReportWithARemoteClientIsExported)
{
    frmDist* d = openDist();
    placeLine();
    d->Chk_pdf->setValue(1);
    // Set just for this run and put back afterwards, as it is a global. No Yes is queued, so an
    // export question would show up among the messages.
    G.Remote_Mode = 1;
    answerSave(target());
    press(d->CWBtstart);
    untilRunEnds();
    G.Remote_Mode = 0;
    // The question is taken as Yes without a dialog; the report is saved.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(saveDialogs().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(target()));
}

// The distance report carries the PIM value the distance measurement read (what the screen's
// "PIM Value" shows, and the same reading in dBm), not the main field screen's read-outs, which
// show no value with RF off or another run's value.
TEST_F(FaultReportUiTest, DistanceReportCarriesTheScreensOwnPimReading)
{
    frmMainTop* field = forms::get<frmMainTop>();
    frmDist* d = openDist();
    placeLine();
    QTest::mouseClick(d->Chk_pdf, Qt::LeftButton);  // "PDF Output"
    ASSERT_EQ(d->Chk_pdf->Value(), 1);
    // Read before the run, to be compared with the distance screen's own reading; the two must
    // differ, or the Pim1 check could not tell which screen the value came from.
    const QString fieldDbc = field->lblimdbc(0).Caption();
    box.responder.queue(Answer::Yes);  // export this result
    answerSave(target());
    QTest::mouseClick(d->CWBtstart, Qt::LeftButton);
    untilRunEnds();
    ASSERT_EQ(messages().value(1), "PDF File Save Complete!");

    const QString shown = d->lblPIM->Caption();
    // A dash stands for no reading, so this stops the test before the text is turned into a
    // number.
    ASSERT_NE(shown, "-");
    const double dbc = vb::Val(shown);
    EXPECT_LT(dbc, -100.0);
    EXPECT_NE(vb::Format(fieldDbc, "###0.0"), vb::Format(shown, "###0.0")) << "the field screen shows another text";
    const reportreadback::Fields f = readBack(target());
    // For example, -110.0 dBc at 43 dBm gives -67.0 dBm in Pim2; the 0.051 margin covers rounding
    // to one decimal.
    EXPECT_EQ(f.at("Pim1"), vb::Format(dbc, "###0.0"));
    // The same reading in dBm: the dBc level plus the swept carrier's level (43 dBm).
    EXPECT_NEAR(vb::Val(f.at("Pim2")), dbc + 43.0, 0.051) << f.at("Pim2").toStdString();
}
