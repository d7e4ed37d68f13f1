#pragma once
// The receive band the parameter editor's carrier settings are for on a band plan with two
// receive bands: the upper one (band 2) or the lower one.
//
// The choice is G.Upper_Rx_Chosen; G.Rx_Upper is the band plan's own property (receive band 1
// lies at or above carrier 1's range) and is never the choice. The carrier/site list and the
// record editor read and set the choice only through these two.
bool upperRxBandChosen();
void setUpperRxBandChosen(bool upper);
