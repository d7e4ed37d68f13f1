// The equipment manager's activation (the serial port probe, the settings lists back to the
// shared settings, the rows of the self-test page the unit has) and the SELFTEST button.
#include "sites/ui/frmEQPmanager.h"

#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "engine/EscapedException.h"
#include "platform/SerialPortBase.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMainTop.h"
#include "sites/EqpSettings.h"
#include "sites/SelfTestRows.h"

namespace {
constexpr int kLastProbedPort = 32;

// The aging run asked to stop; it sends its off frames as it takes the request.
coro::Task<> stopAging()
{
    run::owner().stop(run::Why::AgingEnd);
    co_return;
}
} // namespace

void frmEQPmanager::Form_Activate()
{
    hook::call(hooks().windowSet);
    // The instrument port stays closed until the probe is over: nothing is sent meanwhile.
    seriallink::port().close();
    PTimer* rssi = forms::get<frmMainTop>()->Timer_rssi;
    Rssi_Was_Running = rssi->Enabled() && !run::owner().runOn() ? 1 : 0;
    rssi->setEnabled(false);

    probePorts();

    Cmbfilterbw->setListIndex(G.Band_Width);
    cmbsound->setListIndex(eqpsettings::soundIndex(G.Sound_Set));
    cmbUnit->setListIndex(G.Unit_dBm);
    cmbAging->setListIndex(G.Aging_Time);

    // Opened again as it was set up; a failure shows at the next command's time-out.
    seriallink::port().open();
    setRowVisibility();
}

void frmEQPmanager::probePorts()
{
    // The list holds the ports of this probe only.
    CmbSerialport->Clear();
    int noted = -1;
    CWSerial5 = seriallink::makePort();
    CWSerial5->onError = [this](const QString& text) { CWSerial5_Error(text); };
    for (int port = 1; port <= kLastProbedPort; ++port) {
        CWSerial5->commPort = port;
        // A failed open counts as the error event, whether or not the port raised one.
        if (!CWSerial5->open())
            Port_Open_Failed = 1;
        if (Port_Open_Failed == 0) {
            CmbSerialport->AddItem(eqpsettings::comPortEntry(port));
            if (port == G.Com_Port)
                noted = CmbSerialport->ListCount() - 1;
        }
        Port_Open_Failed = 0;
        CWSerial5->close();
    }
    CmbSerialport->setListIndex(noted >= 0 ? noted : 0);
    CWSerial5->close();
    CWSerial5->onError = nullptr;
    CWSerial5.reset();
}

void frmEQPmanager::setRowVisibility()
{
    const selftestrows::Rows rows = selftestrows::rowsFor(G.Model_Type, G.Serial_No, G.Dual_Rx, G.Dual_Tx);
    for (int k = 17; k <= 23; ++k)
        lblrequest(k).setVisible(k < 17 + rows.fans);
    if (rows.fanCaption) {
        Label1(14).setVisible(*rows.fanCaption);
        CWButton2(19).setVisible(*rows.fanCaption);
    }
    if (rows.secondLo) {
        Label1(22).show();
        lblrequest(10).show();
        CWButton2(22).show();
    }
}

void frmEQPmanager::CWbtnselftest_ValueChanged(bool value)
{
    // Not while the program leaves: the restart or the close owns the link then.
    if (!value || !leaving::mayStart())
        return;
    const run::Owner& owner = run::owner();
    // A run starting or stopping has no step that would serve the request and no pause for a
    // report of its own: the press is not taken (it may be pressed again once the run is on or
    // off).
    if (owner.settling())
        return;
    // A measurement run (frequency, time or sweep) holds the request for its next step, whose
    // loop serves it (selfTestService).
    if (owner.runOf(run::Kind::Measure) || owner.runOf(run::Kind::Sweep)) {
        G.Self_Test_Busy = 1;
        return;
    }
    // An aging run has no step to serve it: the report is read at once, its exchanges queued
    // with the aging run's own, its carriers left as they are; a read under way takes the press.
    if (owner.runOf(run::Kind::Aging)) {
        if (m_agingSelfTest && !m_agingSelfTest->finished())
            return;
        // An exception that escapes the read ends the aging run as a run-time error does: its
        // stop, then the alert once its carriers are off.
        m_agingSelfTest = std::make_unique<coro::Started>(engine::endsAsAnError(selfTest(), [] {
            return stopAging();
        }), [] {});
        m_agingSelfTest->start();
        return;
    }
    // With no run on it is a run of its own, which the owner knows while its exchange waits; a
    // fault-location measurement keeps the link to itself (the request is not held).
    // An exception that escapes it ends it as a run-time error does: there are no carriers to
    // switch off, the alert follows its end.
    run::owner().startSequence(run::Kind::SelfTest, run::Who::Program,
                               [] { return engine::endsAsAnError(selfTest(), {}); });
}

void frmEQPmanager::CWSerial5_Error(const QString&) { Port_Open_Failed = 1; }
