// The VSWR line monitor switches both amplifiers off as it is entered (each carrier's level to
// 16.0 dBm, HPA off, 30 ms, path off). Entered on a failed link, on the user's road (the main
// field screen's VSWR button clicked), its HPA-off and path-off frames take the link's off-frame
// road: tried although the link reported a failure (a silent unit), and owed while the serial
// adapter is out, going out as soon as it is back. The unit's amplifiers are on at the start, as
// a program that ended without switching them off leaves them.
#include "common/OffAtDialog.h"
#include "common/ProgramFixture.h"
#include "common/StandInAdapter.h"
#include "core/link/FrameCodec.h"
#include "core/link/SerialLink.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMainTop.h"
#include "common/AwaitedRun.h"

#include <QTest>

namespace {

class VswrEntryOffFrames : public ProgramFixture<StandInAdapter> {
protected:
    VswrEntryOffFrames() : ProgramFixture(29) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        testsupport::writeAll(box.file("Cable.dat"), "Flex141\t0.85\t0.0721\r\n");
        frmMDI::Start();
        settle(5);
    }

    // Both amplifiers switched on at the unit, behind the program's back.
    void amplifiersLeftOn()
    {
        for (uint8_t k = 1; k <= 2; ++k) {
            const uint8_t on = 1;
            const std::vector<uint8_t> f = FrameCodec::build(0, 0x02, k, std::vector<uint8_t>{on});
            unit.receive(f.data(), f.size(), clk::elapsedMs());
        }
    }

    bool anyHpaOn() const
    {
        const RfUnitSim::State s = unit.state();
        return s.hpaOn[1] || s.hpaOn[2];
    }

    void enterVswr()
    {
        CWButton* vswr = forms::get<frmMainTop>()->CWButton2;
        QTest::mouseClick(vswr, Qt::LeftButton, {}, vswr->rect().center());
    }
};

} // namespace

TEST_F(VswrEntryOffFrames, OnAFailedLinkTheHpaOffFramesAreTriedAndOwed)
{
    for (const bool adapterOut : {true, false}) {
        SCOPED_TRACE(adapterOut ? "the serial adapter pulled out" : "the unit silent");
        TearDown();
        SetUp();
        amplifiersLeftOn();
        ASSERT_TRUE(unit.state().hpaOn[1] && unit.state().hpaOn[2]);
        const std::size_t from = unit.log().size();
        if (adapterOut) {
            port.pull();
        } else {
            SimFault silent;
            silent.count = -1;
            unit.injectFault(silent);
        }
        enterVswr();
        ASSERT_TRUE(forms::loaded<frmPFD_VSWR>() && forms::get<frmPFD_VSWR>()->isVisible())
            << "the VSWR line monitor did not show";

        if (!adapterOut) {
            // Every HPA-off and path-off frame reaches the unit although the level frames before
            // them found no reply.
            EXPECT_TRUE(testsupport::advanceUntil(
                [this, from] { return !anyHpaOn() && testsupport::hpaOffFrames(unit, from).size() >= 4; }, 60000))
                << "an amplifier left on by a failed link";
            EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
            unit.clearFaults();
            continue;
        }
        settle(3);
        EXPECT_TRUE(anyHpaOn()) << "frames reached the unit with its adapter out";
        EXPECT_TRUE(seriallink::hpaOffOwed()) << "the HPA-off frames that could not leave are not owed";
        // The adapter back: the owed pairs go out at once, with no command from anyone.
        const qint64 backAt = clk::elapsedMs();
        port.putBack();
        EXPECT_TRUE(testsupport::advanceUntil(
            [this, from] { return !anyHpaOn() && testsupport::hpaOffFrames(unit, from).size() >= 4; }, 5000))
            << "the HPA-off frames did not reach the unit once the adapter was back";
        EXPECT_LE(clk::elapsedMs() - backAt, 1000);
        EXPECT_EQ(testsupport::hpaOffFrames(unit, from), testsupport::kBothHpasOff);
        EXPECT_FALSE(seriallink::hpaOffOwed());
    }
}
