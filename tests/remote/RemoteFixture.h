#pragma once
// The interpreters' fixture: a fake target in a known state, the shared variables reset, and a
// command channel that records the replies as the client would read them.
#include "FakeTarget.h"
#include "core/state/ProgramState.h"
#include "remote/RemoteCommands.h"

#include <gtest/gtest.h>

namespace remotetest {

class RecordingIo : public remote::CommandIo {
public:
    QByteArray out;
    bool runFinishes = true;     // the RF run sent its first "1"
    bool runActive = false;      // a SET RF ON of this client runs
    int captureWaits = 0;
    void reply(const QString& text) override { out += text.toLatin1() + "\r\n"; }
    void rfRunStarting() override { out += "<run>"; }
    void awaitRunStart(const QString& failed) override
    {
        if (runFinishes)
            return reply("1");
        G.Remote_Err = failed;
        reply("0");
    }
    bool awaitRunEnd() override { return runActive; }
    void awaitCapture() override { ++captureWaits; }
};

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramState();
        t = FakeTarget{};
        G.Tx_Start = {0, 2110, 2110};
        G.Tx_Stop = {0, 2170, 2170};
        G.Band_Width = 2;
        G.Remote_Mode = 1;
        G.Remote_Err = "prev";
        G.Model_Code = "Z7Q";
        G.Serial_No = "12345678";
        G.Unit_Band = "WCDMA";
        t.lists[0] = {"IM 3", "IM 5", "IM 7"};
        t.lists[1] = {"ALL", "IM  3", "IM  5"};
        t.lists[2] = {"ALL", "IM  3"};
        t.listIdx[0] = 1;
        t.listIdx[1] = 0;
        t.listIdx[2] = 1;
    }
    void TearDown() override { resetProgramState(); }

    QByteArray run(const QString& line)
    {
        io.out.clear();
        remote::runLine(line, t, io);
        return io.out;
    }

    FakeTarget t;
    RecordingIo io;
};

} // namespace remotetest
