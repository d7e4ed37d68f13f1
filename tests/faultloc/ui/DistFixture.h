#pragma once
// The program started to its main field screen (WCDMA) against the simulated RF unit on the
// virtual clock, with a Cable.dat of three cables, and the distance-to-PIM screen and the VSWR
// line monitor one call away.
// The hooks the fault-location screens call on other screens are recorded.
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/AwaitedRun.h"
#include "common/ProgramFixture.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

class DistFixture : public ProgramFixture<> {
protected:
    DistFixture() : ProgramFixture(5) {}

    static constexpr const char* kCables = "Flex141\t0.85\t0.0721\r\n"
                                           "LDF4-50A\t0.88\t0.07210\r\n"
                                           "RG 58 \t0.66\t0.5\r\n";

    void SetUp() override
    {
        ProgramFixture::SetUp();
        testsupport::writeAll(cableFile(), kCables);
        frmMDI::Start();
        settle(3);
        recordHooks();
        G.Tx_Level = {43.0f, 43.0f};
    }

    // The hooks that other screens install, recorded here.
    void recordHooks()
    {
        hooks().showFieldScreen = [this] { ++fieldShown; };
    }

    // Shows the screen as the field screen's button and the Tool menu do; its activation runs.
    frmDist* openDist()
    {
        hook::call(hooks().showDistance);
        settle(1);
        unit.clearLog();
        box.responder.seen.clear();
        return forms::get<frmDist>();
    }

    // Shows the VSWR line monitor as the field screen's VSWR button does; its activation runs.
    frmPFD_VSWR* openVswr()
    {
        hook::call(hooks().showVswrMonitor);
        settle(1);
        unit.clearLog();
        box.responder.seen.clear();
        return forms::get<frmPFD_VSWR>();
    }

    // A press of a push button: on, then off at the release.
    static void press(CWButton* b)
    {
        b->setValue(true);
        b->setValue(false);
    }

    // A press of Start returns once its run is under way: its run to its end, and what comes
    // after it (the export question).
    static void untilRunEnds() { ASSERT_TRUE(testsupport::untilRunEnds()) << "the run ended"; }

    QString cableFile() const { return box.file("Cable.dat"); }
    QStringList messages() const { return box.responder.messageTexts(); }

    void placeFault(double metres, double vf)
    {
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = metres;
        line.velocityFactor = vf;
        unit.setLine(line);
    }

    // The parameter screen's cable editor is open in front: its cable frame shown, the
    // carrier and switch panels hidden.
    static bool cableEditorOpen()
    {
        frmParameter* par = forms::frmParameter_();
        return par->isVisible() && par->Frame_cable(0).isVisibleTo(par) &&
               !par->Picture6(2).isVisibleTo(par);
    }
    // The carrier and switch panels the cable editor hid are shown again.
    static bool parameterPanelsBack()
    {
        frmParameter* par = forms::frmParameter_();
        return par->Picture6(2).isVisibleTo(par) && par->Picture6(3).isVisibleTo(par) &&
               par->Picture6(5).isVisibleTo(par);
    }

    int fieldShown = 0;
};
