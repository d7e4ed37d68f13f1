// The frequency handling of the parameter editor against the same handling run with real nesting:
// every write of a frequency runs the whole handling again inside the write, so the Auto IM search
// nests one run per step (the reference below). The handling under test runs the search as a loop.
// Both run over the same editor model (limits, IM calculation, messages), and every case must
// end with the same messages, RF-off requests, carrier values, lock and repeat state and IM
// results.
#include "common/TestSupport.h"
#include "core/band/BandPlan.h"
#include "core/state/Globals.h"
#include "core/state/ProgramState.h"
#include "core/util/MessageBox.h"
#include "engine/ImFreq.h"
#include "screens/CarrierRules.h"
#include "screens/FreqHandling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using freqhandling::ImCounts;
using freqhandling::SearchState;

// The editor seen by the handling: two frequency edits with limits, the IM calculation of both
// receive bands for the main field screen, and a record of what was asked of the screens.
class ModelEditor : public freqhandling::FreqEditor {
public:
    double f[3] = {0, 0, 0};
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 1e9, 1e9};
    bool autoIm = true;
    int rfOffs = 0;
    int ordersShown = 0;
    ImCounts lastCounts;
    // The handling a write runs (the loop or the nested reference).
    std::function<void(int i, double value, double previous)> handler;

    // A write from outside the handling, or a nested one: runs the handling when the value moves.
    void write(int i, double v)
    {
        v = std::clamp(v, lo[i], hi[i]);
        if (v == f[i])
            return;
        const double previous = f[i];
        f[i] = v;
        handler(i, v, previous);
    }

    double freq(int i) const override { return f[i]; }
    double stepFreq(int i, double v) override
    {
        f[i] = std::clamp(v, lo[i], hi[i]);
        return f[i];
    }
    void setFreq(int i, double v) override { write(i, v); }
    void rfOff() override { ++rfOffs; }
    ImCounts showValues(int) override
    {
        const float f1 = static_cast<float>(f[1]), f2 = static_cast<float>(f[2]);
        Calc_IM_Freq(f1, f2, imfreq::Screen::MainField);
        Calc_IM_Freq2(f1, f2, imfreq::Screen::MainField);
        return {1, 1};
    }
    bool autoImOn() const override { return autoIm; }
    void showImOrders(const ImCounts& c) override
    {
        ++ordersShown;
        lastCounts = c;
    }
};

void finalReset()
{
    G.Freq_Inc_Held = 0;
    G.Freq_Dec_Held = 0;
    G.Freq_Dir = 0;
    G.Freq_Guard = 0;
}

bool noOrder() { return G.Im_Freq[0] <= 0 && G.Im_Freq2[0] <= 0; }

// The handling step by step, each write nested.
void referenceRun(ModelEditor& ed, SearchState& st, int i, double value, double previous)
{
    if (G.Cfg_Applying != 0) {
        finalReset();
        return;
    }
    while (true) {  // a search that moved the carrier runs the checks again for where it ended
        if (G.Freq_Guard == 1) {
            finalReset();
            return;
        }
        bool refused = false;
        if (G.Dual_Tx == 1 && G.Freq_Dir == 0 && carrier::inAwsPcsGap(ed.f[i])) {
            Message_Box(freqhandling::outOfRangeText(), 16, "Frequency ERROR");
            refused = true;
        } else if (ed.f[1] >= ed.f[2]) {
            Message_Box(freqhandling::outOfRangeText(), 16, "Frequency ERROR");
            ed.rfOff();
            refused = true;
        }
        if (refused) {
            if (G.Freq_Guard == 0) {
                G.Freq_Guard = 1;
                ed.write(i, previous);
            }
            finalReset();
            return;
        }
        const ImCounts counts = ed.showValues(i);
        if (st.Im_Search_Lock == 0 && G.Dual_Tx != 0) {
            if (ed.autoIm && noOrder() && ed.f[1] < ed.f[2]) {
                if (i == 1) {
                    if (G.Freq_Dir == 1 && carrier::inAwsPcsGap(ed.f[1]))
                        ed.write(1, 2109);
                    G.Freq_Dir = 1;
                    ed.write(1, carrier::toTenths(ed.f[1] + 1));
                } else {
                    if (G.Freq_Dir == 2 && carrier::inAwsPcsGap(ed.f[2]))
                        ed.write(2, 1996);
                    G.Freq_Dir = 2;
                    ed.write(2, carrier::toTenths(ed.f[2] - 1));
                }
            }
        } else if (st.Im_Search_Lock == 0 && ed.autoIm && noOrder()) {
            const bool up = value > previous;
            G.Freq_Dir = up ? 1 : 2;
            const double step = (up ? G.Freq_Inc_Held : G.Freq_Dec_Held) == 1 ? 0.1 : 1.0;
            const double before = ed.f[i];
            ed.write(i, carrier::toTenths(up ? before + step : before - step));
            if (G.Im_Freq[0] == 0 && ed.f[i] == before) {
                Message_Box("IM Frequency is not found.\r\nChecking again.", 48, "CHECK VALUE");
                st.Im_Search_Lock = 1;
                finalReset();
                return;
            }
            st.Btn_Released = 1;
            continue;
        }
        ed.showImOrders(counts);
        finalReset();
        return;
    }
}

struct Case {
    const char* name;
    short plan;        // band plan index; -1: WCDMA carriers with a receive band no product reaches
    double f1, f2;     // before the change
    int element;       // the edit changed
    double to;         // its new value
    short held;        // 1: an up (or down) button's step (Freq_Inc_Held / Freq_Dec_Held)
    short lock;        // Im_Search_Lock at the change
    bool autoIm;
};

// WCDMA: carriers 2110-2170, receive band 1920-2060 below them; with F2 = 2170 an order lies in the
// band from F1 = 2162 down. AWS/PCS: carriers 1930-2155, receive bands 1710-1755 and 1850-1910
// below them, the gap 1995.1-2109.9.
const Case kCases[] = {
    {"typed up walks 1 MHz into F2", 0, 2160, 2170, 1, 2165, 0, 0, true},
    {"typed down walks 1 MHz to an order", 0, 2168, 2170, 1, 2165, 0, 0, true},
    {"up button walks 0.1 MHz into F2", 0, 2165, 2170, 1, 2165.1, 1, 0, true},
    {"down button walks 0.1 MHz to an order", 0, 2165.1, 2170, 1, 2165, 1, 0, true},
    {"F2 typed down walks into F1", 0, 2165, 2170, 2, 2168, 0, 0, true},
    {"no order anywhere: F1 walks to F2", -1, 2110, 2170, 1, 2111, 0, 0, true},
    {"no order anywhere: F1 walks down to its limit", -1, 2150, 2170, 1, 2149, 0, 0, true},
    {"no order anywhere: at the limit already", -1, 2111, 2170, 1, 2110, 0, 0, true},
    {"no order anywhere: F2 walks up to its limit", -1, 2110, 2160, 2, 2161, 0, 0, true},
    {"order at once: no search", 0, 2110, 2170, 1, 2111, 0, 0, true},
    {"locked: no search", 0, 2160, 2170, 1, 2165, 0, 1, true},
    {"Auto IM off: no search", 0, 2160, 2170, 1, 2165, 0, 0, false},
    {"F1 typed onto F2", 0, 2110, 2170, 1, 2170, 0, 0, true},
    {"AWS/PCS gap typed", 36, 1940, 2150, 1, 1995.1, 0, 0, true},
    {"AWS/PCS gap upper end typed", 36, 1940, 2150, 1, 2109.9, 0, 0, true},
    {"AWS/PCS 1995.0 typed", 36, 1940, 2150, 1, 1995.0, 0, 0, true},
    {"AWS/PCS 2110.0 typed", 36, 1940, 2150, 1, 2110.0, 0, 0, true},
    {"AWS/PCS F1 walks up across the gap", 36, 1980, 2150, 1, 1990, 0, 0, true},
    {"AWS/PCS F1 walks up even when typed down", 36, 1995, 2150, 1, 1990, 0, 0, true},
    {"AWS/PCS F2 walks down across the gap", 36, 1940, 2150, 2, 2115, 0, 0, true},
    {"AWS/PCS F1 walks into F2", 36, 2130, 2140, 1, 2135, 0, 0, true},
    {"AWS/PCS F2 walks down into F1", 36, 1930, 1960, 2, 1950, 0, 0, true},
};

struct Outcome {
    QStringList messages;
    int rfOffs = 0;
    double f1 = 0, f2 = 0;
    short lock = 0, released = 0;
    short guard = 0, dir = 0, incHeld = 0, decHeld = 0;
    float im0 = 0, im1 = 0, im20 = 0;
    bool ordersShown = false;
    ImCounts counts;
};

class FreqHandlingTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    Outcome run(const Case& c, bool reference)
    {
        resetProgramState();
        box.responder.seen.clear();
        if (c.plan >= 0) {
            Band_Plan_Set(c.plan);
        } else {
            Band_Plan_Set(0);
            G.Rx_Start = 100;
            G.Rx_Stop = 200;
        }
        ModelEditor ed;
        SearchState st;
        st.Im_Search_Lock = c.lock;
        for (int k = 1; k <= 2; ++k) {
            ed.lo[k] = G.Tx_Start[k];
            ed.hi[k] = G.Dual_Tx == 1 ? G.Tx2_Stop[k] : G.Tx_Stop[k];
        }
        ed.f[1] = c.f1;
        ed.f[2] = c.f2;
        ed.autoIm = c.autoIm;
        ed.showValues(1);  // the IM values of the carriers before the change
        ed.handler = [&](int i, double v, double prev) {
            if (reference)
                referenceRun(ed, st, i, v, prev);
            else
                freqhandling::Freq_Changed(ed, st, i, v, prev);
        };
        if (c.held == 1)
            (c.to > (c.element == 1 ? c.f1 : c.f2) ? G.Freq_Inc_Held : G.Freq_Dec_Held) = 1;
        ed.write(c.element, c.to);

        Outcome o;
        o.messages = box.responder.messageTexts();
        o.rfOffs = ed.rfOffs;
        o.f1 = ed.f[1];
        o.f2 = ed.f[2];
        o.lock = st.Im_Search_Lock;
        o.released = st.Btn_Released;
        o.guard = G.Freq_Guard;
        o.dir = G.Freq_Dir;
        o.incHeld = G.Freq_Inc_Held;
        o.decHeld = G.Freq_Dec_Held;
        o.im0 = G.Im_Freq[0];
        o.im1 = G.Im_Freq[1];
        o.im20 = G.Im_Freq2[0];
        o.ordersShown = ed.ordersShown > 0;
        o.counts = ed.lastCounts;
        return o;
    }

    void expectSameEnd(const Case& c)
    {
        const Outcome want = run(c, true);
        const Outcome got = run(c, false);
        EXPECT_EQ(got.messages, want.messages);
        EXPECT_EQ(got.rfOffs, want.rfOffs);
        EXPECT_EQ(got.f1, want.f1);
        EXPECT_EQ(got.f2, want.f2);
        EXPECT_EQ(got.lock, want.lock);
        EXPECT_EQ(got.released, want.released);
        EXPECT_EQ(got.im0, want.im0);
        EXPECT_EQ(got.im1, want.im1);
        EXPECT_EQ(got.im20, want.im20);
        EXPECT_EQ(got.ordersShown, want.ordersShown);
        EXPECT_EQ(got.counts.band1, want.counts.band1);
        EXPECT_EQ(got.counts.band2, want.counts.band2);
        // Freq_Guard, Freq_Dir, Freq_Inc_Held, Freq_Dec_Held
        EXPECT_EQ((std::array<short, 4>{got.guard, got.dir, got.incHeld, got.decHeld}), (std::array<short, 4>{}));
    }

    testsupport::Sandbox box;
};

TEST_F(FreqHandlingTest, TheLoopEndsAsTheNestedHandlingDoes)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        expectSameEnd(c);
    }
}

// Every carrier pair of a grid over the bands, each carrier changed up and down, typed and by
// its button: single receive band, two receive bands with one transmit band, and AWS/PCS.
TEST_F(FreqHandlingTest, TheLoopEndsAsTheNestedHandlingDoesAcrossTheBands)
{
    struct Grid {
        short plan;
        double step;
        bool held;
    };
    const Grid grids[] = {{0, 4.3, true}, {19, 2.3, true}, {36, 8.7, false}, {-1, 11.9, true}};
    int cases = 0;
    for (const Grid& g : grids) {
        Band_Plan_Set(g.plan < 0 ? 0 : g.plan);
        const double lo = G.Tx_Start[1];
        const double hi = G.Dual_Tx == 1 ? G.Tx2_Stop[1] : G.Tx_Stop[1];
        for (double f1 = lo; f1 <= hi; f1 += g.step)
            for (double f2 = f1 + g.step; f2 <= hi; f2 += g.step)
                for (int element = 1; element <= 2; ++element)
                    for (double delta : {-0.5, 0.5})
                        for (short held : {short(0), short(1)}) {
                            if (held && !g.held)
                                continue;
                            const double from = element == 1 ? f1 : f2;
                            if (from + delta < lo || from + delta > hi)
                                continue;  // the edit does not move: nothing runs
                            const Case c{"grid", g.plan, carrier::toTenths(f1), carrier::toTenths(f2),
                                         element, carrier::toTenths(from + delta), held, 0, true};
                            SCOPED_TRACE(testing::Message() << "plan " << g.plan << " F1 " << c.f1 << " F2 "
                                                            << c.f2 << " F" << element << " to " << c.to
                                                            << (held ? " held" : ""));
                            expectSameEnd(c);
                            ++cases;
                            if (HasFailure())
                                return;
                        }
    }
    EXPECT_GT(cases, 1000);
}

// What the cases above come to, so that the comparison is not between two equal mistakes.
TEST_F(FreqHandlingTest, SearchEndsWhereAnOrderIsOrWithItsMessages)
{
    const QString outOfRange = freqhandling::outOfRangeText();
    const QString notFound = "IM Frequency is not found.\r\nChecking again.";
    struct Expect {
        const char* name;
        double f1, f2;
        QStringList messages;
        int rfOffs;
        short lock, released;
    };
    const Expect expected[] = {
        // 2165 .. 2169 have no order; 2170 = F2 is refused and put back, then the search gives up.
        {"typed up walks 1 MHz into F2", 2169, 2170, {outOfRange, notFound}, 1, 1, 1},
        // From F1 = 2162 the lowest product (order 27, 2162 - 13 x 8 = 2058) is in the band.
        {"typed down walks 1 MHz to an order", 2162, 2170, {}, 0, 0, 1},
        {"up button walks 0.1 MHz into F2", 2169.9, 2170, {outOfRange, notFound}, 1, 1, 1},
        {"down button walks 0.1 MHz to an order", 2162.1, 2170, {}, 0, 0, 1},
        {"no order anywhere: F1 walks down to its limit", 2110, 2170, {notFound}, 0, 1, 1},
        {"no order anywhere: at the limit already", 2110, 2170, {notFound}, 0, 1, 0},
        {"no order anywhere: F2 walks up to its limit", 2110, 2170, {notFound}, 0, 1, 1},
        {"order at once: no search", 2111, 2170, {}, 0, 0, 0},
        {"locked: no search", 2165, 2170, {}, 0, 1, 0},
        {"F1 typed onto F2", 2110, 2170, {outOfRange}, 1, 0, 0},
        {"AWS/PCS gap typed", 1940, 2150, {outOfRange}, 0, 0, 0},
        {"AWS/PCS gap upper end typed", 1940, 2150, {outOfRange}, 0, 0, 0},
        // From 1996 in the gap the carrier goes to 2109 (order 11 at 1904 in 1850-1910) and the
        // step after it to 2110.
        {"AWS/PCS F1 walks up across the gap", 2110, 2150, {}, 0, 0, 0},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        const Case* c = std::find_if(std::begin(kCases), std::end(kCases),
                                     [&](const Case& k) { return QString(k.name) == e.name; });
        ASSERT_NE(c, std::end(kCases));
        const Outcome o = run(*c, false);
        EXPECT_EQ(o.f1, e.f1);
        EXPECT_EQ(o.f2, e.f2);
        EXPECT_EQ(o.messages, e.messages);
        EXPECT_EQ(o.rfOffs, e.rfOffs);
        EXPECT_EQ(o.lock, e.lock);
        EXPECT_EQ(o.released, e.released);
    }
}

} // namespace
