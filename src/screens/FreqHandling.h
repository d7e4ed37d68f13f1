#pragma once
// What happens when a carrier frequency of the parameter editor changes (F1 or F2, typed or set
// by code): the guards, the refusals (AWS/PCS gap, F1 not below F2) with the value put back, the
// read-outs and IM values, the Auto IM search and the IM-order lists. Free of widgets: the editor
// gives its controls and the screens it writes through FreqEditor.
//
// The search moves the carrier step by step until an IM order lies in a receive band. Each step
// is a frequency change that would run this handling again for the new value; here the steps run
// in a loop (FreqEditor::stepFreq writes without running the handling), which keeps the messages,
// the refusals and the values where the search ends those of the step-by-step handling, with no
// stack depth that grows with the steps.
#include <QString>

namespace freqhandling {

// The number of IM orders that the last IM values shown found in receive band 1 and 2; both are
// 1 while the main field screen is the measurement screen.
struct ImCounts {
    short band1 = 0;
    short band2 = 0;
};

class FreqEditor {
public:
    virtual ~FreqEditor() = default;
    // F1 (i = 1) or F2 (i = 2): the value of the frequency edit.
    virtual double freq(int i) const = 0;
    // A step of the running handling: the edit takes v within its limits without running the
    // handling for it. Returns the value the edit holds afterwards.
    virtual double stepFreq(int i, double v) = 0;
    // An ordinary write of the edit, which runs the handling for the new value.
    virtual void setFreq(int i, double v) = 0;
    // Switches RF off (the analyzer screen's RF button).
    virtual void rfOff() = 0;
    // The read-outs of F_i on both measurement screens and the IM values of the receive band(s)
    // the editor shows.
    virtual ImCounts showValues(int i) = 0;
    // The Auto IM switch is checked.
    virtual bool autoImOn() const = 0;
    // The IM-order lists of the analyzer screen, from the counts of the last IM values shown.
    virtual void showImOrders(const ImCounts& counts) = 0;
};

// The editor's own state that the handling reads and writes.
struct SearchState {
    short Im_Search_Lock = 1;  // 1 = no Auto IM search (until the user touches a frequency control)
    short Btn_Released = 0;    // 1 ends the hold repeat of the up/down buttons
};

// The handling of one change of F_i from `previous` to `value` (the edit already holds `value`).
void Freq_Changed(FreqEditor& ed, SearchState& st, int i, double value, double previous);

// The message of a frequency the band cannot use: "Out of range the frequency band.".
QString outOfRangeText();

// Most steps one search takes before it gives up as at a limit (a carrier range with no limits
// set would otherwise never end).
constexpr int kMaxSearchSteps = 20000;

} // namespace freqhandling
