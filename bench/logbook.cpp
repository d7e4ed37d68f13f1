// The history subsystem's costs: one data-log record appended to a site's store, the history
// viewer opened on a site of 10,000 records, and one filled PDF report written (the record
// report of template Form1, and the print form's Form2 with its 884 x 410 graph picture).
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "logbook/DataLog.h"
#include "logbook/PdfReport.h"
#include "logbook/ReportFields.h"
#include "logbook/ReportFiles.h"
#include "logbook/ui/frmhistory.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Entry 0 is a blank, so the values count from 1. Entry 8 here ("KT") and entry 5 of kSite
// ("KT_M1") are also the folder names the viewer's benchmark puts its files under.
const QStringList kCarrier = {"", "KT Mobile", "2110", "43", "2140", "43", "", "", "KT", "", ""};
const QStringList kSite = {"", "Mast", "A", "3", "Kim", "KT_M1", "", "", "", "", ""};
// Thirty comma-separated fields, the twelfth empty. report() copies them by position up to index
// 29, so dropping one would send its last read past the end of the list.
const QString kRecord =
    "2024 12 31,23:59:58,-100.0,-57.0,-75.2,2110.0,2140.0,1930.5,43.0,43.0,1.2k,,PIM-,"
    "S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile,Mast,A,Kim,Corvalen,"
    "DOV Irederev Data Log,20240101,CHKSUM,3,-153,10m,OFF,True";

// A fresh program state in a temporary program folder, the selection served by the hooks.
struct Setting {
    // As a member it outlives the destructor's body, and the folder goes with all its files only
    // after that.
    QTemporaryDir dir;
    Setting()
    {
        resetProgramState();
        installFormHooks();
        paths::setProgramDir(dir.path() + "/program");
        paths::setDocumentsDir(dir.path() + "/documents");
        QDir().mkpath(dir.path() + "/program");
        QDir().mkpath(dir.path() + "/documents");
        reportfiles::setShippedDir(QStringLiteral(PIM_BINARY_DIR "/src/app/report-files"));
        // No one is there to answer a dialog during a run: a message gets "1", other kinds get a
        // null string.
        dialogs::setResponder([](const dialogs::Request& r) {
            return r.kind == dialogs::Kind::Message ? QString("1") : QString();
        });
        // Assigned after installFormHooks, so these fixed answers stand whatever it installed.
        hooks().selectedCarrier = [] { return kCarrier; };
        hooks().selectedSite = [] { return kSite; };
        hooks().fieldReadouts = [](logbook::FieldReadouts& r) {
            r = {"-103.6", "-60.6", "-75.2", "2110.0", "2140.0", "43.0", "43.0"};
        };
    }
    ~Setting()
    {
        dialogs::clearResponder();
        reportfiles::setShippedDir(QString());
        clk::setReal();
        resetProgramState();
    }
};

void BM_DataLogRecord(benchmark::State& state)
{
    Setting s;
    // The virtual clock moves only when told, so record times do not depend on how fast the loop
    // runs: 00:00:00, then 00:00:01 and so on.
    clk::setVirtual(QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)));
    for (auto _ : state) {
        if (logbook::Write_Data_Log() != logbook::LogResult::Written)
            state.SkipWithError("the record was not written");
        state.PauseTiming();
        clk::advance(1000);  // every record a file of its own
        state.ResumeTiming();
    }
}

void BM_ViewerOpen10000Records(benchmark::State& state)
{
    Setting s;
    const QString site = paths::inProgramDir("history/KT/KT_M1");
    QDir().mkpath(site);
    QStringList names;
    for (int k = 0; k < 10000; ++k) {
        // Padding to six digits keeps name order and number order the same: k = 42 gives
        // Mast_A_20241231_000042.log.
        const QString name = QStringLiteral("Mast_A_20241231_%1.log").arg(k, 6, 10, QChar('0'));
        names << name;
        // Only the newest page's files are read at the opening; all exist as in a real store.
        textfile::appendLines(site + "/" + name, {kRecord});
    }
    textfile::writeLines(site + "/file.info", names);
    for (auto _ : state) {
        frmhistory* v = forms::get<frmhistory>();
        v->Show();
        v->Form_Activate();
        // 10,000 names at ten to a page make 1000 pages; another caption means the index was not
        // taken in whole.
        if (v->Text1->Caption() != "Page 1/1000")
            state.SkipWithError("the viewer did not open on 1000 pages");
        state.PauseTiming();
        v->Hide();
        // Events still queued from showing and hiding are handled here, outside the measured time
        // of the next opening.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    forms::unloadAll();
    // processEvents does not deliver deferred deletions at this level, so they are sent by hand,
    // while the Setting and its folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void report(benchmark::State& state, bool printForm)
{
    Setting s;
    logbook::RecordRow r;
    const QStringList parts = kRecord.split(',');
    // split keeps empty parts, so the blank field holds its place and the later ones keep their
    // indexes.
    for (int i = 0; i < 30; ++i)
        r[i] = parts[i];
    QImage graph(884, 410, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before the curve is drawn.
    graph.fill(Qt::white);
    // The sine swings about the middle row, 205, and stays within rows 106 to 304, inside the 410
    // rows.
    for (int x = 0; x < graph.width(); ++x)
        graph.setPixel(x, 205 + int(100 * std::sin(x / 40.0)), qRgb(0, 0, 200));
    logbook::PrintSummary summary;
    summary.bw = "1.2 KHz";
    const QString target = paths::join(paths::documentsDir(), "report.pdf");
    for (auto _ : state) {
        logbook::ReportJob job;
        job.templateName = printForm ? "Report Form2.pdf" : "Report Form1.pdf";
        // The fields are built inside the loop, so their cost counts as part of the report.
        job.fields = printForm ? logbook::printReportFields(summary, 1930.5, "12345678",
                                                            "V00000175", "20240101", graph)
                               : logbook::recordReportFields(r);
        job.namePart = "Mast A 3";
        // Hands back a fixed path in place of a file prompt; each round writes to the same file.
        job.askFile = [&target](const QString&, const QString&) { return target; };
        if (logbook::runReport(job) != logbook::ReportOutcome::Saved)
            state.SkipWithError("the report was not saved");
    }
    // Size of the last round's file, read before the Setting removes the folder.
    state.counters["bytes"] = double(QFile(target).size());
}

void BM_RecordReport(benchmark::State& state) { report(state, false); }
void BM_PrintReportWithGraph(benchmark::State& state) { report(state, true); }

} // namespace

BENCHMARK(BM_DataLogRecord)->Unit(benchmark::kMicrosecond);
// A fixed count spares the library's trial runs, each of which would write the 10,000 files again.
BENCHMARK(BM_ViewerOpen10000Records)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RecordReport)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PrintReportWithGraph)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
