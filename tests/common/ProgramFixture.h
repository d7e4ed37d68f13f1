#pragma once
// The program against the simulated RF unit on an in-memory port, on the virtual clock, in a
// sandbox folder: what the tests that start the program share. SetUp clears the program's state,
// wires every subsystem's hooks, puts the port in place, records the program's exit codes instead
// of exiting, and gives the unit band code 0 and the sandbox the WCDMA KTRN.CFG; the test or its
// fixture then starts the program (frmMDI::Start). TearDown prints the link's frame log when the
// test failed, unloads every form and clears the state again.
#include "RfUnitSim.h"
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/ProgramState.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

template <class Port = SimPort>
class ProgramFixture : public ::testing::Test {
protected:
    // `seed`: the simulated unit's noise.
    explicit ProgramFixture(int seed) : unit(seed) {}

    void SetUp() override
    {
        resetProgramState();
        installFormHooks();
        seriallink::setPort(&port);
        appexit::setHook([this](int code) { exitCodes.push_back(code); });
        unit.setBandCode(0);  // WCDMA
        QFile::copy(QStringLiteral(PIM_TESTS_DIR "/core/data/ktrn_wcdma.cfg"), box.file("KTRN.CFG"));
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "Frame log of the link:\n"
                      << seriallink::frameLog().dump().toStdString() << std::flush;
        forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        port.onDataReceived = nullptr;
        resetProgramState();
        appexit::setHook(nullptr);
    }

    frmMDI* frame() const { return forms::loaded<frmMDI>() ? forms::get<frmMDI>() : nullptr; }

    // Program time passes a second at a time: queued work and timers run.
    void settle(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i)
            clk::advance(1000);
    }

    testsupport::Sandbox box;
    RfUnitSim unit;
    Port port{unit};
    std::vector<int> exitCodes;
};
