// The analyzer screen's face at 1024 x 600 in views 0, 1 and 2, in frequency and time mode,
// during a run against the simulated unit: every shown control inside the document area, none
// overlapping another, every caption fitting. Pictures of each view go to the build folder.
#include "common/LayoutCheck.h"
#include "engine/ui/RfFixture.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbFrame.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

namespace {

using layoutcheck::nameOf;
using layoutcheck::shownChildren;

// A graph brought to the front covers the other band's graph in the same place.
bool graphsStacked(const QWidget* a, const QWidget* b)
{
    return qobject_cast<const CWGraph*>(a) && qobject_cast<const CWGraph*>(b) && a->geometry() == b->geometry();
}

} // namespace

class AnalyzerLayout : public RfFixture {
protected:
    static QStringList overlaps(QWidget* parent) { return layoutcheck::overlapsIn(parent, graphsStacked); }

    // Texts wider or taller than their control, in the screen and inside its panels and frames.
    QStringList clipped() const
    {
        QStringList out;
        for (QWidget* w : analyzer->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(analyzer))
                continue;
            const QString text = layoutcheck::shownText(w);
            if (text.isEmpty())
                continue;
            const QFontMetrics fm(w->font());
            const QSize need(fm.horizontalAdvance(text), fm.tightBoundingRect(text).height());
            const int pad = qobject_cast<CWButton*>(w) ? 8 : 0;
            if (need.width() + pad > w->width() || need.height() > w->height())
                out << QString("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(w), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(w->width())
                           .arg(w->height());
        }
        return out;
    }

    QStringList outside(const QSize& area) const
    {
        QStringList out;
        // (frmswp1, an empty panel of no size beside the screen, shows nothing.)
        for (QWidget* w : shownChildren(analyzer, analyzer))
            if (!w->size().isEmpty() && !QRect(QPoint(0, 0), area).contains(w->geometry()))
                out << nameOf(w);
        for (int k = 0; k <= 7; ++k) {
            VbFrame& f = analyzer->Frame5(k);
            if (!f.isVisibleTo(analyzer))
                continue;
            for (QWidget* w : shownChildren(&f, &f))
                if (!f.rect().contains(w->geometry()))
                    out << nameOf(w);
        }
        return out;
    }

    void check(const char* state, const QSize& area)
    {
        SCOPED_TRACE(state);
        QStringList all = overlaps(analyzer);
        for (int k = 0; k <= 7; ++k)
            all += overlaps(&analyzer->Frame5(k));
        EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
        EXPECT_TRUE(clipped().isEmpty()) << clipped().join("\n").toStdString();
        EXPECT_TRUE(outside(area).isEmpty()) << outside(area).join("\n").toStdString();
    }
};

TEST_F(AnalyzerLayout, ViewsFitTheScreenDuringARun)
{
    frame->show();
    analyzer->Show();
    const QSize area = frame->mdi()->viewport()->size();
    ASSERT_GE(area.width(), 1000);
    G.Rx2_Start = 2180;
    G.Rx2_Stop = 2240;
    G.Dual_Tx = 0;
    struct Case {
        short dualRx, view;
        int mode;
        const char* name;
    } cases[] = {{1, 0, 0, "analyzer-view0"}, {0, 1, 0, "analyzer-view1"}, {1, 2, 0, "analyzer-view2"},
                 {1, 0, 1, "analyzer-view0-time"}, {0, 1, 1, "analyzer-view1-time"}};
    for (const Case& c : cases) {
        G.Dual_Rx = c.dualRx;
        analyzer->CWbtnmode(c.mode).setValue(true);
        analyzer->CWbtnmode_ValueChanged(c.mode, true);  // the graphs of this plan
        short view = c.view;
        analyzer->Graph_Set(view);
        runFor(c.mode == 1 ? 15000 : 3000, [&] {
            analyzer->CWGraph1->Refresh();
            analyzer->CWGraph2->Refresh();
            analyzer->CWGraph6->Refresh();
            analyzer->CWGraph7->Refresh();
            check(c.name, area);
            layoutcheck::save(analyzer, c.name);
        });
    }
    // Sweep mode (RF off): the sweep graph, slider and panel in the graphs' and frames' room.
    G.Dual_Rx = 1;
    analyzer->CWbtnmode(2).setValue(true);
    EXPECT_FALSE(analyzer->Frame5(0).isVisibleTo(analyzer));
    check("sweep", area);
    EXPECT_TRUE(overlaps(analyzer->frmswp).isEmpty()) << overlaps(analyzer->frmswp).join("\n").toStdString();
    layoutcheck::save(analyzer, "analyzer-sweep");
    analyzer->CWbtnmode(0).setValue(true);
    EXPECT_TRUE(analyzer->Frame5(0).isVisibleTo(analyzer));
}
