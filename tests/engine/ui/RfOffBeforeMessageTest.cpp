// A run that ends on a fault and tells the operator why: the carriers are off, their off frames
// out, before the message waits for an answer (a dialog can wait for hours).
#include "common/OffAtDialog.h"
#include "engine/ui/RfFixture.h"

class RfOffBeforeMessageTest : public RfFixture {};

TEST_F(RfOffBeforeMessageTest, CarriersAreOffBeforeTheMessageWaits)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;  // before the RF button is pressed
        std::function<void()> fault;    // 2 s into the run, may be empty
        QString message;                // how the message starts
    };
    const Case cases[] = {
        {"run-time error",
         [&] {
             analyzer->Cmbim->AddItem("IM x");
             analyzer->Cmbim->setListIndex(1);
         },
         {}, "The following error occured:"},
        {"reply lost during the run", {},
         [&] { unit.injectFault({SimFault::Kind::Silence, -1, 0x09}); },
         "RS-232C communication error\r\nResponse timeout (09)"},
        {"reply lost on the main field screen", [&] { useField(); },
         [&] { unit.injectFault({SimFault::Kind::Silence, -1, 0x09}); },
         "RS-232C communication error\r\nResponse timeout (09)"},
        {"HPA over temperature", [&] { unit.setHpaTemperature(1, 70.0); }, {},
         "ERROR Occurred! (Temperature of HPA"},
        {"reverse power", {}, [&] { unit.setReverse(true); }, "Detect HPA Reverse Alarm!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The unit outlives the program state: back to a healthy one.
        unit.clearFaults();
        unit.setReverse(false);
        unit.setHpaTemperature(1, 38.5);
        if (c.arrange)
            c.arrange();
        const std::size_t start = unit.log().size();
        std::vector<testsupport::OffAtDialog> seen;
        testsupport::recordOffAtDialog(box.responder, unit, seen, start);
        PTimer fault;
        fault.setInterval(2000);
        fault.onTimer = [&] {
            fault.setEnabled(false);
            if (c.fault)
                c.fault();
        };
        fault.setEnabled(true);
        // The run ends itself on the fault; the stop after 40 s is the test's safety net.
        runFor(40000);
        fault.setEnabled(false);
        box.responder.during = nullptr;
        EXPECT_FALSE(runEnded) << "the fault ended the run";
        ASSERT_FALSE(seen.empty()) << "a message was shown";
        EXPECT_TRUE(seen[0].text.startsWith(c.message)) << seen[0].text.toStdString();
        EXPECT_FALSE(seen[0].hpaOn) << "both amplifiers off while the message waits";
        EXPECT_EQ(seen[0].off, testsupport::kBothHpasOff);
        EXPECT_EQ(G.Rf_On, 0);
    }
}
