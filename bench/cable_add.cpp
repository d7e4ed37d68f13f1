// The cable editor's Save on a Cable.dat of 10,000 cables, far beyond an operator's table, in no
// order in the file. The goal: Cable_Add (read the file afresh, add the typed cable, sort, write
// it atomically) under 50 ms.
//  - cable_add: the cable editor's Cable_Add, the file set back to its 10,000 cables before each run
//  - table_load: the cable editor's Cable_Table_Load, the read of the editor's activation
#include "BenchSupport.h"
#include "app/FormWiring.h"
#include "core/state/ProgramState.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmParameter.h"
#include "sites/CableFile.h"
#include "sites/ui/CableEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCables = 10000;

// A fixed shuffle of 0 .. n - 1, so the file is in no order.
int shuffled(int k, int n) { return static_cast<int>((static_cast<long long>(k) * 7919 + 13) % n); }

QStringList cableLines()
{
    QStringList lines;
    for (int k = 0; k < kCables; ++k) {
        const int c = shuffled(k, kCables);
        lines << QStringLiteral("Cable %1 LDF\t0.%2\t0.0%3").arg(c, 5, 10, QChar('0')).arg(60 + c % 30).arg(c % 900 + 100);
    }
    return lines;
}

struct Editor {
    QTemporaryDir dir;
    QStringList lines = cableLines();
    frmParameter* par = nullptr;
    Editor()
    {
        paths::setProgramDir(dir.path());
        paths::setDocumentsDir(dir.path());
        resetProgramState();
        installFormHooks();
        dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
        par = forms::frmParameter_();
        par->txt_Cable_data(0).setText("Cable 05000 added");
        par->txt_Cable_data(1).setText("85.57");
        par->txt_Cable_data(2).setText("0.0721");
        restore();
    }
    ~Editor()
    {
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs::clearResponder();
    }
    void restore() { textfile::writeLines(CableFile::programFile().path(), lines); }
};

void BM_CableAdd(benchmark::State& state)
{
    Editor e;
    bool ok = true;
    for (auto _ : state) {
        e.restore();
        QElapsedTimer t;
        t.start();
        ok = CableEditor::of(*e.par)->Cable_Add() && ok;
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    if (!ok)
        state.SkipWithError("the add failed");
    state.counters["cables"] = CableEditor::of(*e.par)->Cable_Last + 1;
}

void BM_TableLoad(benchmark::State& state)
{
    Editor e;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        CableEditor::of(*e.par)->Cable_Table_Load();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.counters["cables"] = CableEditor::of(*e.par)->Cable_Last + 1;
}

} // namespace

BENCHMARK(BM_CableAdd)->Name("cable_add")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoad)->Name("table_load")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
