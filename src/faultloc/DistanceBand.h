#pragma once
// The sweep ranges of the distance-to-PIM measurement from the band plan (G): the start
// frequencies (frmDist.Band_Init) and the two stop searches (frmDist.IM_Range_Calc), in whole
// MHz. One row of kSearches per kind of band plan; the carrier that is actually swept is chosen
// at measurement time from the receive band.
#include <optional>

namespace distband {

struct Starts {
    float f1 = 0;  // CWFreq1(0), carrier 1 swept upward from here
    float f2 = 0;  // CWFreq2(0), carrier 2 swept downward from here
};

// The start frequencies for the band plan; bandOn is the band button (AWS on, PCS off), which
// counts only on a plan with two transmit bands.
Starts startFrequencies(bool bandOn);

struct Stops {
    std::optional<float> f1;  // the last candidate whose product lies in the receive band
    std::optional<float> f2;  // none: the first candidate already falls outside
};

// The two searches in steps of 1 MHz, carrier 1 first.
Stops imRangeStops(bool bandOn);

// IM3 frequency of a carrier pair: 2 F2 - F1 on a plan whose receive band lies above the
// carriers, else 2 F1 - F2 (single precision).
float im3(float f1, float f2);

} // namespace distband
