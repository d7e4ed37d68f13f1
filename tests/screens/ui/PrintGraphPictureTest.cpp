// The print form's graph picture, opened from the File menu over the analyzer screen in each
// mode and view: exactly the graph area the screen shows, taken in print colours.
#include "common/LayoutCheck.h"
#include "common/MenuClick.h"
#include "logbook/ui/frmPrint.h"
#include "screens/ui/AnalyzerRunFixture.h"

#include <QMenu>
#include <QMenuBar>

class PrintGraphPicture : public AnalyzerRunFixture {
protected:
    void chooseMenu(QAction* item) { testsupport::chooseMenu(frame()->menuBar(), item); }

    // Opens the print form from the File menu. `shown` is a grab of the graphs that make up
    // the graph area in print colours: of the graph itself when it is one, else of the analyzer
    // screen over both.
    frmPrint* openPrintForm(const QList<CWGraph*>& graphs, QImage& shown)
    {
        chooseMenu(frame()->mnuprint);  // File, "Screen Capture & Print"
        QRect area;
        for (CWGraph* g : graphs)
            area |= g->geometry();
        analyzer->Graph_Color_Set(1);
        shown = graphs.size() == 1 ? graphs[0]->grab().toImage() : analyzer->grab(area).toImage();
        analyzer->Graph_Color_Set(0);
        return forms::loaded<frmPrint>() ? forms::get<frmPrint>() : nullptr;
    }

    void closePrintForm(frmPrint* f)
    {
        click(f->CWbtnclose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void doubleClickGraph(CWGraph* g)
    {
        QWidget* view = g->childAt(g->width() / 2, g->height() / 2);
        ASSERT_NE(view, nullptr);
        QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(view->width() / 3, view->height() / 2));
        settle(1);
    }
};

TEST_F(PrintGraphPicture, ThePictureIsTheGraphAreaInEveryModeAndView)
{
    struct Step {
        const char* what;
        std::function<void()> go;
        std::function<QList<CWGraph*>()> area;  // the graphs that make up the graph area
    };
    for (const Plan& plan : plans()) {
        SCOPED_TRACE(plan.name);
        TearDown();
        SetUp();
        startAnalyzer(plan, QTime(10, 0, 0));
        const bool dual = G.Dual_Rx == 1;
        ASSERT_EQ(G.Screen_Mode, dual ? 0 : 1);
        // A short run in time mode puts traces on the time graphs.
        click(&analyzer->CWbtnmode(1));
        runFor(6000);
        frmMain* a = analyzer;
        QList<Step> steps = {
            {"time mode", [] {},
             [a, dual] { return dual ? QList<CWGraph*>{a->CWGraph2, a->CWGraph7} : QList<CWGraph*>{a->CWGraph2}; }},
            {"frequency mode", [a] { click(&a->CWbtnmode(0)); },
             [a, dual] { return dual ? QList<CWGraph*>{a->CWGraph1, a->CWGraph6} : QList<CWGraph*>{a->CWGraph1}; }},
            {"sweep mode", [a] { click(&a->CWbtnmode(2)); }, [a] { return QList<CWGraph*>{a->CWGraph3}; }},
        };
        if (dual) {
            // Each band's graph alone (a double click on a half graph), and back.
            steps.insert(2, {"frequency mode band 1 alone", [this] { doubleClickGraph(analyzer->CWGraph1); },
                             [a] { return QList<CWGraph*>{a->CWGraph1}; }});
            steps.insert(3, {"frequency mode band 2 alone",
                             [this] {
                                 doubleClickGraph(analyzer->CWGraph1);
                                 doubleClickGraph(analyzer->CWGraph6);
                             },
                             [a] { return QList<CWGraph*>{a->CWGraph6}; }});
        }
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.go();
            settle(1);
            QImage shown;
            frmPrint* f = openPrintForm(s.area(), shown);
            ASSERT_NE(f, nullptr);
            ASSERT_FALSE(f->graph.isNull());
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(f->graph.size(), shown.size());
            EXPECT_TRUE(f->graph.convertToFormat(QImage::Format_RGB32) ==
                        shown.convertToFormat(QImage::Format_RGB32))
                << "the picture differs from the graph area";
            // The preview shows the graph area in its own shape, as the report does.
            const QPixmap preview = f->Picture1->pixmap();
            ASSERT_FALSE(preview.isNull());
            EXPECT_NEAR(double(preview.width()) / preview.height(),
                        double(shown.width()) / shown.height(), 0.02);
            layoutcheck::save(f, QString("frmPrint_band%1_%2").arg(plan.bandCode).arg(QString(s.what).replace(' ', '_')));
            closePrintForm(f);
        }
    }
}
