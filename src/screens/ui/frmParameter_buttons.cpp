// The up/down buttons beside F1, F2, P1 and P2: one step at the press (0.1 MHz, 0.25 dB) and,
// once held for more than 2 s, a hold step (5 MHz, 5 dB) every 0.1 s until the release. The
// repeat runs inside the press's handler and processes window events, so the release, the
// frequency handling of each step and the program's timers run while it waits.
#include "screens/ui/frmParameter.h"

#include "core/state/Globals.h"
#include "core/util/Delay.h"
#include "platform/Clock.h"
#include "screens/CarrierRules.h"

#include <QPointer>

namespace {

// How long the repeat waits between two looks at the release before the hold begins.
constexpr float kPollMs = 10.0f;

} // namespace

void frmParameter::pressed(bool frequency, bool up)
{
    Btn_Press_Time = clk::Timer();
    Search.Btn_Released = 0;
    if (!frequency)
        return;
    if (up)
        G.Freq_Inc_Held = 1;
    else
        G.Freq_Dec_Held = 1;
    Search.Im_Search_Lock = 0;
}

void frmParameter::CWBtn_freq_Inc_Press(int) { pressed(true, true); }
void frmParameter::CWBtn_freq_Dec_Press(int) { pressed(true, false); }
void frmParameter::CWBtn_power_Inc_Press(int) { pressed(false, true); }
void frmParameter::CWBtn_power_Dec_Press(int) { pressed(false, false); }

void frmParameter::CWBtn_Release(int) { Search.Btn_Released = 1; }

void frmParameter::stepFrequency(int index, double delta)
{
    CWeditfreq(index).setValue(carrier::toTenths(CWeditfreq(index).Value() + delta));
}

void frmParameter::stepLevel(int index, double delta) { setLevelByUser(index, CWeditpower(index).Value() + delta); }

// Waits for the release; past the hold time it takes one hold step every 0.1 s. A release, an
// Auto IM search step or the editor going away ends it.
void frmParameter::holdRepeat(const std::function<void()>& holdStep)
{
    QPointer<frmParameter> self(this);
    while (true) {
        clk::Do_Events();
        if (!self || Search.Btn_Released == 1)
            return;
        if (carrier::secondsSince(Btn_Press_Time, clk::Timer()) > carrier::kHoldSec) {
            holdStep();
            if (!self)
                return;
            Delay_Sec(carrier::kRepeatSec);
        } else {
            Delay_ms(kPollMs);
        }
    }
}

void frmParameter::CWBtn_freq_Inc_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    stepFrequency(index, carrier::kFreqStep);
    G.Freq_Inc_Held = 0;  // the step's handling has ended (or none ran, at a limit)
    holdRepeat([this, index] { stepFrequency(index, carrier::kFreqHoldStep); });
}

void frmParameter::CWBtn_freq_Dec_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    stepFrequency(index, -carrier::kFreqStep);
    G.Freq_Dec_Held = 0;
    holdRepeat([this, index] { stepFrequency(index, -carrier::kFreqHoldStep); });
}

void frmParameter::CWBtn_power_Inc_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    if (TxtOff(index).Visible()) {
        TxtOff(index).hide();  // the carrier is on again at its level
        return;
    }
    stepLevel(index, carrier::kLevelStep);
    holdRepeat([this, index] { stepLevel(index, carrier::kLevelHoldStep); });
}

void frmParameter::CWBtn_power_Dec_ValueChanged(int index, bool value)
{
    if (!value)
        return;
    if (index == 2 && CWeditpower(2).Value() == CWeditpower(2).Minimum()) {
        TxtOff(2).setText("OFF");
        TxtOff(2).show();  // carrier 2 is off
    }
    stepLevel(index, -carrier::kLevelStep);
    holdRepeat([this, index] { stepLevel(index, -carrier::kLevelHoldStep); });
}
