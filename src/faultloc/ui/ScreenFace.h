#pragma once
// The part of a measurement's face (FaultFace) that the distance and VSWR screens show alike:
// the progress slide CWSlide1 with its percent lbl_per, the run label lb_count, the owner's stop request and
// the Stop button. A screen derives from ScreenFace<itself, its face>; both name these controls
// alike.
#include "core/state/RunOwner.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbLabel.h"

#include <QString>

namespace faultscreen {

template <class Screen, class Face>
class ScreenFace : public Face {
public:
    // The screen's measurement is an awaited sequence that is on. A screen that goes meanwhile
    // (unloaded by a restart or the close) ends the sequence without resuming it: its steps would
    // act on this face.
    bool sequenceOn = false;
    ~ScreenFace() override
    {
        if (sequenceOn)
            run::owner().endSequence();
    }

    void setProgressScale(int n) override { screen().CWSlide1->SetMinMax(0, n); }
    void setProgress(int value, const QString& percent) override
    {
        screen().CWSlide1->setValue(value);
        screen().lbl_per->setCaption(percent);
    }
    void setRunLabel(const QString& text) override { screen().lb_count->setCaption(text); }
    bool stopRequested() const override { return run::owner().workStopAsked(); }
    void pressStop() override
    {
        screen().CWBtstop->setValue(true);
        screen().CWBtstop->setValue(false);
    }

private:
    Screen& screen() { return static_cast<Screen&>(*this); }
    const Screen& screen() const { return static_cast<const Screen&>(*this); }
};

} // namespace faultscreen
