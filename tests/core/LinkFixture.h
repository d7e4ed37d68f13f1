#pragma once
// A test fixture with the simulated RF unit on an in-memory port behind the link, the virtual
// clock and a recording dialog responder. The link's frame log is printed when a test fails.
#include "SimPort.h"
#include "common/TestSupport.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/link/RfCommands.h"
#include "core/link/SerialLink.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <iostream>
#include <vector>

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        seriallink::setPort(&port);
        port.open();
        G.Flush_Rx = 1;
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "Frame log of the link:\n"
                      << seriallink::frameLog().dump().toStdString() << std::flush;
        port.onDataReceived = nullptr;
        resetProgramState();
    }

    // A fresh exchange within one test: shared state, faults, logs and the line cleared.
    void freshCase()
    {
        G = {};
        G.Flush_Rx = 1;
        unit.clearFaults();
        unit.clearLog();
        port.close();
        port.open();
        port.clearWrites();
        box.responder.seen.clear();
        seriallink::frameLog().clear();
    }

    // Frames the unit received, as bytes.
    std::vector<std::vector<uint8_t>> received() const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : unit.log())
            out.push_back(r.bytes);
        return out;
    }

    // Rx_Buf positions 1..n.
    std::vector<uint8_t> rx(int n) const
    {
        return std::vector<uint8_t>(G.Rx_Buf.begin() + 1, G.Rx_Buf.begin() + 1 + n);
    }

    QStringList messages() const { return box.responder.messageTexts(); }

    testsupport::Sandbox box;
    RfUnitSim unit{7};
    SimPort port{unit};
};

// "RS-232C communication error", CR LF, reason, " (", command, ")".
inline QString rs232(const QString& reason, const QString& cmdHex)
{
    return "RS-232C communication error\r\n" + reason + " (" + cmdHex + ")";
}
