// One point of the time plot on the analyzer screen with full traces: both receive bands' time
// graphs hold 3600 points in each of four slots, and one step adds a point to each band
// (Time_Plot_Add, Time_Plot_Add2) and draws both graphs. Counter `drawn_ms` is the part spent
// drawing (the graphs' sync and replot, the paint events).
#include "BenchSupport.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 3600;
constexpr double kStep = 0.05;  // s between points

void BM_TimePlotPoint(benchmark::State& state)
{
    QTemporaryDir dir;
    paths::setProgramDir(dir.path() + "/program");
    paths::setDocumentsDir(dir.path() + "/documents");
    QDir().mkpath(dir.path() + "/program");
    QFile::copy(QStringLiteral(PIM_SOURCE_DIR) + "/tests/core/data/ktrn_wcdma.cfg",
                dir.path() + "/program/KTRN.CFG");
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    appexit::setHook([](int) {});
    clk::setReal();

    RfUnitSim unit;
    unit.setBandCode(0);
    SimPort port(unit);
    G = {};
    installFormHooks();
    seriallink::setPort(&port);
    frmMDI::Start();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    frmMain* a = forms::get<frmMain>();
    a->Show();
    G.Dual_Rx = 1;
    G.Time_Axis = 60;
    G.Im_First_Order = 3;
    G.Im_First_Order2 = 3;
    for (VbComboBox* l : {a->Cmbim, a->Cmbim2}) {
        l->Clear();
        l->AddItem("ALL");
        for (int o : {3, 5, 7, 9})
            l->AddItem("IM  " + QString::number(o));
        l->setListIndex(0);
    }
    a->CWbtnmode(1).setValue(true);
    short view = 0;
    a->Graph_Set(view);
    for (int k = 0; k < 4; ++k) {
        G.Meas_Val[std::size_t(12 + 2 * k)] = -120.0f - 5 * k;
        G.Meas_Val2[std::size_t(12 + 2 * k)] = -125.0f - 5 * k;
    }
    for (CWGraph* g : {a->CWGraph2, a->CWGraph7})
        g->ClearData();
    double t = 0;
    for (int i = 0; i < kPoints; ++i, t += kStep) {
        a->Time_Plot_Add(0, float(t));
        a->Time_Plot_Add2(0, float(t));
    }
    for (CWGraph* g : {a->CWGraph2, a->CWGraph7})
        g->Refresh();
    QCoreApplication::processEvents();

    double drawnMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        a->Time_Plot_Add(0, float(t));
        a->Time_Plot_Add2(0, float(t));
        const qint64 added = timer.nsecsElapsed();
        a->CWGraph2->Refresh();
        a->CWGraph7->Refresh();
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        drawnMs += ms - added / 1e6;
        state.SetIterationTime(ms / 1000.0);
        t += kStep;
    }
    state.counters["drawn_ms"] = drawnMs / static_cast<double>(state.iterations());
    state.counters["points"] = a->CWGraph2->Plots(1).PointCount();

    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seriallink::setPort(nullptr);
    dialogs::clearResponder();
    appexit::setHook(nullptr);
}

} // namespace

BENCHMARK(BM_TimePlotPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
