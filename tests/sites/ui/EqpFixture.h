#pragma once
// The equipment manager in a main window built without its start-up, over the simulated unit on
// the in-memory instrument port, with fake probe ports and the main field and analyzer screen
// routines it reaches (unit, sound indicator, RSSI timer) recorded.
#include "FakePorts.h"
#include "core/ui/FrameFixture.h"
#include "platform/Clock.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "sites/ui/frmEQPmanager.h"

class EqpFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        seriallink::setPortFactory([this] { return ports.make(); });
        Hooks& h = hooks();
        h.changeUnit = [this](int unit) { units.push_back(unit); };
        h.soundIndicatorOff = [this](bool off) { soundOff.push_back(off); };
        h.rssiTimerEnabled = [this] { return rssiOn; };
        h.setRssiTimerEnabled = [this](bool on) { rssiOn = on; };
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

    // Selects an entry of a list as the operator does (its Change handler runs).
    static void choose(VbComboBox* list, int index) { list->setCurrentIndex(index); }

    FakePorts ports{{1, 3, 5}};
    std::vector<int> units;      // arguments of frmMain.Change_Unit
    std::vector<bool> soundOff;  // frmMainTop.lbaud greyed (true) or black
    bool rssiOn = false;         // frmMainTop.Timer_rssi.Enabled
};
