// The distance-to-PIM screen's face at 1024 x 600: every shown control inside the screen and
// inside its panel, no two siblings overlapping, every text fitting its control. Pictures of the
// screen after a measurement (metres and feet, the band button shown) go to the build folder.
#include "DistFixture.h"
#include "common/LayoutCheck.h"
#include "core/band/BandPlan.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

using namespace layoutcheck;

using DistLayoutTest = DistFixture;

TEST_F(DistLayoutTest, ScreenFitsTheFrameAfterAMeasurement)
{
    frmDist* d = openDist();
    ASSERT_EQ(frame()->size(), QSize(1024, 600));
    QWidget* area = frame()->mdi()->viewport();
    placeFault(50, 0.88);
    d->cable->Cmb_cable->setListIndex(1);
    press(d->CWBtstart);
    untilRunEnds();
    EXPECT_EQ(d->lbl_dist->Caption(), "50.0");

    // The screen fills the document area; its content lies inside it.
    const QRect onFrame(d->mapTo(frame(), QPoint(0, 0)), area->size());
    EXPECT_TRUE(frame()->rect().contains(onFrame));
    QStringList problems = faults(d);
    for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(d) && (w->geometry().bottom() >= area->height() || w->geometry().right() >= area->width()))
            problems << w->objectName() + " below or right of the document area";
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    save(frame(), "frmDist_metres");

    QTest::mouseClick(d->lbl_unit, Qt::LeftButton);
    EXPECT_EQ(d->lbl_unit->Caption(), "ft.");
    EXPECT_TRUE(faults(d).isEmpty()) << faults(d).join("\n").toStdString();
    save(frame(), "frmDist_feet");
}

TEST_F(DistLayoutTest, BandButtonShownOnTwoTransmitBands)
{
    G.Eqp_Band = "AWS/PCS";
    Band_Plan_Set(36);
    frmDist* d = openDist();
    EXPECT_TRUE(d->CWbtBand->isVisibleTo(d));
    EXPECT_TRUE(faults(d).isEmpty()) << faults(d).join("\n").toStdString();
    save(frame(), "frmDist_aws_pcs");
}
