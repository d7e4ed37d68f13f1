// IM product frequencies and the parameter check. The expected frequencies are worked out by hand
// from the band plan table (lower product F_lo - k·d, upper product F_hi + k·d, d = F_hi - F_lo,
// k = (order - 1) / 2); the decimal rows give the float carriers and each float step.
#include "core/band/BandPlan.h"
#include "core/state/Globals.h"
#include "engine/ImFreq.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

using imfreq::Screen;

namespace {

using Orders = std::map<short, float>;  // order -> IM frequency, MHz

struct CalcCase {
    const char* name;
    short plan;  // band plan index (Band_Plan_Set)
    float f1, f2;
    Orders band1, band2;
};

// Plans: 0 WCDMA rx 1920-2060 (lower), 3 GSM rx 890-915 (lower), 10 PHS rx 1884-1920 (upper),
// 19 LTE700UL rx 698-716 + 776-788 (Dual_Tx 0), 36 AWS/PCS rx 1710-1755 + 1850-1910 (Dual_Tx 1).
const CalcCase kCalcCases[] = {
    // 2110 - 60k: 2050, 1990, 1930; 1870 is below the band.
    {"WCDMA 3 to 7", 0, 2110.0f, 2170.0f, {{3, 2050}, {5, 1990}, {7, 1930}}, {}},
    // 2110 - 14k: k = 1..3 (2096 .. 2068) above the band, k = 4..13 inside.
    {"WCDMA 9 to 27", 0, 2110.0f, 2124.0f,
     {{9, 2054}, {11, 2040}, {13, 2026}, {15, 2012}, {17, 1998}, {19, 1984}, {21, 1970},
      {23, 1956}, {25, 1942}, {27, 1928}},
     {}},
    // 935 - 20k: 915 (= Rx_Stop), 895; 875 below.
    {"GSM 3 and 5", 3, 935.0f, 955.0f, {{3, 915}, {5, 895}}, {}},
    // 935 - 10k: 925 above, 915, 905, 895, then 885 below.
    {"GSM 5 to 9", 3, 935.0f, 945.0f, {{5, 915}, {7, 905}, {9, 895}}, {}},
    // 935 - 5k: 915 (= Rx_Stop) at k = 4 down to 890 (= Rx_Start) at k = 9.
    {"GSM 9 to 19, both edges", 3, 935.0f, 940.0f,
     {{9, 915}, {11, 910}, {13, 905}, {15, 900}, {17, 895}, {19, 890}},
     {}},
    // 935 - 2k: 915 at k = 10 .. 909 at k = 13.
    {"GSM 21 to 27", 3, 935.0f, 937.0f, {{21, 915}, {23, 913}, {25, 911}, {27, 909}}, {}},
    // F1 = F2: every product is the carrier, inside the band.
    {"GSM F1 = F2 in band", 3, 900.0f, 900.0f,
     {{3, 900}, {5, 900}, {7, 900}, {9, 900}, {11, 900}, {13, 900}, {15, 900}, {17, 900},
      {19, 900}, {21, 900}, {23, 900}, {25, 900}, {27, 900}},
     {}},
    {"GSM F1 = F2 outside", 3, 935.0f, 935.0f, {}, {}},
    // 935 - k: 922 at the lowest, above the band.
    {"GSM nothing in band", 3, 935.0f, 936.0f, {}, {}},
    // Upper: 1880 + 20k: 1900, 1920 (= Rx_Stop); 1940 above.
    {"PHS upper 3 and 5", 10, 1860.0f, 1880.0f, {{3, 1900}, {5, 1920}}, {}},
    // 1872 + 2k: 1874 .. 1882 below, 1884 (= Rx_Start) at k = 6 .. 1898 at k = 13.
    {"PHS upper 13 to 27", 10, 1870.0f, 1872.0f,
     {{13, 1884}, {15, 1886}, {17, 1888}, {19, 1890}, {21, 1892}, {23, 1894}, {25, 1896},
      {27, 1898}},
     {}},
    // F_lo = 1860.4f = 1860.4000244140625, F_hi = 1872.2f = 1872.199951171875.
    // Order 3: 2·F_hi = 3744.39990234375, minus F_lo = 1883.9998779296875 < 1884 (in decimal,
    // and in double, it is 1884.0, inside). Order 5: 3·F_hi = 5616.599609375 (rounded),
    // 2·F_lo = 3720.800048828125, difference 1895.799560546875. Order 7: 7488.7998046875 -
    // 5581.2001953125 = 1907.599609375. Order 9: 5·F_hi = 9361.0 (9360.999755859375 rounded),
    // minus 7441.60009765625 = 1919.39990234375. Order 11: 1931.19921875, above.
    {"PHS decimal carriers below Rx_Start", 10, 1860.4f, 1872.2f,
     {{5, 1895.799560546875f}, {7, 1907.599609375f}, {9, 1919.39990234375f}},
     {}},
    // F_lo = 1860.5f (exact), F_hi = 1872.4f = 1872.4000244140625. Order 9: 5·F_hi =
    // 9362.0 (9362.0001220703125 rounded to the float step 0.0009765625), 4·F_lo = 7442.0,
    // difference 1920.0 = Rx_Stop: inside (the exact product, 1920.0001220703125, is not).
    // Orders 3, 5, 7: 1884.300048828125, 1896.2001953125, 1908.10009765625.
    {"PHS decimal carriers on Rx_Stop", 10, 1860.5f, 1872.4f,
     {{3, 1884.300048828125f}, {5, 1896.2001953125f}, {7, 1908.10009765625f}, {9, 1920.0f}},
     {}},
    // Dual RX, Dual_Tx 0: band 1 lower 740 - 3k: 716 (= Rx_Stop) at k = 8
    // .. 701 at k = 13; band 2 upper 743 + 3k: 776 (= Rx2_Start) at k = 11 .. 782 at k = 13.
    {"LTE700UL lower and upper", 19, 740.0f, 743.0f,
     {{17, 716}, {19, 713}, {21, 710}, {23, 707}, {25, 704}, {27, 701}},
     {{23, 776}, {25, 779}, {27, 782}}},
    // 728 - 18k: 710 in band 1; 746 + 18k: 764 below band 2, 782 inside, 800 above.
    {"LTE700UL 3 and 5", 19, 728.0f, 746.0f, {{3, 710}}, {{5, 782}}},
    // Dual RX, Dual_Tx 1: both bands lower, 1930 - 60k: 1870 in band 2, 1810 in neither,
    // 1750 in band 1, 1690 in neither.
    {"AWS/PCS both lower", 36, 1930.0f, 1990.0f, {{7, 1750}}, {{3, 1870}}},
    // 1930 - 20k: 1910 (= Rx2_Stop) .. 1850 (= Rx2_Start) in band 2 at k = 1..4; 1750 .. 1710
    // (= Rx_Start) in band 1 at k = 9..11.
    {"AWS/PCS both bands' edges", 36, 1930.0f, 1950.0f,
     {{19, 1750}, {21, 1730}, {23, 1710}},
     {{3, 1910}, {5, 1890}, {7, 1870}, {9, 1850}}},
};

constexpr float kUntouched = -7.0f;

struct Outcome {
    short result;
    std::array<float, 31> im;
    short first;
};

// Runs one routine after filling its array with a marker that only written elements lose.
Outcome run(short band, float f1, float f2, Screen screen)
{
    G.Im_Freq.fill(kUntouched);
    G.Im_Freq2.fill(kUntouched);
    G.Im_First_Order = G.Im_First_Order2 = -1;
    if (band == 1) {
        const short r = Calc_IM_Freq(f1, f2, screen);
        return {r, G.Im_Freq, G.Im_First_Order};
    }
    const short r = Calc_IM_Freq2(f1, f2, screen);
    return {r, G.Im_Freq2, G.Im_First_Order2};
}

void expectBand(const Outcome& o, const Orders& want, Screen screen)
{
    const short count = static_cast<short>(want.size());
    const short first = want.empty() ? 0 : want.begin()->first;
    EXPECT_EQ(o.first, first);
    EXPECT_EQ(o.im[1], first);
    if (screen == Screen::Analyzer) {
        EXPECT_EQ(o.result, count);
        EXPECT_EQ(o.im[0], count);
    } else {
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.im[0], count >= 1 ? 1 : 0);
    }
    for (short n = 2; n <= 30; ++n) {
        const auto it = want.find(n);
        // Exact equality: the products are compared with the band edges bit for bit.
        EXPECT_EQ(o.im[n], it != want.end() ? it->second : kUntouched) << "element " << n;
    }
}

} // namespace

TEST(ImFreq, OrdersFoundInEachReceiveBand)
{
    for (const auto& c : kCalcCases) {
        G = {};
        Band_Plan_Set(c.plan);
        if (G.Dual_Rx != 1) {
            // Whatever band 2's edges hold, a plan with one receive band has no band 2.
            G.Rx2_Start = 1;
            G.Rx2_Stop = 30000;
        }
        for (const Screen screen : {Screen::Analyzer, Screen::MainField}) {
            for (const bool swapped : {false, true}) {
                const float f1 = swapped ? c.f2 : c.f1;
                const float f2 = swapped ? c.f1 : c.f2;
                SCOPED_TRACE(testing::Message()
                             << c.name << (screen == Screen::Analyzer ? ", analyzer" : ", field")
                             << ", F1 " << f1 << ", F2 " << f2);
                {
                    SCOPED_TRACE("band 1");
                    expectBand(run(1, f1, f2, screen), c.band1, screen);
                }
                {
                    SCOPED_TRACE("band 2");
                    expectBand(run(2, f1, f2, screen), c.band2, screen);
                }
            }
        }
    }
}

TEST(ImFreq, EveryOrderIsFoundOnTwoPlans)
{
    std::map<short, std::set<short>> plansOfOrder;
    for (const auto& c : kCalcCases)
        for (const Orders* band : {&c.band1, &c.band2})
            for (const auto& [order, f] : *band)
                plansOfOrder[order].insert(c.plan);
    for (short n = 3; n <= 27; n += 2)
        EXPECT_GE(plansOfOrder[n].size(), 2u) << "order " << n;
}

// Orders a calculation does not find keep what an earlier one wrote; readers go by elements 0, 1.
TEST(ImFreq, ElementsOfOrdersNotFoundKeepEarlierValues)
{
    G = {};
    Band_Plan_Set(0);
    EXPECT_EQ(Calc_IM_Freq(2110.0f, 2170.0f, Screen::Analyzer), 3);
    EXPECT_EQ(Calc_IM_Freq(2110.0f, 2124.0f, Screen::Analyzer), 10);
    EXPECT_EQ(G.Im_Freq[0], 10);
    EXPECT_EQ(G.Im_Freq[1], 9);
    EXPECT_EQ(G.Im_Freq[3], 2050.0f);
    EXPECT_EQ(G.Im_Freq[5], 1990.0f);
    EXPECT_EQ(G.Im_Freq[7], 1930.0f);
    EXPECT_EQ(G.Im_Freq[9], 2054.0f);
}

TEST(ImFreq, ScreenFollowsAnalyzerOn)
{
    G = {};
    EXPECT_EQ(imfreq::activeScreen(), Screen::MainField);
    G.Analyzer_On = 1;
    EXPECT_EQ(imfreq::activeScreen(), Screen::Analyzer);
}

namespace {

struct CheckCase {
    const char* name;
    short plan;
    const char *f1, *f2, *p1, *p2;
    float im0, im2_0;  // Im_Freq(0), Im_Freq2(0) as the display routines left them
    const char* text;  // expected Param_Error_Text; "" = valid
    std::function<void()> tweak = {};
};

// WCDMA carriers 2110-2170 both; AWS/PCS 1930-2155 with a second band 1930-2155.
const CheckCase kCheckCases[] = {
    {"valid at both frequency limits", 0, "2110", "2170", "43", "43", 3, 0, ""},
    {"F1 below Tx_Start", 0, "2109.9", "2170", "43", "43", 3, 0, "F1"},
    {"F2 above Tx_Stop", 0, "2110", "2170.1", "43", "43", 3, 0, "F2"},
    {"P1 8.9", 0, "2110", "2170", "8.9", "43", 3, 0, "P1"},
    {"P1 9", 0, "2110", "2170", "9", "43", 3, 0, ""},
    {"P1 50", 0, "2110", "2170", "50", "43", 3, 0, ""},
    {"P1 50.1", 0, "2110", "2170", "50.1", "43", 3, 0, "P1"},
    {"P2 50.1", 0, "2110", "2170", "43", "50.1", 3, 0, "P2"},
    {"P2 8.9", 0, "2110", "2170", "43", "8.9", 3, 0, "P2"},
    {"F1 and P2", 0, "2100", "2170", "43", "51", 3, 0, "F1, P2"},
    {"everything", 0, "2100", "2200", "0", "60", 3, 0, "F1, F2, P1, P2"},
    {"same value", 0, "2140", "2140", "43", "43", 13, 0, "F1 & F2 is same value."},
    {"P1 and same value", 0, "2140", "2140", "8", "43", 13, 0,
     "P1 is Invalid And F1 & F2 is same value."},
    {"P1, P2 and same value", 0, "2140", "2140", "8", "51", 13, 0,
     "P1, P2 is Invalid And F1 & F2 is same value."},
    {"no IM replaces everything", 0, "2140", "2140", "8", "51", 0, 0,
     "IM Frequency is not found."},
    {"no IM", 0, "2110", "2120", "43", "43", 0, 0, "IM Frequency is not found."},
    {"single RX ignores band 2", 0, "2110", "2170", "43", "43", 0, 2,
     "IM Frequency is not found."},
    {"dual RX, band 2 has IM", 19, "728", "746", "43", "43", 0, 2, ""},
    {"dual RX, neither band", 19, "728", "746", "43", "43", 0, 0, "IM Frequency is not found."},
    {"AWS/PCS at the second band's top", 36, "2155", "1930", "43", "43", 1, 1, ""},
    {"AWS/PCS above it", 36, "1930", "2155.1", "43", "43", 1, 1, "F2"},
    // With Dual_Tx 1 the second band's top is the upper limit, not the first band's.
    {"Dual_Tx uses Tx2_Stop", 36, "2100", "2150", "43", "43", 1, 1, "",
     [] { G.Tx_Stop[1] = G.Tx_Stop[2] = 1995; }},
    {"Dual_Tx above Tx2_Stop", 36, "2100", "2150", "43", "43", 1, 1, "F1, F2",
     [] { G.Tx2_Stop[1] = G.Tx2_Stop[2] = 1995; }},
};

} // namespace

TEST(ImFreq, CheckParametersTexts)
{
    for (const auto& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        G = {};
        Band_Plan_Set(c.plan);
        if (c.tweak)
            c.tweak();
        G.Im_Freq[0] = c.im0;
        G.Im_Freq2[0] = c.im2_0;
        G.Param_Invalid = 1;
        G.Param_Error_Text = "left over";
        Check_Parameters({imfreq::carrierValue(QString(c.f1)), imfreq::carrierValue(QString(c.f2)),
                          imfreq::carrierValue(QString(c.p1)), imfreq::carrierValue(QString(c.p2))});
        EXPECT_EQ(G.Param_Error_Text, QString(c.text));
        EXPECT_EQ(G.Param_Invalid, *c.text ? 1 : 0);
        // The check reads the IM results; it never recalculates them.
        EXPECT_EQ(G.Im_Freq[0], c.im0);
        EXPECT_EQ(G.Im_Freq2[0], c.im2_0);
    }
}

TEST(ImFreq, SettingThatIsNotANumberIsInvalid)
{
    const char* bad[] = {"", "  ", "4x", "1e999", "-1e999", "1e39", "abc", "nan", "inf", "F1",
                         "2110 MHz", "21,10", "--2110"};
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(imfreq::carrierValue(QString(t)).has_value());
        G = {};
        Band_Plan_Set(0);
        G.Im_Freq[0] = 3;
        Check_Parameters({imfreq::carrierValue(QString(t)), 2170.0f, 43.0f, 43.0f});
        EXPECT_EQ(G.Param_Error_Text, "F1");
        Check_Parameters({2110.0f, 2170.0f, 43.0f, imfreq::carrierValue(QString(t))});
        EXPECT_EQ(G.Param_Error_Text, "P2");
        // Two settings that are not numbers are not "the same value".
        Check_Parameters({imfreq::carrierValue(QString(t)), imfreq::carrierValue(QString(t)),
                          43.0f, 43.0f});
        EXPECT_EQ(G.Param_Error_Text, "F1, F2");
    }
    for (const double v : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300})
        EXPECT_FALSE(imfreq::carrierValue(v).has_value()) << v;
    EXPECT_EQ(imfreq::carrierValue(QString(" 2110.5 ")), 2110.5f);
    EXPECT_EQ(imfreq::carrierValue(2110.1), 2110.1f);
}

TEST(ImFreq, CheckValueWarningForTheParameterEditor)
{
    const auto w = imfreq::checkValueWarning("F1, P2");
    EXPECT_EQ(w.text, "F1, P2\r\nChecking again.");
    EXPECT_EQ(w.style, 48);
    EXPECT_EQ(w.title, "CHECK VALUE");
}
