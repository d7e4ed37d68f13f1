// Pictures of the sweep dialog and of the analyzer screen after a sweep run, left in the build
// folder (screenshots/sweep_dialog.png, sweep_screen.png) for a look. Each picture must show
// its face: the dialog whole with its controls in place, the sweep graph with the run's trace
// drawn in its colour.
#include "engine/ui/SweepFixture.h"

#include "common/LayoutCheck.h"
#include "platform/ui/controls/CWSlide.h"

#include <QImage>

#include <cstdlib>

namespace {

// Pixels of `image` inside `area` within a few steps of `colour` on every channel.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8 &&
                std::abs(c.blue() - colour.blue()) <= 8)
                ++n;
        }
    return n;
}

} // namespace

class SweepShotTest : public SweepFixture {};

TEST_F(SweepShotTest, DialogAndSweepGraph)
{
    swp->show();
    const QImage dialog = swp->grab().toImage();
    layoutcheck::save(swp, "sweep_dialog");
    EXPECT_EQ(dialog.size(), swp->size());
    const QStringList dialogFaults = layoutcheck::faults(swp);
    EXPECT_TRUE(dialogFaults.isEmpty()) << dialogFaults.join("\n").toStdString();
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
    const QImage screen = analyzer->grab().toImage();
    layoutcheck::save(analyzer, "sweep_screen");
    ASSERT_EQ(screen.size(), analyzer->size());
    ASSERT_GT(analyzer->CWGraph3->Plots(1).PointCount(), 1);
    // The trace's colour covers more of the graph than in a picture of the same graph without it.
    const QRect graph(analyzer->CWGraph3->mapTo(analyzer, QPoint(0, 0)), analyzer->CWGraph3->size());
    const QColor trace = analyzer->CWGraph3->Plots(1).LineColor();
    const int traced = pixelsOf(screen, graph, trace);
    analyzer->CWGraph3->ClearData();
    const int bare = pixelsOf(analyzer->grab().toImage(), graph, trace);
    EXPECT_GT(traced, bare + 20) << "the sweep trace is not drawn in the picture";
}
