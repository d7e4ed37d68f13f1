#pragma once
// The part the two fault-location screens share, the distance-to-PIM screen (frmDist) and the
// VSWR line monitor (frmPFD_VSWR): the face's colour, captions and cable panel, the progress slide,
// the bottom buttons' handlers, Start's run, the frame's menus while a screen is shown, Capture,
// Back, and the distance read-out in metres or feet. The templates take either screen: both name
// their controls and handlers alike.
#include "core/state/Globals.h"
#include "core/state/Leaving.h"
#include "core/state/RunOwner.h"
#include "core/util/Folders.h"
#include "faultloc/DistanceMeasurement.h"
#include "faultloc/FaultReports.h"
#include "faultloc/ui/CablePanel.h"
#include "platform/Task.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/ui/frmMainTop.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

class CWSlide;
class QWidget;
class VbFrame;

namespace faultscreen {

inline const QColor kBackground(0xDA, 0xED, 0xEF);
inline const QColor kReadout(47, 47, 151);

// A caption placed in twips; named unless `name` is empty.
VbLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
               int height, const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// One of the face's two panels, "Parameter" (Frame_parameter) and "Measurement"
// (Frame_measurement): a frame with its caption, placed in twips.
VbFrame* panel(QWidget* parent, const QString& caption, int left, int top, int width, int height);
// The run's progress CWSlide1: 0 to 1, no scale, placed in twips.
CWSlide* progressSlide(QWidget* panel, int left, int top, int width);

// The face's background, and the cable panel across its top with its Add and Del buttons
// (elements `addIndex` and `deleteIndex` of the screen's CWbtnmode).
template <class Screen>
void buildTop(Screen* s, int addIndex, int deleteIndex)
{
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, kBackground);
    s->setPalette(pal);
    s->setAutoFillBackground(true);

    s->cable = new CablePanel(s, s->CWbtnmode, addIndex, deleteIndex, [s] { s->Hide(); });
    s->cable->Move(120, 45, 15120, 1620);
}

// Capture: during remote control the question to leave it, else the frame's capture.
void capture();

// Stop: the run's owner holds the request, which the running measurement reads at its next check.
inline void requestStop() { run::owner().stop(run::Why::FaultTouch); }

// The bottom buttons' handlers (Stop: requestStop; Capture: capture()); Stop disabled until a
// run starts.
template <class Screen>
void wireButtons(Screen* s)
{
    s->CWBtstop->setEnabled(false);

    s->CWBtstart->onValueChanged = [s](bool v) { s->CWBtstart_ValueChanged(v); };
    s->CWBtstop->onValueChanged = [s](bool v) {
        if (v)
            requestStop();
    };
    s->CWbtCapture->onValueChanged = [](bool v) {
        if (v)
            capture();
    };
    s->CWbtBand->onValueChanged = [s](bool v) { s->CWbtBand_ValueChanged(v); };
    s->CWbtnclose->onValueChanged = [s](bool v) { s->CWbtnclose_ValueChanged(v); };
}

// The load's run counts: "1", "3", "5", "10" in Cmb_count, the first chosen; lb_count "1 of 1".
template <class Screen>
void loadRunCounts(Screen* s)
{
    for (const char* runs : {"1", "3", "5", "10"})
        s->Cmb_count->AddItem(runs);
    s->Cmb_count->setListIndex(0);
    s->lb_count->setCaption("1 of 1");
}

// The sequence of Start's run: the reports' folder made, the main field screen's RSSI poll off,
// the face locked, the read-outs "-", the measurement (`measure`) awaited, then the face free and
// `afterRun` posted to the event loop, where it runs once the run has ended (what waits for a
// person comes after the run). Everything it needs is a parameter, so it lives in the sequence.
template <class Screen>
coro::Task<> measureOn(QPointer<Screen> screen, QString folder, std::function<coro::Task<>()> measure,
                       std::function<void()> afterRun)
{
    screen->sequenceOn = true;
    Make_Path(folder);
    forms::get<frmMainTop>()->Timer_rssi->setEnabled(false);
    screen->setMeasuring(true);
    screen->lbl_delay->setCaption("-");
    screen->lbl_dist->setCaption("-");
    co_await measure();
    // A screen that went meanwhile ended the sequence with it; nothing of it is touched.
    if (!screen)
        co_return;
    screen->sequenceOn = false;
    screen->setMeasuring(false);
    // Dropped with the screen, should it go before the call is served.
    if (afterRun)
        QMetaObject::invokeMethod(screen.data(), std::move(afterRun), Qt::QueuedConnection);
}

// Start's run, through the run's owner (`kind` Distance or Vswr), as an awaited sequence
// (measureOn): the press returns at the sequence's first wait, and the run goes on from the
// event loop. Nothing while the program leaves (a restart or a close under way).
template <class Screen>
void runMeasurement(Screen* s, run::Kind kind, const QString& folder, const std::function<coro::Task<>()>& measure,
                    const std::function<void()>& afterRun = {})
{
    if (!leaving::mayStart())
        return;
    const QPointer<Screen> screen(s);
    run::owner().startSequence(kind, run::Who::FaultTouch,
                               [screen, folder, measure, afterRun] { return measureOn(screen, folder, measure, afterRun); });
}

// The distance read-out from the delay and the cable's velocity, and its unit label, in the
// unit G.Dtp_Unit names.
template <class Screen>
void showDistance(Screen* s, VbLabel* unit)
{
    s->lbl_dist->setCaption(distresult::distanceText(s->lbl_delay->Caption(), s->cable->Velocity_Factor, G.Dtp_Unit));
    unit->setCaption(distresult::unitText(G.Dtp_Unit));
}

// What the PDF reports take of the screen: the cable's name and velocity, the delay and the
// distance as shown.
template <class Screen>
faultreports::ScreenTexts screenTexts(Screen* s)
{
    faultreports::ScreenTexts t;
    t.cableName = s->cable->Cmb_cable->Text();
    t.velocity = s->cable->txt_Cable_data(0).Text();
    t.delay = s->lbl_delay->Caption();
    t.distance = s->lbl_dist->Caption();
    return t;
}

// Start while no cable is chosen (an empty Cable.dat lists none): the distance needs the cable's
// velocity factor, so the message names the missing cable and nothing is measured. True when
// Start is refused.
bool refuseWithoutCable(const CablePanel& cable);
inline const QString kNoCableText = QStringLiteral("No cable selected! Select a Cable Model (Add one if the list is empty).");
inline const QString kNoCableTitle = QStringLiteral("Cable ERROR");

// A touch of the distance: metres and feet in turn.
void toggleDistanceUnit();
// The activation: the frame's title and style, the frame's menus that must not run meanwhile
// locked, the main field screen's RSSI poll off.
void enterScreen(const QString& title);
// Back: the frame's menus free again, the parameter editor's panels back, the screen unloaded
// (`unload`), the main field screen shown.
void leaveScreen(const std::function<void()>& unload);

} // namespace faultscreen
