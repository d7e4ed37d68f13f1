// The cable editor between the real distance-to-PIM screen and Cable.dat: the screen's Add
// opens the editor's cable panel, Save returns to the screen, whose list then holds the new cable;
// Back of the screen gives the editor its panels back.
#include "faultloc/ui/DistFixture.h"

#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/CableEditor.h"
#include "sites/ui/SiteHooks.h"

namespace {

class CableRoundTripTest : public DistFixture {
protected:
    void SetUp() override
    {
        DistFixture::SetUp();
        installSiteHooks();  // the real cable editor in place of the recorded one
    }
    QStringList listed(frmDist* d) const
    {
        QStringList out;
        for (int i = 0; i < d->cable->Cmb_cable->count(); ++i)
            out << d->cable->Cmb_cable->itemText(i);
        return out;
    }
};

} // namespace

TEST_F(CableRoundTripTest, AddFromTheDistanceScreenAndBack)
{
    frmDist* d = openDist();
    frmParameter* par = forms::frmParameter_();
    press(&d->CWbtnmode(0));
    settle(1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(par->isVisible());
    EXPECT_TRUE(par->Frame_cable(0).isVisible());
    EXPECT_EQ(frame()->windowTitle(), "DOV Irederev - Cable Add");
    EXPECT_EQ(CableEditor::of(*par)->Cable_Last, 2);

    par->txt_Cable_data(0).setText("Heliax");
    par->txt_Cable_data(1).setText("88");
    par->txt_Cable_data(2).setText("0.06");
    press(par->CWbtsave);
    settle(1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(testsupport::readAll(cableFile()),
              QByteArray("Flex141\t0.85\t0.0721\r\nHeliax\t0.88\t0.06\r\nLDF4-50A\t0.88\t0.07210\r\nRG 58 \t0.66\t0.5\r\n"));
    EXPECT_FALSE(par->isVisible());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(G.Cable_Edit_From, 0);
    EXPECT_EQ(listed(d), QStringList({"Flex141", "Heliax", "LDF4-50A", "RG 58 "}));

    press(d->CWbtnclose);
    settle(1);
    for (int k : {2, 3, 5})
        EXPECT_TRUE(par->Picture6(k).isVisibleTo(par)) << k;
}
