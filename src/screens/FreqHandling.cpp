#include "screens/FreqHandling.h"

#include "core/state/Globals.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "screens/CarrierRules.h"

#include <vector>

namespace freqhandling {

namespace {

// Every run of the handling ends here, also a run the guards stopped.
void Freq_Final_Reset()
{
    G.Freq_Inc_Held = 0;
    G.Freq_Dec_Held = 0;
    G.Freq_Dir = 0;
    G.Freq_Guard = 0;
}

bool noOrderInEitherBand() { return G.Im_Freq[0] <= 0 && G.Im_Freq2[0] <= 0; }

void showOutOfRange() { Message_Box(outOfRangeText(), msgstyle::Error, QStringLiteral("Frequency ERROR")); }

void showNotFound()
{
    const dialogs::Request r = imfreq::checkValueWarning(QStringLiteral("IM Frequency is not found."));
    Message_Box(r.text, r.style, r.title);
}

// The checks of a value F_i has just taken, coming from `previous`: a frequency in the AWS/PCS
// gap (only when no search step is under way) or F1 not below F2 is refused, and the edit gets
// `previous` back under Freq_Guard (its own run of the handling only takes the guard). For F1 not
// below F2 RF goes off as well. True when refused.
bool refuse(FreqEditor& ed, int i, double previous)
{
    if (G.Dual_Tx == 1 && G.Freq_Dir == 0 && carrier::inAwsPcsGap(ed.freq(i))) {
        showOutOfRange();
    } else if (ed.freq(1) >= ed.freq(2)) {
        showOutOfRange();
        ed.rfOff();
    } else {
        return false;
    }
    if (G.Freq_Guard == 0) {
        G.Freq_Guard = 1;
        ed.setFreq(i, previous);
    }
    return true;
}

struct SearchEnd {
    ImCounts counts;
    bool showOrders = true;  // false: the search failed where it began, the lists stay
};

// The search on every band but AWS/PCS: F_i walks in the direction of the change, 0.1 MHz a step
// after an up/down press and 1 MHz after a typed change, until an IM order lies in either receive
// band. A step the edit cannot take (a limit) or a step refused (F1 reaching F2, which puts the
// step back) ends it with "IM Frequency is not found." and locks the search until the user
// touches a frequency control again. A search that moved the carrier ends a running hold repeat.
SearchEnd bandSearch(FreqEditor& ed, SearchState& st, int i, bool up, ImCounts counts)
{
    const short dir = up ? 1 : 2;
    const double step = (up ? G.Freq_Inc_Held : G.Freq_Dec_Held) == 1 ? carrier::kFreqStep : 1.0;
    const double start = ed.freq(i);
    double at = start;
    bool failed = false;
    for (int n = 0;; ++n) {
        G.Freq_Dir = dir;
        const double target = carrier::toTenths(up ? at + step : at - step);
        const double next = n < kMaxSearchSteps ? ed.stepFreq(i, target) : at;
        if (next == at) {
            failed = true;
            break;
        }
        if (refuse(ed, i, at)) {
            Freq_Final_Reset();
            failed = true;
            break;
        }
        counts = ed.showValues(i);
        if (!noOrderInEitherBand() || st.Im_Search_Lock != 0 || !ed.autoImOn())
            break;
        at = next;
    }
    if (failed) {
        showNotFound();
        st.Im_Search_Lock = 1;
    }
    const bool moved = ed.freq(i) != start;
    if (moved)
        st.Btn_Released = 1;
    return {counts, !failed || moved};
}

// The search on the AWS/PCS band: F1 walks up, F2 walks down, 1 MHz a step, whatever the
// direction of the change. Each value the search sets opens a frame (a run of the handling for
// it) that searches on while no order is found: the frame first carries a carrier that lies in
// the gap to its edge (2109 MHz for F1, 1996 MHz for F2) and then steps it by 1 MHz from where
// that left it. A frame ends when its carrier finds an order, is refused or cannot move.
ImCounts awsPcsSearch(FreqEditor& ed, SearchState& st, int i, ImCounts counts)
{
    const short dir = i == 1 ? 1 : 2;
    const double edge = i == 1 ? 2109.0 : 1996.0;
    const double step = i == 1 ? 1.0 : -1.0;
    enum class Stage : char { Edge, Step, End };
    std::vector<Stage> frames{Stage::Edge};
    int writes = 0;

    // One write of the search; true when it opened a frame that searches on.
    auto enter = [&](double target) {
        const double from = ed.freq(i);
        if (++writes > kMaxSearchSteps || ed.stepFreq(i, carrier::toTenths(target)) == from)
            return false;
        if (refuse(ed, i, from)) {
            Freq_Final_Reset();
            return false;
        }
        counts = ed.showValues(i);
        if (st.Im_Search_Lock == 0 && ed.autoImOn() && noOrderInEitherBand() && ed.freq(1) < ed.freq(2)) {
            frames.push_back(Stage::Edge);
            return true;
        }
        Freq_Final_Reset();
        return false;
    };

    while (!frames.empty()) {
        const std::size_t top = frames.size() - 1;
        if (frames[top] == Stage::Edge) {
            frames[top] = Stage::Step;
            if (G.Freq_Dir == dir && carrier::inAwsPcsGap(ed.freq(i)) && enter(edge))
                continue;
        }
        if (frames[top] == Stage::Step) {
            frames[top] = Stage::End;
            G.Freq_Dir = dir;
            if (enter(ed.freq(i) + step))
                continue;
        }
        frames.pop_back();
        if (!frames.empty())
            Freq_Final_Reset();  // the end of a frame the search opened; the first is the caller's
    }
    return counts;
}

} // namespace

QString outOfRangeText() { return QStringLiteral("Out of range the frequency band."); }

void Freq_Changed(FreqEditor& ed, SearchState& st, int i, double value, double previous)
{
    if (G.Cfg_Applying != 0 || G.Freq_Guard == 1) {
        Freq_Final_Reset();
        return;
    }
    if (refuse(ed, i, previous)) {
        Freq_Final_Reset();
        return;
    }
    ImCounts counts = ed.showValues(i);
    bool showOrders = true;
    if (st.Im_Search_Lock == 0 && ed.autoImOn() && noOrderInEitherBand()) {
        if (G.Dual_Tx != 0) {
            if (ed.freq(1) < ed.freq(2))
                counts = awsPcsSearch(ed, st, i, counts);
        } else {
            const SearchEnd end = bandSearch(ed, st, i, value > previous, counts);
            counts = end.counts;
            showOrders = end.showOrders;
        }
    }
    if (showOrders)
        ed.showImOrders(counts);
    Freq_Final_Reset();
}

} // namespace freqhandling
