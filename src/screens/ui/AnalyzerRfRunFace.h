#pragma once
// The analyzer screen as the RF switch's work sees it (engine::RfRunFace): its start and stop
// preparations, the screen lock, and the faces of the sequences and measurement runs, made anew
// for each pass of the work. The RF switch's handler makes one for its call.
#include "engine/RfRun.h"
#include "screens/ui/AnalyzerMeasureFace.h"
#include "screens/ui/AnalyzerRunFace.h"
#include "screens/ui/AnalyzerSweepFace.h"

#include <QPointer>
#include <optional>

class AnalyzerRfRunFace : public engine::RfRunFace {
public:
    explicit AnalyzerRfRunFace(frmMain& analyzer) : m(&analyzer) {}

    bool present() const override { return !m.isNull(); }
    bool prepareStart() override;
    void prepareStop() override;
    void lockScreens(bool on) override;
    engine::RunFace& sequenceFace() override;
    engine::MeasureFace& measureFace() override;
    engine::SweepFace& sweepFace() override;

private:
    QPointer<frmMain> m;
    std::optional<AnalyzerRunFace> m_sequences;
    std::optional<AnalyzerMeasureFace> m_measure;
    std::optional<AnalyzerSweepFace> m_sweep;
};
