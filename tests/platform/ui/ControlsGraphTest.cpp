// CWGraph and CWSlide: data held in data units apart from drawing, coalesced redraws, and the
// operator's cursor drags, clicks and double clicks.
#include "common/TestSupport.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::pair<double, double>> points(const CWPlot& p)
{
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < p.PointCount(); ++i)
        v.emplace_back(p.xData()[size_t(i)], p.yData()[size_t(i)]);
    return v;
}
using Pts = std::vector<std::pair<double, double>>;

} // namespace

TEST(ControlsGraphData, PlotOperationsKeepExactDataInOrder)
{
    GraphModel g;
    CWPlot& trace = g.Plots(1);
    // Append: a sweep trace may run back in x; the order of arrival is kept.
    trace.ChartXY(1870, -112.3);
    trace.ChartXY(1875, -109.0);
    trace.ChartXY(1865, -120.5);
    EXPECT_EQ(points(trace), (Pts{{1870, -112.3}, {1875, -109.0}, {1865, -120.5}}));

    // Replace by one point, by a set (the shorter array decides), by y values on a step.
    g.Plots(5).PlotXvsY(1950.0, -198.0);
    EXPECT_EQ(points(g.Plots(5)), (Pts{{1950, -198}}));
    const std::vector<double> xs{1950, 1950, 1999};
    const std::vector<double> ys{-80, -198};
    g.Plots(2).PlotXvsY(xs, ys);
    EXPECT_EQ(points(g.Plots(2)), (Pts{{1950, -80}, {1950, -198}}));
    const std::vector<float> rl{-10.5f, -12.25f, -9.0f};
    g.Plots(3).PlotY(rl, 1930.0, 0.5);
    EXPECT_EQ(points(g.Plots(3)), (Pts{{1930, -10.5}, {1930.5, -12.25}, {1931, -9.0}}));

    // A chart row appends one point to each plot in turn.
    GraphModel legend;
    const std::vector<double> row{7.5, 2.5};
    legend.ChartXY(0, row);
    legend.ChartXY(10, row);
    EXPECT_EQ(points(legend.Plots(1)), (Pts{{0, 7.5}, {10, 7.5}}));
    EXPECT_EQ(points(legend.Plots(2)), (Pts{{0, 2.5}, {10, 2.5}}));

    // Clearing the graph empties every plot and keeps their styles.
    g.Plots(1).setLineStyle(0);
    g.Plots(5).setPointStyle(10);
    g.ClearData();
    for (int i = 1; i <= g.PlotCount(); ++i)
        EXPECT_EQ(g.Plots(i).PointCount(), 0) << i;
    EXPECT_EQ(g.Plots(1).LineStyle(), 0);
    EXPECT_EQ(g.Plots(5).PointStyle(), 10);
}

TEST(ControlsGraphData, CursorsAndAnnotationsStayInDataUnits)
{
    CWGraph graph;
    graph.resize(600, 300);
    graph.Axes(1).SetMinMax(1910, 1990);
    graph.Axes(2).SetMinMax(-200, -100);

    CWCursor& peak = graph.Cursors(4);
    peak.SetPosition(1870, -112.3);
    peak.setVisible(false);
    CWAnnotation& label = graph.Annotations(2);
    label.setCaption("1870.0 MHz, -112.3 dBc");
    label.setCaptionPosition(1989, -121);

    // Axis changes and a new size move the drawing, never the data.
    graph.Axes(2).SetMinMax(-160, -20);
    graph.resize(300, 200);
    graph.Refresh();
    EXPECT_EQ(peak.XPosition(), 1870);
    EXPECT_EQ(peak.YPosition(), -112.3);
    EXPECT_FALSE(peak.Visible());
    EXPECT_EQ(label.CaptionX(), 1989);
    EXPECT_EQ(label.CaptionY(), -121);
    EXPECT_EQ(graph.CursorCount(), 4);
    EXPECT_EQ(graph.AnnotationCount(), 2);
    EXPECT_EQ(graph.Axes(2).Minimum(), -160);

    // A cursor that sits on a plot reads the plot's nearest point and follows its data.
    const std::vector<double> vswr{1.2, 3.5, 1.1};
    graph.Plots(2).PlotY(vswr, 1930, 0.1);
    graph.Plots(2).setYAxis(3);
    CWCursor& marker = graph.Cursors(5);
    marker.setSnapPlot(2);
    marker.setXPosition(1930.09);
    EXPECT_DOUBLE_EQ(marker.XPosition(), 1930.1);
    EXPECT_EQ(marker.YPosition(), 3.5);
    EXPECT_EQ(marker.YAxis(), 3);
    const std::vector<double> flat{2.0, 2.0, 2.0};
    graph.Plots(2).PlotY(flat, 1930, 0.1);
    EXPECT_EQ(marker.YPosition(), 2.0);
    graph.Plots(2).ClearData();  // no points: the cursor keeps its own place
    EXPECT_EQ(marker.XPosition(), 1930.09);
}

TEST(ControlsGraphDrawing, ChangesAreDrawnTogetherNotOneByOne)
{
    CWGraph graph;
    graph.resize(400, 300);
    graph.Refresh();
    const int before = graph.redrawCount();
    for (int i = 0; i < 2000; ++i) {
        graph.Plots(1 + i % 4).ChartXY(i * 0.1, -150 + i % 50);
        graph.Axes(1).SetMinMax(std::max(0.0, i * 0.1 - 60), std::max(60.0, i * 0.1));
    }
    EXPECT_EQ(graph.redrawCount(), before);  // nothing is drawn inside the caller's loop
    // Any picture taken of the graph shows the pending changes.
    const QPixmap pic = graph.grab();
    EXPECT_FALSE(pic.isNull());
    EXPECT_EQ(graph.redrawCount(), before + 1);
    graph.Refresh();  // nothing new: nothing drawn
    EXPECT_EQ(graph.redrawCount(), before + 1);
    EXPECT_EQ(graph.Plots(1).PointCount(), 500);
}

// A graph on a screen not shown (the analyzer's while the main field screen measures) is not
// drawn at its display slots; it draws what it holds once when it is shown, before its first
// paint.
TEST(ControlsGraphDrawing, AGraphNotShownIsDrawnWhenItShows)
{
    testsupport::Sandbox box;  // the program clock, virtual
    QWidget screen;
    screen.resize(420, 320);
    auto* graph = new CWGraph(&screen);
    graph->resize(400, 300);
    graph->Refresh();
    const int before = graph->redrawCount();
    for (int i = 0; i < 50; ++i) {
        graph->Plots(1).ChartXY(i * 0.1, -150 + i % 50);
        clk::waitWithEvents(CWGraph::kMinRedrawMs);  // a display slot passes at every point
    }
    EXPECT_EQ(graph->redrawCount(), before);
    screen.show();
    EXPECT_EQ(graph->redrawCount(), before + 1);
    clk::waitWithEvents(3 * CWGraph::kMinRedrawMs);
    EXPECT_EQ(graph->redrawCount(), before + 1);  // nothing new since
    graph->Plots(1).ChartXY(20.5, -120);
    clk::waitWithEvents(3 * CWGraph::kMinRedrawMs);
    EXPECT_EQ(graph->redrawCount(), before + 2);
}

namespace {

struct ControlsGraphTouch : ::testing::Test {
    CWGraph graph;
    QWidget* view = nullptr;
    struct Move {
        int index;
        double x, y;
        bool tracking;
    };
    std::vector<Move> moves;
    std::vector<int> moved;
    int clicks = 0, doubleClicks = 0;

    void SetUp() override
    {
        graph.resize(600, 400);
        graph.Axes(1).SetMinMax(0, 100);
        graph.Axes(2).SetMinMax(-200, -60);
        graph.show();
        graph.Refresh();
        view = graph.childAt(graph.width() / 2, graph.height() / 2);
        ASSERT_NE(view, nullptr);
        graph.onCursorMove = [this](int i, double x, double y, bool t) { moves.push_back({i, x, y, t}); };
        graph.onCursorMoved = [this](int i) { moved.push_back(i); };
        graph.onClick = [this] { ++clicks; };
        graph.onDoubleClick = [this] { ++doubleClicks; };
    }
    QPoint at(double x, double y, int axis = 2) { return graph.pixelOf(x, y, axis).toPoint() - view->pos(); }
};

} // namespace

TEST_F(ControlsGraphTouch, DraggingAReferenceLineReportsItsLevel)
{
    CWCursor& ref = graph.Cursors(1);
    ref.setStyle(CWCursor::Style::HorizontalLine);
    ref.SetPosition(0, -100);
    graph.Refresh();

    QTest::mousePress(view, Qt::LeftButton, {}, at(30, -101));
    QTest::mouseMove(view, at(30, -150));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(30, -150));

    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[0].tracking);
    EXPECT_FALSE(moves[1].tracking);
    EXPECT_EQ(moves[0].index, 1);
    EXPECT_NEAR(moves[1].y, -150, 1.0);
    EXPECT_NEAR(ref.YPosition(), -150, 1.0);
    EXPECT_EQ(ref.XPosition(), 0);  // a level line only moves up and down
    EXPECT_EQ(moved, std::vector<int>{1});
    EXPECT_EQ(clicks, 0);  // a drag is not a click

    // Moving a cursor from code raises nothing.
    ref.setYPosition(-120);
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(ControlsGraphTouch, MarkerOnAPlotIsDraggedAlongItsPoints)
{
    const std::vector<double> trace{-150, -120, -90, -130, -170};
    graph.Plots(1).PlotY(trace, 10, 20);  // x = 10, 30, 50, 70, 90
    CWCursor& mk = graph.Cursors(2);
    mk.setSnapPlot(1);
    mk.setXPosition(30);
    graph.Refresh();

    QTest::mousePress(view, Qt::LeftButton, {}, at(30, -120));
    QTest::mouseMove(view, at(68, -60));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(68, -60));
    EXPECT_EQ(mk.XPosition(), 70);
    EXPECT_EQ(mk.YPosition(), -130);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().index, 2);
    EXPECT_EQ(moves.back().y, -130);
}

TEST_F(ControlsGraphTouch, ClickAndDoubleClickAwayFromCursors)
{
    CWCursor& hidden = graph.Cursors(1);
    hidden.setStyle(CWCursor::Style::HorizontalLine);
    hidden.SetPosition(0, -100);
    hidden.setVisible(false);  // a hidden cursor cannot be taken
    graph.Refresh();
    QTest::mouseClick(view, Qt::LeftButton, {}, at(50, -100));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(moves.empty());
    QTest::mouseDClick(view, Qt::LeftButton, {}, at(50, -100));
    EXPECT_EQ(doubleClicks, 1);
}

TEST(ControlsSlide, PointersKeepTheirValuesAndAreDrawnWithinTheScale)
{
    CWSlide bar;
    bar.resize(600, 60);
    bar.SetMinMax(-200, -60);
    bar.setValue(-200);
    bar.Pointers(4).setValue(-55.5);  // above the scale
    bar.Pointers(5).setValue(-250);
    bar.Pointers(2).setFillMode(2);
    bar.Pointers(3).setFillMode(1);
    EXPECT_EQ(bar.PointerCount(), 5);
    EXPECT_EQ(bar.Value(), -200);
    EXPECT_EQ(bar.Pointers(1).Value(), -200);
    EXPECT_EQ(bar.Pointers(4).Value(), -55.5);
    EXPECT_EQ(bar.pixelOf(-55.5), bar.pixelOf(-60));
    EXPECT_EQ(bar.pixelOf(-250), bar.pixelOf(-200));
    EXPECT_LT(bar.pixelOf(-150), bar.pixelOf(-100));
    EXPECT_FALSE(bar.grab().isNull());  // every fill mode draws without trouble
    for (int mode = 0; mode <= 4; ++mode)
        bar.Pointers(1).setFillMode(mode);
    EXPECT_FALSE(bar.grab().isNull());
}
