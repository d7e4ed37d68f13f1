// The distance-to-PIM screen's Start and Stop, and the face the measurement runs against.
#include "faultloc/ui/frmDist.h"

#include "core/state/Hooks.h"
#include "core/util/Folders.h"
#include "faultloc/ui/CablePanel.h"
#include "faultloc/ui/FaultScreen.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbComboBox.h"

// Acts on the press alone: the change back to false returns at once, and the || keeps the cable
// check from running for it.
void frmDist::CWBtstart_ValueChanged(bool value)
{
    if (!value || faultscreen::refuseWithoutCable(*cable))
        return;
    // Both lambdas hold only `this`. setup() is evaluated inside the first one, so the fields are
    // read when the measurement is actually called, not when the lambda is made.
    faultscreen::runMeasurement(
        this, run::Kind::Distance, "C:\\Distance\\", [this] { return measurement.ADC_meas(setup()); },
        [this] { measurement.offerExport(); });
}

// One flag drives both groups of controls, so every call with true needs a later one with false;
// until then Start and Back stay disabled.
void frmDist::setMeasuring(bool on)
{
    CWBtstart->setEnabled(!on);
    CWBtstop->setEnabled(on);
    for (int i = 0; i <= 2; ++i)
        Txt_freq(i).setEnabled(on);
    CWbtnclose->setEnabled(!on);
    cable->setLocked(on);
    Cmb_count->setEnabled(!on);
    Chk_pdf->setEnabled(!on);
    CWbtBand->setEnabled(!on);
}

// Copies the fields by value, so later edits do not reach a run already given its setup. Run
// count, wait and offset go over as text, unparsed.
DistanceSetup frmDist::setup() const
{
    DistanceSetup s;
    s.f1Start = static_cast<float>(CWFreq1(0).Value());
    s.f1Stop = static_cast<float>(CWFreq1(1).Value());
    s.f2Start = static_cast<float>(CWFreq2(0).Value());
    s.f2Stop = static_cast<float>(CWFreq2(1).Value());
    s.f2Swept = CWBtUD->Value();
    s.runCount = Cmb_count->Text();
    s.pointWait = Txt_delay->Text();
    s.innerOffset = txt_inoffset->Text();
    s.cableName = cable->Cmb_cable->Text();
    s.velocityFactor = cable->Velocity_Factor;
    return s;
}

void frmDist::setFreqText(int index, const QString& text) { Txt_freq(index).setText(text); }

void frmDist::setPimLabel(const QString& text) { lblPIM->setCaption(text); }

void frmDist::setResult(const QString& delay, const QString& distance)
{
    lbl_delay->setCaption(delay);
    lbl_dist->setCaption(distance);
}

// Only the value 1 counts as ticked.
bool frmDist::pdfOutput() const { return Chk_pdf->Value() == 1; }
