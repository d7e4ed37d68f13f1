#pragma once
// A main window built without its start-up (the constructor only: menus, status bar, timers),
// over the simulated RF unit on an in-memory port, with the virtual clock and a recording
// dialog responder. The link's frame log is printed when a test fails.
#include "core/LinkFixture.h"
#include "core/util/AppExit.h"
#include "core/state/Hooks.h"
#include "app/FormWiring.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <memory>

class FrameFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        installFormHooks();
        G.Cfg_Read = 1;  // as after the start-up
        appexit::setHook([this](int code) { exitCodes.push_back(code); });
        frame = std::make_unique<frmMDI>();
        port.onDataReceived = nullptr;  // replies are read by the exchange that asked
    }

    void TearDown() override
    {
        forms::unloadAll();
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        appexit::setHook(nullptr);
        LinkFixture::TearDown();
    }

    // Frames of one command the unit received, in order.
    std::vector<std::vector<uint8_t>> framesOf(int command) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : received())
            if (f.size() > 3 && f[3] == command)
                out.push_back(f);
        return out;
    }

    std::unique_ptr<frmMDI> frame;
    std::vector<int> exitCodes;
};
