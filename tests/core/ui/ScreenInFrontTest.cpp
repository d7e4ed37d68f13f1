// The screen in front after every closing and Back button: the real program on the simulated
// unit, driven by pointer clicks through the main window at the buttons' places. After each step
// the screen the handler showed is the document area's active child and the top one, its
// activation has titled the main window, no frame of an unloaded screen is left in the area, and
// the pointer at any of its buttons reaches that screen. At a road's end the same holds after the
// main window lost the activation and got it back (a dialog closed): the roads that show the
// analyzer screen first leave it shown under the field screen, the screen such an activation
// brought to the front before.
#include "common/AwaitedRun.h"
#include "common/LayoutCheck.h"
#include "common/MenuClick.h"
#include "common/ProgramFixture.h"
#include "core/state/Globals.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/frmDist.h"
#include "faultloc/ui/frmPFD_VSWR.h"
#include "logbook/ReportFiles.h"
#include "logbook/ui/frmCardel.h"
#include "logbook/ui/frmDatacpy.h"
#include "logbook/ui/frmDatadel.h"
#include "logbook/ui/frmPrint.h"
#include "logbook/ui/frmhistory.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"
#include "sites/ui/FrmSelect.h"
#include "sites/ui/frmEQPmanager.h"
#include "sites/ui/frmsysinfo.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

namespace {

class ScreenInFront;

// One click of a road and the screen that is in front after it, with the main window's title.
struct Step {
    const char* what;
    std::function<void(ScreenInFront&)> act;
    std::function<QWidget*()> front;
    const char* title;  // nullptr: a window of its own in front, the title stays
};

struct Road {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

std::string nameOf(const QWidget* w)
{
    QStringList parts;
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            parts.prepend(w->objectName());
    return parts.isEmpty() ? std::string("nothing") : parts.join('/').toStdString();
}

// What the pointer reaches at a place of the screen: the widget on top there, in whichever window
// is on top; below the edge of the (offscreen) screen, the widget on top in `window`.
QWidget* hitAt(QWidget* window, const QPoint& global)
{
    if (QGuiApplication::screenAt(global))
        return QApplication::widgetAt(global);
    return window->childAt(window->mapFromGlobal(global));
}

class ScreenInFront : public ProgramFixture<>, public ::testing::WithParamInterface<Road> {
protected:
    ScreenInFront() : ProgramFixture(5) {}

    void SetUp() override
    {
        ProgramFixture::SetUp();
        testsupport::writeAll(box.file("Cable.dat"), "Flex141\t0.85\t0.0721\r\nLDF4-50A\t0.88\t0.07210\r\n");
        reportfiles::setShippedDir(QStringLiteral(PIM_BINARY_DIR "/src/app/report-files"));
        // A carrier and a site chosen: the field screen's site buttons are enabled.
        G.Car_List = {
            {"car", "Carrier", " 2112.0", " 43", " 2122.0", " 40", " 2102.0", "True", "C1", "0", ""}};
        G.Car_Index = 1;
        G.Car_Site_List = {{"site", "Tower", "B", "1", "Lee", "C1_S1", "", "", "", "", ""}};
        G.Site_Index = 1;
        frmMDI::Start();
        settle(3);
    }
    void TearDown() override
    {
        reportfiles::setShippedDir(QString());
        ProgramFixture::TearDown();
    }

public:
    // A pointer click at the middle of a control, through the window it stands in: it reaches
    // whatever is on top at that place.
    void press(QWidget* control)
    {
        ASSERT_TRUE(control->isVisible()) << nameOf(control) << " is not shown";
        QWidget* window = control->window();
        const QPoint at = control->mapTo(window, control->rect().center());
        const QWidget* hit = hitAt(window, control->mapToGlobal(control->rect().center()));
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
            << "the click at " << nameOf(control) << " lands on " << nameOf(hit);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        settle(1);
    }

    // A press of a measurement's Start returns once its run is under way: its run to its end.
    void untilRunEnds() { ASSERT_TRUE(testsupport::untilRunEnds()) << "the run ended"; }

    // A menu of the menu bar opened and one of its items clicked.
    void choose(QMenu* menu, QAction* item)
    {
        ASSERT_TRUE(menu->actions().contains(item)) << item->text().toStdString();
        testsupport::chooseMenu(frame()->menuBar(), item);
        settle(1);
    }

    frmMDI* mdiFrame() { return frame(); }
    testsupport::Sandbox& sandbox() { return box; }

    // The main window loses the activation to another window and gets it back, as when a
    // dialog closes or the operator comes back from another program.
    void activateAgain()
    {
        QWidget other;
        other.setWindowTitle("another window");
        other.show();
        other.activateWindow();
        QCoreApplication::processEvents();
        other.hide();
        frame()->activateWindow();
        QCoreApplication::processEvents();
        settle(1);
    }

    // `again`: the screen also stays in front when the main window is activated again.
    void expectInFront(const Step& step, bool again)
    {
        checkFront(step);
        if (!again || !step.title || ::testing::Test::HasFailure())
            return;
        SCOPED_TRACE("after the main window was activated again");
        activateAgain();
        checkFront(step);
    }

    void checkFront(const Step& step)
    {
        QWidget* front = step.front();
        ASSERT_NE(front, nullptr);
        QMdiArea* area = frame()->mdi();
        QMdiSubWindow* top = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
            EXPECT_NE(sub->widget(), nullptr) << "a frame without its screen is left in the area";
            if (sub->isVisible())
                top = sub;
        }
        if (step.title) {
            ASSERT_NE(top, nullptr) << "no screen shown";
            EXPECT_EQ(nameOf(top->widget()), nameOf(front)) << "the screen on top";
            QMdiSubWindow* active = area->activeSubWindow();
            EXPECT_EQ(active ? nameOf(active->widget()) : "none", nameOf(front)) << "the active screen";
            EXPECT_EQ(nameOf(forms::activeForm()), nameOf(front)) << "the program's active screen";
            EXPECT_EQ(frame()->windowTitle().toStdString(), step.title);
        } else {
            EXPECT_TRUE(front->isVisible());
        }
        // The pointer at each of its buttons reaches the screen itself.
        QStringList covered;
        const QRect shown = front->isWindow()
                                ? front->rect()
                                : QRect(front->mapFrom(area->viewport(), QPoint()), area->viewport()->size());
        for (CWButton* b : front->findChildren<CWButton*>()) {
            const QPoint middle = b->mapTo(front, b->rect().center());
            if (!b->isVisible() || !shown.contains(middle))
                continue;
            const QWidget* hit = hitAt(front->window(), front->mapToGlobal(middle));
            if (!(hit == front || front->isAncestorOf(hit)))
                covered << QString::fromStdString(nameOf(b) + " -> " + nameOf(hit));
        }
        EXPECT_TRUE(covered.isEmpty()) << covered.join(", ").toStdString();
    }
};

frmMainTop* field() { return forms::get<frmMainTop>(); }
frmMain* analyzer() { return forms::get<frmMain>(); }
template <class T>
T* screen()
{
    return forms::get<T>();
}

constexpr const char* kField = "DOV Irederev - Field Measurement Mode";
constexpr const char* kAnalyzer = "DOV Irederev - Rudodiru Mode";
constexpr const char* kDistance = "DOV Irederev - Measure Distance to PIM in RF Path";
constexpr const char* kVswr = "DOV Irederev - VSWR Line Monitor";

Step toAnalyzer()
{
    return {"the field screen's analyzer button", [](ScreenInFront& t) { t.press(&field()->CWbtnselect(1)); },
            [] { return analyzer(); }, kAnalyzer};
}
Step analyzerReturn()
{
    return {"the analyzer's return", [](ScreenInFront& t) { t.press(analyzer()->CWbtnreturn); },
            [] { return field(); }, kField};
}
Step selfTest()
{
    return {"System Management > SELF TEST",
            [](ScreenInFront& t) { t.choose(t.mdiFrame()->mnusystemconfig, t.mdiFrame()->mnuselftest); },
            [] { return screen<frmEQPmanager>(); }, "DOV Irederev - Self Test"};
}
Step eqpClose(std::function<QWidget*()> back, const char* title)
{
    return {"the equipment manager's CLOSE",
            [](ScreenInFront& t) { t.press(screen<frmEQPmanager>()->CWbtnclose); },
            std::move(back), title};
}
// A press of a button and the screen it brings to the front.
Step pressTo(const char* what, std::function<CWButton*()> button, std::function<QWidget*()> front,
                 const char* title)
{
    return {what, [button](ScreenInFront& t) { t.press(button()); }, std::move(front), title};
}
// A closing or Back button: the main field screen in front unless told.
Step back(const char* what, std::function<CWButton*()> button,
          std::function<QWidget*()> front = [] { return field(); },
          const char* title = kField)
{
    return {what, [button](ScreenInFront& t) { t.press(button()); }, std::move(front), title};
}

// The cable panel's Add (on the distance screen unless told): the parameter editor's cable face.
Step cableAdd(std::function<CWButton*()> add = [] { return &screen<frmDist>()->CWbtnmode(0); })
{
    return {"the cable panel's Add", [add](ScreenInFront& t) { t.press(add()); },
            [] { return screen<frmParameter>(); }, "DOV Irederev - Cable Add"};
}

std::vector<Road> roads()
{
    const Step dataCopy = pressTo("DATA", [] { return field()->CWbtdata; },
                                  [] { return screen<frmDatacpy>(); }, "DOV Irederev - Data Copy History");
    const Step dist = pressTo("the field screen's distance button", [] { return field()->CWbtpfd; },
                              [] { return screen<frmDist>(); }, kDistance);
    const Step vswr = pressTo("the field screen's VSWR button", [] { return field()->CWButton2; },
                              [] { return screen<frmPFD_VSWR>(); }, kVswr);
    const Step print = {"File > Screen Capture & Print",
                        [](ScreenInFront& t) { t.choose(t.mdiFrame()->mnufile, t.mdiFrame()->mnuprint); },
                        [] { return screen<frmPrint>(); }, nullptr};
    const Step printClose = {"the print form's Close",
                             [](ScreenInFront& t) { t.press(screen<frmPrint>()->CWbtnclose); },
                             [] { return analyzer(); }, kAnalyzer};
    const Step distBack = back("the distance screen's Back", [] { return screen<frmDist>()->CWbtnclose; });
    const Step vswrBack = back("the VSWR screen's Back", [] { return screen<frmPFD_VSWR>()->CWbtnclose; });
    const Step copyBack = back("the copy page's Back", [] { return screen<frmDatacpy>()->CWButton4; });
    const Step fieldAgain = eqpClose([] { return field(); }, kField);
    return {
        {"SelfTestShown", {selfTest()}},
        {"SelfTestClose", {selfTest(), fieldAgain, selfTest(), fieldAgain}},
        {"AnalyzerReturn", {toAnalyzer(), analyzerReturn()}},
        {"SelfTestCloseAfterTheAnalyzer", {toAnalyzer(), analyzerReturn(), selfTest(), fieldAgain}},
        {"ManagementCloseOnTheAnalyzer",
         {toAnalyzer(),
          {"System Management > KTRN Management",
           [](ScreenInFront& t) { t.choose(t.mdiFrame()->mnusystemconfig, t.mdiFrame()->mnuktrnconfig); },
           [] { return screen<frmEQPmanager>(); }, "DOV Irederev - Management"},
          eqpClose([] { return analyzer(); }, kAnalyzer)}},
        {"DataCopyOkBack",
         {toAnalyzer(), analyzerReturn(), dataCopy,
          pressTo("Copy, then OK on its message", [] { return screen<frmDatacpy>()->CWbtcopy; },
                  [] { return screen<frmDatacpy>(); }, "DOV Irederev - Data Copy History"),
          copyBack}},
        {"DataMngPagesBack",
         {dataCopy,
          pressTo("Advanced", [] { return screen<frmDatacpy>()->CWButton5; },
                  [] { return screen<frmDatadel>(); }, "DOV Irederev - Data - Delete History"),
          pressTo("the delete page's Advanced", [] { return screen<frmDatadel>()->CWButton5; },
                  [] { return screen<frmCardel>(); }, "DOV Irederev - Data - Delete Carrier / Site"),
          back("the carrier/site page's Back", [] { return screen<frmCardel>()->CWButton4; },
               [] { return screen<frmDatadel>(); }, "DOV Irederev - Data - Delete History"),
          back("the delete page's Back", [] { return screen<frmDatadel>()->CWButton4; },
               [] { return screen<frmDatacpy>(); }, "DOV Irederev - Data Copy History"),
          copyBack}},
        {"DistanceBack", {dist, distBack, dist, distBack}},
        {"DistancePdfBack",
         {dist,
          {"PDF Output, Start, Yes, the save and OK",
           [](ScreenInFront& t) {
               t.sandbox().responder.queue(Answer::Yes);
               t.sandbox().responder.queue(t.sandbox().documentsDir() + "/dist.pdf");
               t.press(screen<frmDist>()->Chk_pdf);
               t.press(screen<frmDist>()->CWBtstart);
               t.untilRunEnds();
               EXPECT_TRUE(t.sandbox().responder.messageTexts().contains("PDF File Save Complete!"))
                   << t.sandbox().responder.messageTexts().join(" | ").toStdString();
           },
           [] { return screen<frmDist>(); }, kDistance},
          distBack}},
        {"VswrBack", {vswr, vswrBack, vswr, vswrBack}},
        {"VswrPdfBack",
         {vswr,
          {"Start, then PDF Output, the save and OK",
           [](ScreenInFront& t) {
               t.press(screen<frmPFD_VSWR>()->CWBtstart);
               t.untilRunEnds();
               t.sandbox().responder.queue(t.sandbox().documentsDir() + "/vswr.pdf");
               t.press(screen<frmPFD_VSWR>()->CWbtPDF);
               EXPECT_TRUE(t.sandbox().responder.messageTexts().contains("PDF File Save Complete!"))
                   << t.sandbox().responder.messageTexts().join(" | ").toStdString();
           },
           [] { return screen<frmPFD_VSWR>(); }, kVswr},
          vswrBack}},
        {"PrintFormClose", {toAnalyzer(), print, printClose}},
        {"PrintFormCloseAfterTheField", {toAnalyzer(), analyzerReturn(), toAnalyzer(), print, printClose}},
        {"ParameterEditorBackAfterTheField",
         {toAnalyzer(), analyzerReturn(), toAnalyzer(),
          pressTo("the analyzer's parameter button", [] { return &analyzer()->CWbtnselect(0); },
                  [] { return screen<frmParameter>(); }, kAnalyzer),
          back("the parameter editor's Back", [] { return screen<frmParameter>()->CWbtnclose; },
               [] { return analyzer(); }, kAnalyzer)}},
        {"HistoryClose",
         {toAnalyzer(), analyzerReturn(),
          pressTo("History", [] { return &field()->CWbtnselect(6); },
                  [] { return screen<frmhistory>(); }, "DOV Irederev - History"),
          back("the history viewer's Close", [] { return screen<frmhistory>()->CWbtnclose; })}},
        {"CarrierListBack",
         {toAnalyzer(), analyzerReturn(),
          pressTo("Carrier", [] { return &field()->CWbtnselect(0); },
                  [] { return screen<FrmSelect>(); }, "DOV Irederev - Carrier Select"),
          back("the list's Back", [] { return screen<FrmSelect>()->CWbtnclose; })}},
        {"SiteListBack",
         {toAnalyzer(), analyzerReturn(),
          pressTo("Site", [] { return &field()->CWbtnselect(4); },
                  [] { return screen<FrmSelect>(); }, "DOV Irederev - Site Select"),
          back("the list's Back", [] { return screen<FrmSelect>()->CWbtnclose; })}},
        {"SettingsBack",
         {toAnalyzer(), analyzerReturn(),
          pressTo("Settings", [] { return &field()->CWbtnselect(5); },
                  [] { return screen<frmsysinfo>(); }, "DOV Irederev - System"),
          back("the settings screen's Back", [] { return screen<frmsysinfo>()->CWButton2; })}},
        {"ParameterEditorBack",
         {toAnalyzer(),
          pressTo("the analyzer's parameter button", [] { return &analyzer()->CWbtnselect(0); },
                  [] { return screen<frmParameter>(); }, kAnalyzer),
          back("the parameter editor's Back", [] { return screen<frmParameter>()->CWbtnclose; },
               [] { return analyzer(); }, kAnalyzer)}},
        {"CableEditorCancel",
         {toAnalyzer(), analyzerReturn(), dist, cableAdd(),
          back("the cable editor's Cancel", [] { return screen<frmParameter>()->CWBtCancel; },
               [] { return screen<frmDist>(); }, kDistance)}},
        {"CableEditorSave",
         {toAnalyzer(), analyzerReturn(), vswr, cableAdd([] { return &screen<frmPFD_VSWR>()->CWbtnmode(3); }),
          {"a cable typed, then the cable editor's Save",
           [](ScreenInFront& t) {
               const char* texts[] = {"RG 213", "0.66", "0.09"};
               for (int k = 0; k <= 2; ++k) {
                   t.press(&screen<frmParameter>()->txt_Cable_data(k));
                   QTest::keyClicks(&screen<frmParameter>()->txt_Cable_data(k), texts[k]);
               }
               t.press(screen<frmParameter>()->CWbtsave);
               EXPECT_TRUE(testsupport::readAll(t.sandbox().file("Cable.dat")).contains("RG 213"));
           },
           [] { return screen<frmPFD_VSWR>(); }, kVswr}}},
    };
}

} // namespace

TEST_P(ScreenInFront, AfterEachStep)
{
    const Road& road = GetParam();
    SCOPED_TRACE(road.name);
    {
        SCOPED_TRACE("the start");
        expectInFront({"start", nullptr, [] { return field(); }, kField}, false);
    }
    for (const Step& step : road.steps) {
        SCOPED_TRACE(step.what);
        const bool last = &step == &road.steps.back();
        step.act(*this);
        if (HasFatalFailure())
            return;
        expectInFront(step, last);
        if (HasFailure()) {
            layoutcheck::save(frame(), QStringLiteral("front-%1").arg(road.name));
            return;
        }
    }
    layoutcheck::save(frame(), QStringLiteral("front-%1").arg(road.name));
}

INSTANTIATE_TEST_SUITE_P(Roads, ScreenInFront, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });
