/*
 * Works out which odd-order products of two carriers fall into the receive bands, and checks
 * carrier settings against the plan's limits. Calc_IM_Freq and Calc_IM_Freq2 take the side to look
 * on from sideOf and let calcBand form the products and store the hits in G. Check_Parameters only
 * reads those stored results, so they have to be brought up to date for the same carriers before
 * it is called. carrierValue prepares its input: a setting that is no usable number becomes an
 * empty value, which fails the checks.
 */
#include "engine/ImFreq.h"

#include "core/state/Globals.h"
#include "core/util/MessageStyle.h"
#include "platform/VbNum.h"

#include <array>
#include <cmath>
#include <limits>

namespace imfreq {

Screen activeScreen()
{
    return G.Analyzer_On != 0 ? Screen::Analyzer : Screen::MainField;
}

float product(short order, float f1, float f2, Side side)
{
    // The carriers are exchanged only when F1 > F2. Every step is a float operation, rounded
    // to float as it is made (the build is ISO C++, so no step is fused or kept wider).
    const float lo = f1 > f2 ? f2 : f1;
    const float hi = f1 > f2 ? f1 : f2;
    // Integer division: order 5 gives i = 3. Carriers 1850 and 1870 then give 3 x 1850 - 2 x 1870
    // = 1810 on the lower side and 3 x 1870 - 2 x 1850 = 1910 on the upper.
    const float i = static_cast<float>((order + 1) / 2);
    const float near = side == Side::Lower ? lo : hi;
    const float far = side == Side::Lower ? hi : lo;
    const float a = i * near;
    const float b = (i - 1.0f) * far;
    return a - b;
}

std::optional<Side> sideOf(short rxBand)
{
    if (rxBand == 2) {
        if (G.Dual_Rx != 1)
            return std::nullopt;
        // Band 2 lies above the carriers when they share one transmit band, below when they
        // are split over two.
        return G.Dual_Tx == 1 ? Side::Lower : Side::Upper;
    }
    if (G.Dual_Tx == 1 || G.Dual_Rx == 1)
        return Side::Lower;
    // Rx_Upper decides only when neither Dual_Tx nor Dual_Rx is 1.
    return G.Rx_Upper == -1 ? Side::Upper : Side::Lower;
}

CarrierValue carrierValue(double value)
{
    // Tested before the cast, as converting a double outside the float range is undefined
    // behaviour in C++; 1e39 gives nullopt.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

CarrierValue carrierValue(const QString& text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    bool overflow = false;
    const double value = vb::Val(text, &overflow);
    if (overflow)
        return std::nullopt;
    return carrierValue(value);
}

dialogs::Request checkValueWarning(const QString& finding)
{
    dialogs::Request r;
    r.text = finding + QStringLiteral("\r\nChecking again.");
    r.style = msgstyle::Warning;
    r.title = QStringLiteral("CHECK VALUE");
    return r;
}

} // namespace imfreq

namespace {

using imfreq::Screen;
using imfreq::Side;

// One receive band: the orders whose product lies in start..stop, into `im` and `firstOrder`.
short calcBand(float f1, float f2, std::optional<Side> side, short start, short stop,
               Screen screen, std::array<float, 31>& im, short& firstOrder)
{
    firstOrder = 0;
    short count = 0;
    // Without a side the loop is skipped, but elements 0 and 1 are still written as 0, so no
    // earlier find stays in force.
    if (side) {
        const float low = start;
        const float high = stop;
        for (short order = 3; order <= 27; order += 2) {
            const float f = imfreq::product(order, f1, f2, *side);
            if (low <= f && f <= high) {
                if (count == 0)
                    firstOrder = order;
                // Odd orders from 3 up never touch elements 0 and 1, which hold the summary.
                im[order] = f;
                ++count;
            }
        }
    }
    im[1] = firstOrder;
    if (screen == Screen::Analyzer) {
        im[0] = count;
        return count;
    }
    im[0] = count >= 1 ? 1 : 0;
    return 1;
}

bool frequencyValid(const imfreq::CarrierValue& f, int carrier)
{
    const short upper = G.Dual_Tx == 1 ? G.Tx2_Stop[carrier] : G.Tx_Stop[carrier];
    return f && *f >= G.Tx_Start[carrier] && *f <= upper;
}

bool levelValid(const imfreq::CarrierValue& p)
{
    return p && *p >= 9.0f && *p <= 50.0f;
}

} // namespace

short Calc_IM_Freq(float f1, float f2, Screen screen)
{
    return calcBand(f1, f2, imfreq::sideOf(1), G.Rx_Start, G.Rx_Stop, screen, G.Im_Freq,
                    G.Im_First_Order);
}

short Calc_IM_Freq2(float f1, float f2, Screen screen)
{
    return calcBand(f1, f2, imfreq::sideOf(2), G.Rx2_Start, G.Rx2_Stop, screen, G.Im_Freq2,
                    G.Im_First_Order2);
}

void Check_Parameters(const imfreq::CarrierSettings& c)
{
    G.Param_Error_Text.clear();
    G.Param_Invalid = 0;
    auto invalid = [](const char* name) {
        // Param_Invalid doubles as the sign that the list has begun, so it is set after the name
        // is added: bad F1 and P2 give "F1, P2".
        if (G.Param_Invalid == 1)
            G.Param_Error_Text += QStringLiteral(", ");
        G.Param_Error_Text += QLatin1String(name);
        G.Param_Invalid = 1;
    };
    if (!frequencyValid(c.F1, 1))
        invalid("F1");
    if (!frequencyValid(c.F2, 2))
        invalid("F2");
    if (!levelValid(c.P1))
        invalid("P1");
    if (!levelValid(c.P2))
        invalid("P2");

    // Settings that are not numbers are never "the same value".
    if (c.F1 && c.F2 && *c.F1 == *c.F2) {
        if (G.Param_Invalid == 1)
            G.Param_Error_Text += QStringLiteral(" is Invalid And F1 & F2 is same value.");
        else
            G.Param_Error_Text = QStringLiteral("F1 & F2 is same value.");
        G.Param_Invalid = 1;
    }

    // Band 2 is looked at only when Dual_Rx is 1, so a count left there under another plan cannot
    // hide an empty band 1.
    const bool imFound = G.Dual_Rx == 1 ? (G.Im_Freq[0] != 0 || G.Im_Freq2[0] != 0)
                                        : G.Im_Freq[0] != 0;
    if (!imFound) {
        G.Param_Error_Text = QStringLiteral("IM Frequency is not found.");
        G.Param_Invalid = 1;
    }
}
