#pragma once
// The equipment manager in a main window built without its start-up, over the simulated unit on
// the in-memory instrument port, with fake probe ports; the main field and analyzer screens it
// reaches (unit, sound indicator, RSSI timer) are loaded first, with the RSSI poll stopped.
#include "FakePorts.h"
#include "core/state/RunOwner.h"
#include "core/ui/FrameFixture.h"
#include "platform/Clock.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "sites/ui/frmEQPmanager.h"

class EqpFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        seriallink::setPortFactory([this] { return ports.make(); });
        forms::get<frmMain>();
        field()->Timer_rssi->setEnabled(false);
        soundShownAtStart = field()->lbaud->ForeColor();
        unit.clearLog();
        G.Reply_Ok = 1;  // the last exchange is complete
    }

    // Loads the manager (hidden, as the start-up does).
    frmEQPmanager* load() { return forms::get<frmEQPmanager>(); }

    // Shows the manager as the menu does (0 settings, 1 self test) and lets its activation run.
    frmEQPmanager* show(int page)
    {
        frame->show();
        hooks().showEquipmentManager(page);
        clk::advance(10);
        return forms::get<frmEQPmanager>();
    }

    // Another screen becomes active, then the manager again: its activation runs once more.
    frmEQPmanager* showAgain(int page)
    {
        forms::get<frmMain>()->Show();
        clk::advance(10);
        return show(page);
    }

    // Lets a self-test run of its own (no run on) end: its replies come on the program clock.
    static void selfTestEnds()
    {
        const qint64 t0 = clk::elapsedMs();
        while (run::owner().runOf(run::Kind::SelfTest) && clk::elapsedMs() - t0 < 10000)
            clk::advance(10);
    }

    // Selects an entry of a list as the operator does (its Change handler runs).
    static void choose(VbComboBox* list, int index) { list->setCurrentIndex(index); }

    static frmMainTop* field() { return forms::get<frmMainTop>(); }
    // The unit the analyzer screen shows its IM results in: "dBc" or "dBm".
    static QString analyzerUnit() { return forms::get<frmMain>()->lblimunit(0).Caption(); }
    // The sound indicator's colour: light grey while the alarm sound is off, else black.
    static QColor soundShown() { return field()->lbaud->ForeColor(); }
    static bool rssiOn() { return field()->Timer_rssi->Enabled(); }
    static void setRssiOn(bool on) { field()->Timer_rssi->setEnabled(on); }

    FakePorts ports{{1, 3, 5}};
    QColor soundShownAtStart;
};
