#pragma once
// The measurement screens as the carrier sequences of the analyzer's runs see them
// (engine::RunFace): the analyzer screen, the main field screen, the parameter editor's carrier
// settings and the main window's menus. A sequence's caller makes one for the sequence's call.
// It follows the analyzer screen, so a screen unloaded during a wait is not touched, and the
// main field screen the sequence began with (present()).
#include "engine/RunFace.h"

#include <QPointer>

class frmMain;
class frmMainTop;

class AnalyzerRunFace : public engine::RunFace {
public:
    // The main field screen is loaded if it is not.
    explicit AnalyzerRunFace(frmMain& analyzer);

    bool present() const override;
    bool analyzerPresent() const override;
    bool rfSwitchOn() const override;
    double levelOffset() const override;
    bool alcButton() const override;
    bool rampPlanned() const override;

    bool sweepMode() const override;
    double carrierFrequency(int k) const override;

    void agingTimers(bool on) override;
    void navigationEnabled(bool on) override;
    void runButtonsEnabled(bool on) override;
    void agingButtonsEnabled(bool on) override;
    void menusEnabled(bool on) override;
    void returnEnabled(bool on) override;
    void rssiPoll(bool on) override;
    void showPower(bool on) override;
    void showAlc(bool on) override;
    void showCarrierLevels(const QString& level1, const QString& level2) override;
    void fieldRfButtonEnabled(bool on) override;
    void rfSwitchEnabled(bool on) override;
    void recButtonEnabled(bool on) override;
    void clearRunGraphs() override;
    void modeButtonsReleased() override;
    void abandonStart() override;
    void focusLevelOffset() override;
    void reverseAlarmOff() override;
    void endOfCall() override;

private:
    QPointer<frmMain> m;
    QPointer<frmMainTop> f;
};
