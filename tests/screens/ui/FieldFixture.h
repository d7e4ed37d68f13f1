#pragma once
// The program started to its main field screen against the simulated RF unit (WCDMA, band code
// 0) on an in-memory port, on the virtual clock, with a recording dialog responder and a counter
// of data-log records. The link's frame log is printed when a test fails.
#include "SimPort.h"
#include "app/FormWiring.h"
#include "common/ProgramFixture.h"
#include "common/StandInRf.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/ProgramState.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "core/util/AppExit.h"
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

// The simulated unit's port with a switch that puts other reply bytes on the line: a unit that
// answers a command with a short frame or garbage.
class ReplyEditPort : public SimPort {
public:
    using SimPort::SimPort;
    // Given a frame the program wrote, the bytes to answer with instead of the unit's reply;
    // nullopt lets the unit answer.
    std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>& frame)> replace;

    bool writeFrame(const uint8_t* bytes, std::size_t count) override
    {
        if (replace && isOpen()) {
            if (const auto reply = replace(std::vector<uint8_t>(bytes, bytes + count))) {
                inject(reply->data(), reply->size(), 0);
                return true;
            }
        }
        return SimPort::writeFrame(bytes, count);
    }
};

class FieldFixture : public ProgramFixture<ReplyEditPort> {
protected:
    FieldFixture() : ProgramFixture(5) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        hooks().writeDataLog = [this] { ++records; };
        if (startProgram()) {
            frmMDI::Start();
            settle(2);
            engineStandIn();
        }
    }

    // The analyzer screen's RF switch without the measurement it runs: these tests check the
    // field screen's own part of RF on and off; the engine behind frmMain.CWbtngen has its own.
    static void engineStandIn()
    {
        testsupport::rfWorkStandsAside();
    }

    // The screen's RF state as its RF press asks the run's owner for it, without the press's
    // frequency check.
    static void fieldRf(bool on)
    {
        if (on)
            run::owner().start(forms::get<frmMain>()->runKind(), run::Who::FieldTouch);
        else
            run::owner().stop(run::Why::FieldTouch);
    }

    // False: the test starts the program itself (after changing the unit, say).
    virtual bool startProgram() const { return true; }

    frmMainTop* field() const { return forms::get<frmMainTop>(); }
    // The main field screen's activation to its end: its exchanges are awaited, so program time
    // moves on until the last one has had its reply and what waited for the activation has run.
    void activate(frmMainTop* f = nullptr)
    {
        const QPointer<frmMainTop> screen = f ? f : field();
        screen->Form_Activate();
        // A restart it decided unloads the screen.
        for (int i = 0; i < 6000 && screen && screen->activationUnderWay(); ++i)
            clk::advance(10);
        clk::advance(0);
    }
    // The main field screen's RSSI poll off, so that only the frames a test asks for are sent.
    void quiet()
    {
        field()->Timer_rssi->setEnabled(false);
        unit.clearLog();
        box.responder.seen.clear();
    }

    // Frames the unit received since its log was cleared.
    std::vector<std::vector<uint8_t>> received() const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : unit.log())
            out.push_back(r.bytes);
        return out;
    }

    // (command, first data byte) of every frame received; -1 for a frame without data.
    std::vector<std::pair<int, int>> commands() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : received())
            out.emplace_back(f[3], f.size() > 7 ? f[5] : -1);
        return out;
    }

    QStringList messages() const { return box.responder.messageTexts(); }

    // Selects a carrier record (numbers as the record editor writes them) and, unless `site` is
    // false, one of its sites.
    static void select(const char* f1, const char* p1, const char* f2, const char* p2,
                       const char* im, bool site = true)
    {
        G.Car_List = {{"car", "Carrier", f1, p1, f2, p2, im, "True", "C1", "0", ""}};
        G.Car_Index = 1;
        G.Car_Site_List = {
            {"site", "Seoul Tower", "Feed 12", "Alpha", "Kim", "C1_S1", "", "", "", "", ""}};
        G.Site_Index = site ? 1 : 0;
    }

    int records = 0;
};
