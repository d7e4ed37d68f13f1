#pragma once
// What the distance and VSWR measurements alike show on their screen and ask of it (the base of
// DistanceFace and VswrFace): the progress, the run label, the result, the Stop request, and the
// messages and awaited waits, which a test's face may answer otherwise.
#include "core/state/Globals.h"
#include "platform/Task.h"

#include <QString>

class FaultFace {
public:
    virtual ~FaultFace() = default;
    // CWSlide1's scale 0..n, its value and the percent label lbl_per.
    virtual void setProgressScale(int n) = 0;
    virtual void setProgress(int value, const QString& percent) = 0;
    // lb_count ("1 of 1").
    virtual void setRunLabel(const QString& text) = 0;
    // lbl_delay and lbl_dist.
    virtual void setResult(const QString& delay, const QString& distance) = 0;
    // The run's owner holds a stop asked of this measurement (run::Owner::workStopAsked).
    virtual bool stopRequested() const = 0;
    // The Stop button set on and off again (its handler asks the run's owner to stop the run).
    virtual void pressStop() = 0;
    // Message_Box unless a face answers otherwise.
    virtual Answer message(const QString& text, int style, const QString& title);
    // A question of the running measurement, awaited (messagebox::asked) unless a face answers
    // otherwise. Its texts are taken by value: a task runs after its call's temporaries are gone.
    virtual coro::Task<Answer> ask(QString text, int style, QString title);
    // The measurement's waits, awaited (delayMs and delaySec) unless a face answers otherwise.
    virtual coro::Task<> pauseMs(float ms);
    virtual coro::Task<> pauseSec(float s);
};
