// The Data Mng pages' costs over one site of 10,000 records (one 30-field line each): the copy of
// all of them to the export file, and a Period deletion of all of them with file.info rewritten.
#include "BenchSupport.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "logbook/HistoryCopy.h"
#include "logbook/HistoryDelete.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sites/CarSiteDb.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 10000;
// Each record file holds this same line, so its date stays 14 February 2025 whatever date the
// file's name carries.
const QString kRecord =
    "2025 02 14,12:00:00,-100.0,-57.0,-75.2,2110.0,2140.0,1930.5,43.0,43.0,1.2k,,PIM-,"
    "S/N 12345678,V00000175,V2.2.3,Windows XP SP3,KT Mobile,Mast,A,Kim,Corvalen,"
    "DOV Irederev Data Log,20240101,CHKSUM,3,-153,10m,OFF,True";

// A program folder with one carrier, one site and its 10,000 records spread over January to
// March 2025, the carrier and the site selected; drive E is a folder beside it.
struct Store {
    QTemporaryDir dir;
    QString site;
    Store()
    {
        resetProgramState();
        paths::setProgramDir(dir.path() + "/program");
        QDir().mkpath(dir.path() + "/program");
        QDir().mkpath(dir.path() + "/usb");
        // Maps drive E to the usb folder: the export to E:\Site Info lands in usb/Site Info, where
        // the copy benchmark removes it.
        textfile::writeLines(paths::inProgramDir("PIM.ini"), {"[Drives]", "E=" + dir.path() + "/usb"});
        textfile::writeLines(cardb::filePath(),
                             {"car\tKT Mobile\t 2110\t 43\t 2140\t 43\t 2080\tTrue\tK1\t0",
                              "site\tMast\tA\t3\tKim\tK1_M1\t\t\t\t"});
        // The order matters: the database file is on disk before it is loaded, and the carrier is
        // selected before the site list is filtered and the site picked from it.
        Load_Car_Site();
        G.Car_Index = 1;
        Filter_Site_List();
        G.Site_Index = 1;
        // The folder's two levels are the codes K1 and K1_M1 from the carrier and site lines
        // above.
        site = paths::inProgramDir("history/K1/K1_M1");
        fill();
    }
    ~Store() { resetProgramState(); }
    // Also called between deletions, so it makes the folder again if needed, truncates files left
    // there and rewrites file.info whole.
    void fill()
    {
        QDir().mkpath(site);
        QStringList names;
        const QDate first(2025, 1, 1);
        for (int k = 0; k < kRecords; ++k) {
            // The day turns over every 90 records and the minute steps once per turn, so no two
            // names clash: k = 9999 gives day 9 and minute 111, Mast_A_20250110_015100.log. The
            // names in file.info are therefore not in date order.
            const QDate day = first.addDays(k % 90);
            const QTime time = QTime(0, 0).addSecs(60 * (k / 90));
            const QString name = QStringLiteral("Mast_A_%1_%2.log")
                                     .arg(day.toString("yyyyMMdd"), time.toString("hhmmss"));
            names << name;
            QFile f(site + "/" + name);
            f.open(QIODevice::WriteOnly);
            f.write(kRecord.toLatin1() + "\r\n");
        }
        textfile::writeLines(site + "/file.info", names);
    }
};

void BM_Copy10000Records(benchmark::State& state)
{
    Store s;
    logbook::CopyJob job;
    job.exportText = "E:\\Site Info\\PIM_Site_all.log";
    job.siteOption = 2;
    job.histOption = 2;
    job.today = QDate(2025, 3, 31);
    for (auto _ : state) {
        const logbook::CopyOutcome out = logbook::History_Copy(job);
        if (out.lines != kRecords) {
            state.SkipWithError(qPrintable("copied " + QString::number(out.lines) + ": " + out.text));
            break;
        }
        // The export is removed off the clock, so each iteration writes a new file.
        state.PauseTiming();
        QFile::remove(s.dir.path() + "/usb/Site Info/PIM_Site_all.log");
        state.ResumeTiming();
    }
}

void BM_PeriodDelete10000Records(benchmark::State& state)
{
    Store s;
    logbook::DeleteJob job;
    job.carOption = 2;
    job.siteOption = 2;
    job.histOption = 4;
    job.today = QDate(2025, 3, 31);
    // The period must span the names fill() gives: offsets 0 to 89 from 1 January 2025 end on 31
    // March. A record outside it would leave the total short of kRecords and end the run with an
    // error.
    job.fromText = "25/01/01";
    job.toText = "25/03/31";
    for (auto _ : state) {
        const logbook::DeleteOutcome out = logbook::History_Delete(job);
        if (out.total != kRecords) {
            state.SkipWithError(qPrintable("deleted " + QString::number(out.total) + ": " + out.text));
            break;
        }
        // Without this refill the next iteration would find no records to delete; its cost, 10,000
        // files written, stays out of the result.
        state.PauseTiming();
        s.fill();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Copy10000Records)->Unit(benchmark::kMillisecond)->Iterations(10);
// The count is fixed because the library would otherwise choose it from the timed part alone, with
// an untimed refill added to each iteration.
BENCHMARK(BM_PeriodDelete10000Records)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, before Google Benchmark rejects those it
    // does not know.
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
