// The carrier/site database at a size well beyond an operator's: 100 carriers with 100 sites
// each (10,000 sites), in no order in the file. The goals: load with both sorts, one filter and
// one save each under 50 ms; one page step of the carrier/site list with its repaint on the
// offscreen screen under 20 ms.
//  - load_and_sort: Load_Car_Site, Sort_Car_List, Sort_Site_List (what every list activation does)
//  - filter: Filter_Site_List for one carrier
//  - save: Save_Car_Site (Car_Count x Site_Count ownership tests and the atomic write)
//  - page_step: the next-page button of the list shown in the main window, then its repaint
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ui/Form.h"
#include "sites/CarSiteDb.h"
#include "sites/ui/FrmSelect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kCarriers = 100;
constexpr int kSitesPerCarrier = 100;

// A fixed shuffle of 0 .. n - 1 (a linear congruential walk), so the file is in no order.
int shuffled(int k, int n) { return static_cast<int>((static_cast<long long>(k) * 7919 + 13) % n); }

// CARSEL.INI of the benchmark: carrier lines, then every site line in shuffled order.
QStringList fileLines()
{
    QStringList lines;
    for (int k = 0; k < kCarriers; ++k) {
        const int c = shuffled(k, kCarriers);
        lines << QStringLiteral("car\tCarrier %1\t 2110\t 43\t 2170\t 43\t 2050\tTrue\tC%2\t0").arg(c, 3, 10, QChar('0')).arg(c + 1);
    }
    const int sites = kCarriers * kSitesPerCarrier;
    for (int k = 0; k < sites; ++k) {
        const int s = shuffled(k, sites);
        const int carrier = s % kCarriers + 1;
        const int number = s / kCarriers + 1;
        lines << QStringLiteral("site\tSite %1\tFeeder %2\tSector %3\tengineer\tC%4_S%5\tinfo one\tinfo two\t\t")
                     .arg(s, 5, 10, QChar('0'))
                     .arg(number % 4)
                     .arg(number % 3 * 120)
                     .arg(carrier)
                     .arg(number);
    }
    return lines;
}

struct Database {
    QTemporaryDir dir;
    Database()
    {
        paths::setProgramDir(dir.path());
        paths::setDocumentsDir(dir.path());
        textfile::writeLines(cardb::filePath(), fileLines());
    }
};

template <class F>
void timed(benchmark::State& state, F&& step)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}

void BM_LoadAndSort(benchmark::State& state)
{
    Database db;
    timed(state, [] {
        Load_Car_Site();
        Sort_Car_List();
        Sort_Site_List();
    });
    state.counters["carriers"] = G.Car_Count;
    state.counters["sites"] = G.Site_Count;
}

void BM_Filter(benchmark::State& state)
{
    Database db;
    Load_Car_Site();
    Sort_Car_List();
    Sort_Site_List();
    G.Car_Index = kCarriers / 2;
    timed(state, [] { Filter_Site_List(); });
    state.counters["sites_of_carrier"] = G.Car_Site_Count;
}

void BM_Save(benchmark::State& state)
{
    Database db;
    Load_Car_Site();
    Sort_Car_List();
    Sort_Site_List();
    bool ok = true;
    timed(state, [&ok] { ok = Save_Car_Site().ok && ok; });
    if (!ok)
        state.SkipWithError("the save failed");
}

void BM_PageStep(benchmark::State& state)
{
    Database db;
    resetProgramState();
    installFormHooks();
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    auto frame = std::make_unique<frmMDI>();
    frame->resize(1024, 600);
    frame->show();
    FrmSelect* list = forms::get<FrmSelect>();
    G.Select_Kind = SelectKind::Carriers;
    list->Open(false, true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    timed(state, [list] {
        CWButton& step = list->Car_Page < list->Car_Page_Count ? list->CWBtn_pagedown(0) : list->CWBtn_pageup(1);
        step.setValue(true);
        step.setValue(false);
        list->repaint();
    });
    state.counters["pages"] = list->Car_Page_Count;
    forms::unloadAll();
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs::clearResponder();
}

} // namespace

BENCHMARK(BM_LoadAndSort)->Name("load_and_sort")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Name("filter")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Name("save")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageStep)->Name("page_step")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
