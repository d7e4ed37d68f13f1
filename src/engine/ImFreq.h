#pragma once
// IM product frequencies of the two carriers in the receive bands of the band plan, and the
// check of the carrier settings that the parameter editor runs before it accepts them.
// Reads the band plan from G (band plan group); writes G.Im_Freq, G.Im_First_Order (band 1),
// G.Im_Freq2, G.Im_First_Order2 (band 2), G.Param_Invalid and G.Param_Error_Text.
// Shows nothing: the caller shows what the check found (see checkValueWarning).
//
// Arithmetic is single precision: the carriers are taken as float and every step of a product
// is a float operation. So a decimal carrier pair whose product is a band edge in decimal can
// land just beside it: 1860.4 and 1872.2 give 1883.99988 for 2 x 1872.2 - 1860.4, outside a
// band that starts at 1884, while 1860.5 and 1872.4 give exactly 1920.0 for order 9
// (5 x 1872.4 - 4 x 1860.5), inside a band that ends there.
#include "platform/Dialogs.h"

#include <QString>
#include <optional>

namespace imfreq {

// The measurement screen a calculation serves. On the analyzer screen element 0 counts every
// order found; the main field screen measures only the lowest order (element 0 is 1 or 0).
enum class Screen : short { MainField = 0, Analyzer = 1 };

// The screen that G.Analyzer_On names.
Screen activeScreen();

// Which product of an order is formed: below both carriers, or above both.
enum class Side : short { Lower, Upper };

// The product of odd order `order` (3..27), i = (order + 1) / 2, with F_lo / F_hi the smaller
// and larger carrier: lower i × F_lo - (i - 1) × F_hi, upper i × F_hi - (i - 1) × F_lo.
float product(short order, float f1, float f2, Side side);

// The product that receive band `rxBand` (1 or 2) of the current plan looks for; nullopt for
// band 2 on a plan without a second receive band.
std::optional<Side> sideOf(short rxBand);

// A carrier frequency or level as the check sees it: a Single, or nothing when the setting is
// not a number (a text that is not numeric, NaN, or beyond the Single range).
using CarrierValue = std::optional<float>;
CarrierValue carrierValue(double value);
CarrierValue carrierValue(const QString& text);

// The carrier settings of the parameter editor: F1, F2 in MHz, P1, P2 in dBm.
struct CarrierSettings {
    CarrierValue F1, F2, P1, P2;
};

// How the parameter editor shows a finding: the finding, CR LF, "Checking again.", as a
// warning (style 48) titled "CHECK VALUE". Pass text, style and title to Message_Box.
dialogs::Request checkValueWarning(const QString& finding);

} // namespace imfreq

// Recomputes receive band 1 (G.Im_Freq, G.Im_First_Order) for carriers f1, f2: the orders 3..27
// whose product lies in Rx_Start..Rx_Stop (edges inside), ascending. Element 1 = lowest order
// found (0 = none), element n = order n's frequency for each order found; other elements keep
// their values. Analyzer screen: element 0 = the count and the result is the count. Main field
// screen: element 0 = 1 when an order was found, else 0, and the result is always 1.
short Calc_IM_Freq(float f1, float f2, imfreq::Screen screen);

// The same for receive band 2 (G.Im_Freq2, G.Im_First_Order2, Rx2_Start..Rx2_Stop); on a plan
// without a second receive band no order is found.
short Calc_IM_Freq2(float f1, float f2, imfreq::Screen screen);

// Checks the carrier settings against the band plan, the level limits 9..50 dBm, each other,
// and the IM availability that G.Im_Freq(0) and G.Im_Freq2(0) show now (not recalculated).
// Sets G.Param_Invalid (1 = something is wrong) and G.Param_Error_Text: the invalid settings
// ("F1", "F2", "P1", "P2", joined by ", "), "F1 & F2 is same value." (after invalid settings
// joined as "<list> is Invalid And F1 & F2 is same value."), or "IM Frequency is not found."
// (which replaces anything found before).
void Check_Parameters(const imfreq::CarrierSettings& carriers);
