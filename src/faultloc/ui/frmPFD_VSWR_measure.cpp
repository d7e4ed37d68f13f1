// The VSWR line monitor's Start and Stop, and the face the measurement runs against.
#include "faultloc/ui/frmPFD_VSWR.h"

#include "core/state/Hooks.h"
#include "core/util/Folders.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"

#include <algorithm>

void frmPFD_VSWR::CWBtstart_ValueChanged(bool value)
{
    // A change to false starts nothing. The cable check comes before anything is cleared, so a
    // refused start leaves the earlier traces on the graph.
    if (!value || faultscreen::refuseWithoutCable(*cable))
        return;
    CWGraph0->ClearData();
    CWBtmkr0(0).setValue(false);
    CWBtmkr0(1).setValue(false);
    // setup() is called inside the lambda, so the controls are read when the measurement is run,
    // not when this handler is entered.
    faultscreen::runMeasurement(this, run::Kind::Vswr, "C:\\Distance\\VSWR\\", [this] { return measurement.ADC_meas(setup()); });
}

void frmPFD_VSWR::setMeasuring(bool on)
{
    // Stop is enabled in the opposite state to the rest. Whoever passes true must pass false on
    // every way out, or the screen stays locked.
    CWBtstart->setEnabled(!on);
    CWBtstop->setEnabled(on);
    cable->setLocked(on);
    Cmb_count->setEnabled(!on);
    CWbtnclose->setEnabled(!on);
    CWbtPDF->setEnabled(!on);
    CWbtBand->setEnabled(!on);
}

VswrSetup frmPFD_VSWR::setup() const
{
    VswrSetup s;
    s.start = CWFreq1(0).Value();
    s.stop = CWFreq1(1).Value();
    s.runCount = Cmb_count->Text();
    s.pointWait = Txt_delay->Text();
    s.offset = CWOffset->Value();
    s.velocityFactor = cable->Velocity_Factor;
    return s;
}

void frmPFD_VSWR::clearPlots() { CWGraph0->ClearData(); }

void frmPFD_VSWR::drawTraces(const std::vector<float>& returnLoss, const std::vector<float>& vswr)
{
    // The values carry no x of their own: point i is drawn at x0 + 0.1 * i, so with an axis
    // minimum of 2, point 15 lies at 3.5.
    const double x0 = CWGraph0->Axes(1).Minimum();
    CWGraph0->Plots(1).PlotY(returnLoss, x0, 0.1);
    CWGraph0->Plots(2).PlotY(vswr, x0, 0.1);
}

void frmPFD_VSWR::placeReturnLossCursors(double x1, double x2)
{
    if (vswrMode())
        return;
    CWGraph0->Cursors(RlMarker1).setXPosition(x1);
    CWGraph0->Cursors(RlMarker2).setXPosition(x2);
}

void frmPFD_VSWR::setResult(const QString& delay, const QString& distance)
{
    lbl_delay->setCaption(delay);
    lbl_dist->setCaption(distance);
    for (VbLabel* l : {lbl_delay, lblDelayTitle, lblNs, lblDistanceTitle, lbl_dist_type})
        l->setVisible(true);
}
