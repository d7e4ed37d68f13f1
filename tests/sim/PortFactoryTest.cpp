// The ports the program makes besides the instrument port: the link's default factory (a
// CWSerial that maps COMn by [Ports] of PIM.ini) and the fake factory of the tests.
#include "FakePorts.h"
#include "PtyServer.h"
#include "RfUnitSim.h"
#include "common/TestSupport.h"
#include "core/link/SerialLink.h"
#include "core/state/ProgramState.h"

#include <gtest/gtest.h>

TEST(PortFactory, DefaultPortOpensTheDeviceOfItsNumberAndReportsAMissingOne)
{
    resetProgramState();
    testsupport::Sandbox box{false};
    RfUnitSim unit;
    PtyServer server(unit);
    std::string error;
    ASSERT_TRUE(server.open(&error)) << error;
    server.start();
    const QString slave = QString::fromStdString(server.slavePath());
    testsupport::writeAll(box.file("PIM.ini"), ("[Ports]\r\nCOM3=" + slave +
                                                "\r\nCOM4=" + box.file("no-such-device") + "\r\n")
                                                   .toLatin1());
    auto probe = seriallink::makePort();
    QStringList errors;
    probe->onError = [&errors](const QString& text) { errors << text; };
    probe->commPort = 3;
    EXPECT_TRUE(probe->open());
    EXPECT_TRUE(errors.isEmpty());
    probe->close();
    probe->commPort = 4;
    EXPECT_FALSE(probe->open());
    EXPECT_EQ(errors.size(), 1);  // the error event comes during the failed open
    probe->close();
    server.stop();
    resetProgramState();
}

TEST(PortFactory, FakePortsOpenTheChosenNumbersAndLogEveryOpenAndClose)
{
    resetProgramState();
    FakePorts fake({1, 3});
    seriallink::setPortFactory([&fake] { return fake.make(); });
    auto port = seriallink::makePort();
    int errors = 0;
    port->onError = [&errors](const QString&) { ++errors; };
    for (int n = 1; n <= 3; ++n) {
        port->commPort = n;
        EXPECT_EQ(port->open(), n != 2) << n;
        port->close();
    }
    using E = FakePorts::Event;
    EXPECT_EQ(fake.log(), (std::vector<E>{{1, true, true}, {1, false, true}, {2, true, false},
                                          {2, false, false}, {3, true, true}, {3, false, true}}));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(fake.opened(), (std::vector<int>{1, 3}));

    // A fresh program state gives the default factory back.
    resetProgramState();
    fake.clearLog();
    seriallink::makePort();
    EXPECT_TRUE(fake.log().empty());
}
