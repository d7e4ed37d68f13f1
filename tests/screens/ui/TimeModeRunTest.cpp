// Time mode on the analyzer screen during a run against the simulated unit: the time axis counts
// the run's own seconds on single- and two-band plans, also late in the day; the traces keep
// what the axis shows with the extremes of every pixel column; drawing keeps to the display
// slots; a slot's min/max start again when its IM order changes.
#include "common/LayoutCheck.h"
#include "engine/LogRows.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/AnalyzerRunFixture.h"

#include <cmath>

class TimeModeRun : public AnalyzerRunFixture {};

// Late in the day a stamp rounded to a Single lay up to 4 ms after a reading taken soon after
// it (the second band's, or the next step's against a fast unit), which counted as a day gone
// by: the axis then read 86400 s and more.
TEST_F(TimeModeRun, TheTimeAxisCountsTheRunsSecondsLateInTheDay)
{
    {
        startAnalyzer(plans()[0], QTime(23, 10, 0));
        click(&analyzer->CWbtnmode(1));
        ASSERT_TRUE(analyzer->CWbtnmode(1).Value());

        double position = -1;
        QList<std::pair<double, double>> axes;
        QList<double> newest;
        runFor(30000, [&] {
            position = G.Time_Pos;
            for (CWGraph* g : timeGraphs()) {
                axes << std::pair{g->Axes(1).Minimum(), g->Axes(1).Maximum()};
                const CWPlot& trace = g->Plots(1);
                newest << (trace.PointCount() > 0 ? trace.xData().back() : -1);
            }
        });
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
        // The RF-on sequence takes the first seconds; the steps the rest.
        EXPECT_GT(position, 25.0);
        EXPECT_LT(position, 30.0);
        ASSERT_EQ(axes.size(), G.Dual_Rx == 1 ? 2 : 1);
        for (int i = 0; i < axes.size(); ++i) {
            EXPECT_EQ(axes[i], std::pair(0.0, double(G.Time_Axis))) << "graph " << i;
            EXPECT_NEAR(newest[i], position, 0.1) << "graph " << i;
        }
        EXPECT_EQ(G.Rf_On, 0);
    }
}


// A run many times longer than the time axis: the trace keeps what the axis can show (at most
// a column's first, lowest, highest and last point per pixel column of the graph, nothing long
// gone off the axis), and its picture still shows a single high and a single low reading among
// the dozens that share their pixel column.
TEST_F(TimeModeRun, TheTraceKeepsWhatItsAxisShowsWithItsExtremes)
{
    Plan plan = plans()[0];
    plan.edits << std::pair{QString("Time Axis Value :  60"), QString("Time Axis Value :  10")};
    startAnalyzer(plan, QTime(10, 0, 0));
    ASSERT_EQ(G.Time_Axis, 10);
    click(&analyzer->CWbtnmode(1));

    // A steady unit with one high reading after 25 s and one low reading after 26 s (the level
    // is changed back at the next step).
    PimSource::Settings steady = unit.pim();
    steady.noiseDb = 0;
    unit.setPim(steady);
    PTimer change;
    const std::vector<std::pair<int, double>> changes = {
        {25000, -90.0}, {25001, steady.levelDbm}, {26000, -125.0}, {26001, steady.levelDbm}};
    std::size_t nextChange = 0;
    change.setInterval(changes[0].first);
    change.onTimer = [&] {
        PimSource::Settings s = steady;
        s.levelDbm = changes[nextChange].second;
        unit.setPim(s);
        if (++nextChange == changes.size())
            change.setEnabled(false);
        else
            change.setInterval(changes[nextChange].first - changes[nextChange - 1].first);
    };
    change.setEnabled(true);

    // Plot 1 is IM 3's trace, the highest; plot 3 IM 7's, the lowest and drawn last: the high
    // reading's top and the low reading's bottom are not covered by another trace.
    CWGraph* g = analyzer->CWGraph2;
    std::vector<double> xs, ys, ys7;
    double axisMin = 0, axisMax = 0;
    QImage picture;
    QPoint highAt, lowAt;
    runFor(30000, [&] {
        xs = g->Plots(1).xData();
        ys = g->Plots(1).yData();
        const std::vector<double>& xs7 = g->Plots(3).xData();
        ys7 = g->Plots(3).yData();
        axisMin = g->Axes(1).Minimum();
        axisMax = g->Axes(1).Maximum();
        picture = g->grab().toImage();
        const auto top = std::max_element(ys.begin(), ys.end()) - ys.begin();
        const auto bottom = std::min_element(ys7.begin(), ys7.end()) - ys7.begin();
        highAt = g->pixelOf(xs[size_t(top)], ys[size_t(top)]).toPoint();
        lowAt = g->pixelOf(xs7[size_t(bottom)], ys7[size_t(bottom)]).toPoint();
    });
    ASSERT_GT(G.Log_Rows->size(), 5000) << "a run of several thousand steps";
    ASSERT_FALSE(xs.empty());
    ASSERT_FALSE(ys7.empty());
    EXPECT_NEAR(axisMax - axisMin, 10.0, 1e-9);
    const double column = 10.0 / g->width();
    EXPECT_LE(xs.size(), 4 * size_t(g->width() + 3));
    EXPECT_GE(xs[1], axisMin - 2 * column) << "only the point before the axis start is kept";
    EXPECT_NEAR(xs.back(), axisMax, 1e-9);
    // The run's highest IM 3 and lowest IM 7 readings, as its log rows have them, are the
    // traces'.
    double high3 = -1e9, low3 = 1e9, low7 = 1e9;
    for (const QString& row : G.Log_Rows->rows()) {
        const QStringList f = row.split(',');
        const double level = f.value(8).toDouble();
        if (f.value(6) == "3") {
            high3 = std::max(high3, level);
            low3 = std::min(low3, level);
        } else if (f.value(6) == "7") {
            low7 = std::min(low7, level);
        }
    }
    EXPECT_GT(high3 - low3, 30.0) << "the high and low readings were taken";
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), high3, 0.051);
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), low3, 0.051);
    EXPECT_NEAR(*std::min_element(ys7.begin(), ys7.end()), low7, 0.051);
    // Both extremes are drawn: their trace's colour at (or beside) their places.
    auto drawnNear = [&](QPoint p, const QColor& line) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                if (!picture.rect().contains(q))
                    continue;
                const QColor c(picture.pixel(q));
                if (std::abs(c.red() - line.red()) + std::abs(c.green() - line.green()) +
                        std::abs(c.blue() - line.blue()) < 60)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(drawnNear(highAt, g->Plots(1).LineColor())) << highAt.x() << "," << highAt.y();
    EXPECT_TRUE(drawnNear(lowAt, g->Plots(3).LineColor())) << lowAt.x() << "," << lowAt.y();
    layoutcheck::save(g, "frmMain_time_trace_extremes");
}

// The graphs are drawn at most once per display slot, whatever the step rate: the repaint
// that follows each drawing shows it and draws nothing new.
TEST_F(TimeModeRun, AtMostOneDrawingPerDisplaySlot)
{
    startAnalyzer(plans()[0], QTime(10, 0, 0));
    click(&analyzer->CWbtnmode(1));
    const QList<CWGraph*> graphs = timeGraphs();
    QList<int> before;
    for (CWGraph* g : graphs)
        before << g->redrawCount();
    const qint64 started = clk::elapsedMs();
    qint64 ended = 0;
    runFor(20000, [&] { ended = clk::elapsedMs(); });
    const qint64 displaySlots = (ended - started) / CWGraph::kMinRedrawMs + 2;
    ASSERT_GT(G.Log_Rows->size(), int(displaySlots)) << "more steps than display displaySlots";
    for (int i = 0; i < graphs.size(); ++i) {
        const int drawn = graphs[i]->redrawCount() - before[i];
        EXPECT_GT(drawn, 0) << "graph " << i;
        EXPECT_LE(drawn, displaySlots) << "graph " << i;
    }
}

// Another IM order chosen in the list during a run: slot 1 then measures IM 5, and its min/max
// annotation holds IM 5's readings only (IM 5 lies 8 dB under IM 3 at the unit), starting again
// from the first of them; the trace goes on as one trace across the change.
TEST_F(TimeModeRun, MinMaxStartAgainWhenTheSlotsOrderChanges)
{
    startAnalyzer(plans()[0], QTime(10, 0, 0));
    click(&analyzer->CWbtnmode(1));
    CWGraph* g = analyzer->CWGraph2;
    VbComboBox* list = analyzer->Cmbim;
    ASSERT_EQ(list->Text(), "ALL");

    QString im3Annotation;
    double changedAt = 0;
    PTimer change;
    change.setInterval(10000);
    change.onTimer = [&] {
        change.setEnabled(false);
        im3Annotation = g->Annotations(1).Caption();
        changedAt = G.Time_Pos;
        // The operator moves the list down to "IM  5" with the arrow key.
        for (int i = 0; i < 6 && list->Text() != "IM  5"; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    };
    change.setEnabled(true);

    QString annotation, level, caption;
    std::vector<double> xs;
    runFor(20000, [&] {
        annotation = g->Annotations(1).Caption();
        level = analyzer->lblimdbc(0).Caption();
        caption = analyzer->lblimfreq(0).Caption();
        xs = g->Plots(1).xData();
    });
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    ASSERT_EQ(list->Text(), "IM  5");
    ASSERT_TRUE(caption.startsWith("IM 5 ")) << caption.toStdString();

    // "Min : -161.0dBc  Max : -160.9dBc"
    auto extremes = [](const QString& text) {
        const QStringList w = text.simplified().split(' ');
        return std::pair(vb::Val(w.value(2)), vb::Val(w.value(5)));
    };
    ASSERT_TRUE(im3Annotation.startsWith("Min : ")) << im3Annotation.toStdString();
    ASSERT_TRUE(annotation.startsWith("Min : ")) << annotation.toStdString();
    const auto [im3Min, im3Max] = extremes(im3Annotation);
    const auto [min, max] = extremes(annotation);
    const double im5 = vb::Val(level);
    EXPECT_LT(im5, im3Min - 4) << "IM 5 lies well under IM 3";
    EXPECT_NEAR(max, im5, 1.5) << annotation.toStdString() << " (IM 3's was " << im3Annotation.toStdString() << ")";
    EXPECT_NEAR(min, im5, 1.5) << annotation.toStdString();

    // One trace: the points from before the change are still there, the newest is recent.
    ASSERT_FALSE(xs.empty());
    EXPECT_LT(xs.front(), changedAt);
    EXPECT_GT(xs.back(), changedAt + 5);
}
