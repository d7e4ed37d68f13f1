// Pictures of the sweep dialog and of the analyzer screen after a sweep run, written when
// PIM_SHOT_DIR names a folder (for looking at the faces; nothing is checked otherwise).
#include "engine/ui/SweepFixture.h"

#include "platform/ui/controls/CWSlide.h"

#include <QDir>
#include <QPixmap>

class SweepShotTest : public SweepFixture {};

TEST_F(SweepShotTest, DialogAndSweepGraph)
{
    const QString dir = qEnvironmentVariable("PIM_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PIM_SHOT_DIR not set";
    swp->show();
    swp->grab().save(QDir(dir).filePath("sweep_dialog.png"));
    swp->hide();

    setEnds(1950, 1950);
    imWord = -1150;
    onMeasure = [&](int count) {
        imWord = -1150 + (count * 37) % 90;
        if (count == 60)
            analyzer->CWbtngen->setValue(false);
    };
    runUntilOver();
    // The sweep view as the analyzer display shows it: the sweep graph and slider in place of
    // the frequency and time graphs.
    analyzer->CWGraph1->hide();
    analyzer->CWGraph2->hide();
    analyzer->CWGraph3->show();
    analyzer->CWSlide1->show();
    analyzer->CWGraph3->Axes(2).SetMinMax(-160, -40);
    analyzer->resize(1024, 600);
    analyzer->show();
    analyzer->CWGraph3->Refresh();
    analyzer->grab().save(QDir(dir).filePath("sweep_screen.png"));
}
