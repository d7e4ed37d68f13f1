// The VSWR line monitor's face at 1024 x 600, in both views: every shown control inside the
// screen and its panels, no two siblings overlapping, every text fitting its control; the graph
// lies exactly where the report's capture copies the main window. Pictures of the screen after a
// measurement go to the build folder.
#include "DistFixture.h"
#include "common/LayoutCheck.h"
#include "core/band/BandPlan.h"
#include "core/ui/Capture.h"
#include "core/util/FrameLayout.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/VbComboBox.h"

#include <QMdiArea>
#include <QTest>

using namespace layoutcheck;

namespace {

class VswrLayoutTest : public DistFixture {
protected:
    // Problems of the screen: its controls, and none below or right of the document area.
    QStringList problems(frmPFD_VSWR* v, QWidget* within)
    {
        QWidget* area = frame()->mdi()->viewport();
        QStringList out = faults(within);
        for (QWidget* w : within->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(v) && (w->geometry().bottom() >= area->height() || w->geometry().right() >= area->width()))
                out << w->objectName() + " below or right of the document area";
        return out;
    }
    // A measurement with two reflections on the LDF4-50A cable.
    frmPFD_VSWR* measured()
    {
        frmPFD_VSWR* v = openVswr();
        RfUnitSim::Line line = unit.line();
        line.faultDistanceM = 50;
        line.velocityFactor = 0.88;
        line.returnLossDb = -21;
        line.reflections = {{2135.2, -12.4}, {2150.0, -15.0}};
        unit.setLine(line);
        v->cable->Cmb_cable->setListIndex(1);
        press(v->CWBtstart);
        untilRunEnds();
        return v;
    }
};

} // namespace

TEST_F(VswrLayoutTest, DistanceViewFitsTheFrameAfterAMeasurement)
{
    frmPFD_VSWR* v = measured();
    ASSERT_EQ(frame()->size(), QSize(1024, 600));
    EXPECT_EQ(v->lbl_dist->Caption(), "50.0");
    EXPECT_FALSE(v->Picture0->isVisible());
    const QStringList p = problems(v, v);
    EXPECT_TRUE(p.isEmpty()) << p.join("\n").toStdString();
    save(frame(), "frmPFD_VSWR_distance");

    QTest::mouseClick(v->lbl_dist_type, Qt::LeftButton);
    EXPECT_EQ(v->lbl_dist_type->Caption(), "ft.");
    EXPECT_TRUE(problems(v, v).isEmpty()) << problems(v, v).join("\n").toStdString();
    save(frame(), "frmPFD_VSWR_feet");
}

TEST_F(VswrLayoutTest, GraphViewWithMarkersAndReference)
{
    frmPFD_VSWR* v = measured();
    press(&v->CWbtnmode(1));
    for (int i = 0; i <= 2; ++i)
        v->CWBtmkr0(i).setValue(true);
    v->CWGraph0->Refresh();
    EXPECT_TRUE(v->Picture0->isVisible());
    // The graph view covers the panels; the row of buttons below it stays in sight.
    QStringList p = problems(v, v->Picture0);
    for (QWidget* w : v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != v->Picture0 && w->isVisibleTo(v) && w->geometry().intersects(v->Picture0->geometry()) &&
            w->geometry().top() >= v->CWBtstart->geometry().top())
            p << w->objectName() + " under the graph view";
    EXPECT_TRUE(p.isEmpty()) << p.join("\n").toStdString();
    save(frame(), "frmPFD_VSWR_graph");

    v->CWBtnMK->setValue(true);
    v->CWBtmkr0(0).setValue(true);
    v->CWBtmkr0(1).setValue(true);
    v->CWGraph0->Refresh();
    save(frame(), "frmPFD_VSWR_graph_vswr");
}

TEST_F(VswrLayoutTest, TheReportCaptureCopiesTheGraph)
{
    frmPFD_VSWR* v = measured();
    press(&v->CWbtnmode(1));
    const QRect capture = framelayout::captureRect(framelayout::CaptureArea::Vswr,
                                                   framelayout::wideLayout(G.Doc_Folder),
                                                   frame()->width() * 15, frame()->height() * 15);
    const QRect graph(v->CWGraph0->mapTo(frame(), QPoint(0, 0)), v->CWGraph0->size());
    EXPECT_EQ(graph, capture);
    G.Main_hWnd = frame();
    const QImage shot = Capture_VSWR();
    EXPECT_EQ(shot.size(), graph.size());
    save(v->CWGraph0, "frmPFD_VSWR_report_graph");
}

TEST_F(VswrLayoutTest, BandButtonShownOnTwoTransmitBands)
{
    G.Eqp_Band = "AWS/PCS";
    Band_Plan_Set(36);
    frmPFD_VSWR* v = openVswr();
    EXPECT_TRUE(v->CWbtBand->isVisibleTo(v));
    EXPECT_TRUE(problems(v, v).isEmpty()) << problems(v, v).join("\n").toStdString();
    save(frame(), "frmPFD_VSWR_aws_pcs");
}
