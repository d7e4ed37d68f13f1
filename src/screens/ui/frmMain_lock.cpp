// The analyzer screen while RF is on: the lock and unlock of both screens' controls, the mode
// buttons and the blinking "POWER ON".
#include "screens/ui/frmMain.h"

#include "core/state/Globals.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWPointer.h"
#include "platform/ui/controls/CWSlide.h"
#include "screens/ui/RepaintLimiter.h"
#include "screens/ui/frmMainTop.h"
#include "screens/ui/frmParameter.h"

#include <QAction>
#include <QApplication>
#include <QPalette>

namespace {

// While RF is on the screens are painted at most this often, ms.
constexpr int kRunPaintMs = 40;

// Null while the main window is not loaded, so callers must test the result before use.
frmMDI* frame() { return forms::loaded<frmMDI>() ? forms::frmMDI_() : nullptr; }

} // namespace

// Runs the same steps for lock and unlock, so almost every control gets its state from `on`. The
// field screen's RF button is the exception: disabled on entry and enabled again as the last step
// both ways, because it must stay usable to switch RF off.
void frmMain::Screen_Lock(bool on)
{
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(false);
    run::owner().setRfOn(on);
    if (on)
        m_repaints = std::make_unique<RepaintLimiter>(window(), kRunPaintMs);
    else
        m_repaints.reset();
    Timer_RFOut->setEnabled(on);
    // The blink may have stopped while the label was hidden, so it is shown again for the steady
    // "POWER OFF".
    lblindpower->show();
    lblindpower->setForeColor(on ? QColor(255, 0, 0) : QColor(255, 255, 0));
    lblindpower->setCaption(on ? "POWER ON" : "POWER OFF");
    if (frmMDI* f = frame()) {
        // Unlocking gives these four menu entries back only while Analyzer_On is 1, whereas the
        // quit entry below follows `on` regardless.
        if (on || G.Analyzer_On == 1)
            for (QAction* a : {f->mnuconnection, f->mnudistance, f->mnuinitial, f->mnuktrnconfig})
                a->setEnabled(!on);
        f->mnuquit->setEnabled(!on);
    }
    const QPalette& sys = QApplication::palette();
    if (on) {
        CWbtnswphold->setValue(false);
        CWbtnselect(0).setEnabled(false);
        CWbtnselect(0).setForeColor(sys.color(QPalette::Dark));
    } else {
        CWbtnselect(0).setEnabled(G.Meas_Mode != 2);
        CWbtnselect(0).setForeColor(sys.color(QPalette::WindowText));
    }
    CWbtnreturn->setEnabled(!on);
    if (on) {
        // The dBm extremes are the dBc ones shifted by the mean carrier level: levels of 43 and 40
        // give 41.5, so a Bar_Start of -120 becomes -78.5 dBm.
        const float mean = (G.Tx_Level[0] + G.Tx_Level[1]) / 2.0f;
        G.Top_Max_dBc = G.Bar_Start;
        G.Top_Min_dBc = G.Bar_Stop;
        G.Top_Max_dBm = mean + G.Bar_Start;
        G.Top_Min_dBm = mean + G.Bar_Stop;
        frmMainTop* field = forms::get<frmMainTop>();
        field->CWSlide1->Pointers(1).setValue(-200.0);
        field->CWSlide1->Pointers(4).setValue(double(G.Bar_Start));
        field->CWSlide1->Pointers(5).setValue(double(G.Bar_Start));
        const QString start = vb::Format(G.Bar_Start, "##0.0");
        field->Show_Extreme(0, start, 240);
        field->Show_Extreme(1, start, 240);
        field->txt_Delta->setText(QStringLiteral("0.0"));
    }
    frmParameter* par = forms::frmParameter_();
    for (int k = 1; k <= 2; ++k) {
        par->CWeditfreq(k).setEnabled(!on);
        par->CWeditpower(k).setEnabled(!on);
    }
    par->CWeditoffset(1).setEnabled(!on);
    CWeditref->setEnabled(!on);
    forms::get<frmMainTop>()->CWbtnRF->setEnabled(true);
}

// Only disables buttons and never enables them: outside sweep mode the sweep button, in sweep mode
// the other two.
void frmMain::Mode_Buttons()
{
    if (!sweepMode()) {
        CWbtnmode(2).setEnabled(false);
        return;
    }
    Sweep_Slide_Set();
    G.Sweep_Dir = 2;
    CWbtnmode(0).setEnabled(false);
    CWbtnmode(1).setEnabled(false);
    CWbtnswppara->setEnabled(false);
    for (int c = 1; c <= 3; ++c)
        CWGraph3->Cursors(c).setVisible(true);
}

// isHidden reads the label's own flag, so the blink keeps alternating even when the parent screen
// is not shown.
void frmMain::Timer_RFOut_Timer() { lblindpower->setVisible(lblindpower->isHidden()); }
