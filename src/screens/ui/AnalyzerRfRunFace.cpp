#include "screens/ui/AnalyzerRfRunFace.h"

#include "platform/ui/controls/CWButton.h"
#include "screens/ui/frmMain.h"


bool AnalyzerRfRunFace::prepareStart() { return m && m->Rf_On_Preparation(); }

void AnalyzerRfRunFace::prepareStop()
{
    if (m)
        m->Rf_Off_Preparation();
}

void AnalyzerRfRunFace::lockScreens(bool on)
{
    if (!m)
        return;
    m->Screen_Lock(on);
    m->Mode_Buttons();
    if (!on)
        m->Rf_Off_Release();
}

// Each face is made as the work reaches it; the work only asks for one while the screen is there.
engine::RunFace& AnalyzerRfRunFace::sequenceFace() { return m_sequences.emplace(*m); }

engine::MeasureFace& AnalyzerRfRunFace::measureFace() { return m_measure.emplace(*m); }

engine::SweepFace& AnalyzerRfRunFace::sweepFace() { return m_sweep.emplace(*m); }
