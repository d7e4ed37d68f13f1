// One activation of the equipment manager on its self-test page, as a menu or the analyzer
// screen's select button brings it to the front: the instrument port closed, COM1 to COM32
// probed (fake ports, three of them present), the settings lists set back, the instrument port
// opened again, the rows set by model type, then the self-test page repainted. The counter
// `probedPorts` confirms the 32 opens of each iteration. Target: under 20 ms.
#include "BenchSupport.h"
#include "FakePorts.h"
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmEQPmanager.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_EquipmentManagerActivation(benchmark::State& state)
{
    QTemporaryDir dir;
    paths::setProgramDir(dir.path() + "/program");
    paths::setDocumentsDir(dir.path() + "/documents");
    QDir().mkpath(dir.path() + "/program");
    dialogs::setResponder([](const dialogs::Request&) { return QString("1"); });
    appexit::setHook([](int) {});
    clk::setReal();

    resetProgramState();
    installFormHooks();
    RfUnitSim unit;
    SimPort port(unit);
    seriallink::setPort(&port);
    port.open();
    FakePorts ports({1, 3, 5});
    seriallink::setPortFactory([&ports] { return ports.make(); });
    G.Com_Port = 5;
    G.Model_Type = 7;
    G.Dual_Rx = 1;

    auto frame = std::make_unique<frmMDI>();
    frame->show();
    hooks().showEquipmentManager(1);
    QCoreApplication::processEvents();
    frmEQPmanager* eqp = forms::get<frmEQPmanager>();
    PTimer* rssiPoll = forms::get<frmMainTop>()->Timer_rssi;  // stopped by every activation

    std::size_t probed = 0;
    for (auto _ : state) {
        ports.clearLog();
        rssiPoll->setEnabled(true);
        eqp->runActivate();
        eqp->Frame2->repaint();
        probed += ports.log().size() / 2;  // an open and a close per port, and the final close
    }
    state.counters["probedPorts"] = benchmark::Counter(static_cast<double>(probed),
                                                       benchmark::Counter::kAvgIterations);
    if (!eqp->Frame2->isVisible())
        state.SkipWithError("the self-test page was not on screen");
    else if (eqp->CmbSerialport->ListIndex() != 2 || !port.isOpen())
        state.SkipWithError("the probe did not find the instrument's port or left it closed");

    forms::unloadAll();
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetProgramState();
    dialogs::clearResponder();
    appexit::setHook(nullptr);
}

} // namespace

BENCHMARK(BM_EquipmentManagerActivation)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
