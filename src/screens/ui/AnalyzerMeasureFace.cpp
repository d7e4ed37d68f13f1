/*
 * Passes the measurement run's requests on to the analyzer screen through the guarded pointer m.
 * Once that screen is destroyed, m reads null: questions get an empty, false or nullopt answer and
 * display calls do nothing. Band 1 picks the screen's first set of slots and plots, other values
 * the second. The reverse alarm's timer is set without the screen.
 */
#include "screens/ui/AnalyzerMeasureFace.h"

#include "core/ui/ReverseAlarm.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/frmMain.h"

QString AnalyzerMeasureFace::imChoice() const { return m ? m->Cmbim->Text() : QString(); }

bool AnalyzerMeasureFace::frequencyMode() const { return m && m->CWbtnmode(0).Value(); }

bool AnalyzerMeasureFace::timeMode() const { return m && m->CWbtnmode(1).Value(); }

// Hands out the screen's own array, so writes through the reference change its slots; fetch it
// again after a wait.
std::array<short, 5>& AnalyzerMeasureFace::slotOrders(int band)
{
    if (!m)
        return m_noSlots;
    return band == 1 ? m->Slot_Order : m->Slot_Order2;
}

void AnalyzerMeasureFace::showMeasuredCarriers(int band)
{
    if (m)
        m->Show_Carrier_Levels(band);
}

void AnalyzerMeasureFace::clearResults(int band, int firstSlot)
{
    if (m)
        m->Clear_IM_Results(band, firstSlot);
}

engine::Trap AnalyzerMeasureFace::showResult(int band, int slot, short order, float freqMhz, float level)
{
    if (!m)
        return std::nullopt;
    return m->Show_IM_Result(band, slot, order, freqMhz, level);
}

void AnalyzerMeasureFace::showMarkers()
{
    if (!m)
        return;
    // Named so that it lives until the drawing call has returned.
    const frmMain::StepDrawing drawing(*m);
    m->Show_IM_Markers(0, 0);
}

void AnalyzerMeasureFace::addTimePoint(int band, double timePos)
{
    if (!m)
        return;
    const frmMain::StepDrawing drawing(*m);
    if (band == 1)
        m->Time_Plot_Add(0, timePos);
    else
        m->Time_Plot_Add2(0, timePos);
}

void AnalyzerMeasureFace::showMinMax(int band)
{
    if (!m)
        return;
    if (band == 1)
        m->MinMaxDisp();
    else
        m->MinMaxDisp2();
    m->MinMaxRepos();
}

void AnalyzerMeasureFace::reverseTimer(bool on) { Reverse_Timer_Set(on ? 1 : 0); }
