/*
 * Serves the sweep loop from several forms: settings come from the sweep dialog, the parameter
 * editor and the analyzer screen, and each step's carriers, points and log rows go back out to the
 * screens. Calls on the analyzer screen are skipped once m is null, while the dialog's fields, the
 * level offset, the history and the alarms do not depend on it. The main window is used only if it
 * is already loaded.
 */
#include "screens/ui/AnalyzerSweepFace.h"

#include "core/state/Hooks.h"
#include "core/ui/ReverseAlarm.h"
#include "core/ui/frmMDI.h"
#include "platform/VbNum.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmParameter.h"
#include "screens/ui/frmswppara.h"

// The sweep dialog's fields are read whether the analyzer screen is there or not: the dialog
// is a form of its own.
engine::SweepEnds AnalyzerSweepFace::sweepEnds() const { return frmMain::sweepEnds(); }

double AnalyzerSweepFace::stepIntervalMs() const { return forms::frmswppara_()->CWeditswptime->Value(); }

QString AnalyzerSweepFace::referenceOrderEntry() const { return forms::frmswppara_()->CmbSWPIM->Text(); }

bool AnalyzerSweepFace::singleSweep() const { return m && m->CWbtnswpsingle->Value(); }


// Without the screen the loop gets a default-made plan, not the last one in use.
engine::SweepPlan AnalyzerSweepFace::sweepPlan() const { return m ? m->sweepPlan() : engine::SweepPlan{}; }

double AnalyzerSweepFace::levelOffset() const { return forms::frmParameter_()->CWeditoffset(1).Value(); }

// Pointers 5 and 6 of the slide mark carriers 1 and 2.
void AnalyzerSweepFace::showSliderCarriers(int f1, int f2)
{
    if (!m)
        return;
    m->CWSlide1->Pointers(5).setValue(f1);
    m->CWSlide1->Pointers(6).setValue(f2);
}

// The read-out takes the text as it is, the parameter editor its number: "1930.0" is stored as
// 1930. AnalyzerRunFace::carrierFrequency reads that same field, so a sweep step changes what it
// returns. With the analyzer screen gone, the editor keeps its value too.
void AnalyzerSweepFace::showCarrierFrequency(int k, const QString& text)
{
    if (!m)
        return;
    m->lblfreq(k).setCaption(text);
    forms::frmParameter_()->CWeditfreq(k).setValue(vb::Val(text));
}

void AnalyzerSweepFace::showCarrierLevel(int k, const QString& text)
{
    if (m)
        m->lblpower(k).setCaption(text);
}

void AnalyzerSweepFace::plotSweepPoint(int trace, double x, double y)
{
    if (m)
        m->CWGraph3->Plots(trace).ChartXY(x, y);
}

void AnalyzerSweepFace::clearSweepGraph()
{
    if (m)
        m->CWGraph3->ClearData();
}

void AnalyzerSweepFace::cycleEnd()
{
    if (m)
        m->Sweep_Cycle_End();
}

void AnalyzerSweepFace::maxHold(bool upper)
{
    if (m)
        m->SweepMaxHold(upper);
}

// The history file is the logbook's, above this subsystem: it is written through its hook,
// whether the analyzer screen is there or not.
void AnalyzerSweepFace::writeHistory(short order, const QString& imFreq, float level)
{
    hook::call(hooks().writeHistory, order, imFreq, level);
}

// Band 1 goes to the first log, any other value to the second.
void AnalyzerSweepFace::logRow(int band, short order, const QString& freq, const QString& level)
{
    if (!m)
        return;
    if (band == 1)
        m->Insert_PIM_Value(order, freq, level);
    else
        m->Insert_PIM_Value2(order, freq, level);
}

// Checks that the main window is loaded first, so that a beep does not bring one into being.
void AnalyzerSweepFace::alarmBeep()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->Alarm_Beep();
}

void AnalyzerSweepFace::remoteRfOnTimer()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->Timer_rf_on->setEnabled(true);
}

void AnalyzerSweepFace::reverseAlarm() { Reverse_Alarm(); }

void AnalyzerSweepFace::holdButtonUp()
{
    if (m)
        m->CWbtnswphold->setValue(false);
}
