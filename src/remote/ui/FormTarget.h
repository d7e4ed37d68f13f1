#pragma once
// The remote commands' target on the real screens: the controls of the analyzer and main field
// screens, the parameter editor, the sweep dialog, the equipment manager and the main window.
// Controls the analyzer screen does not have yet are reached through hooks (Hooks.h, "Remote
// control"); unset, they read as the screen's start state and set nothing.
#include "remote/RemoteTarget.h"

namespace remote {

class FormTarget : public RemoteTarget {
public:
    std::optional<run::Kind> runOn() const override;
    bool rfSwitchOn() const override;
    bool rfShownOn() const override;
    void setRfButton(bool on) override;
    void switchRfOff() override;
    void stopRfRun() override;
    bool agingSwitchOn() const override;

    int mode() const override;
    void setMode(int index) override;
    bool upperBand() const override;
    void setUpperBand(bool on) override;
    bool singleSweep() const override;
    void setSingleSweep(bool on) override;
    void setAging(bool on) override;
    void setReference(double v) override;
    void changeUnit(int unit) override;
    void graphSet(int view) override;
    void showAnalyzerScreen() override;
    void showFieldScreen() override;

    QString rssiText() const override;
    void setBarPointers(double p1, double p23) override;

    double freq(int carrier) const override;
    void setFreq(int carrier, double v) override;
    double level(int carrier) const override;
    void setLevel(int carrier, double v) override;
    double levelMin(int carrier) const override;
    double levelMax(int carrier) const override;
    bool alc() const override;
    void setAlc(bool on) override;
    void enableAlcButton() override;
    double sweepFreq(int carrier) const override;
    void setSweepFreq(int carrier, double v) override;

    QStringList listItems(ImList list) const override;
    int listIndex(ImList list) const override;
    void selectListIndex(ImList list, int index) override;

    void selectTimeAxis(int index) override;
    QString timeAxisText() const override;

    RowSnapshot rows(Rows list) const override;
    RunReadings readingsNow() const override;

    void setCaptureKind(CaptureKind kind) override;
    void startCapture() override;
    void remoteDisplay(bool on) override;
};

} // namespace remote
