#pragma once
// The receive band the parameter editor's carrier settings are for on a band plan with two
// receive bands: the upper one (band 2) or the lower one.
//
// G.Rx_Upper carries this choice today, together with its other meaning (receive band 1 lies at
// or above carrier 1's range). The carrier/site list and the record editor read and set the
// choice only through these two, so the choice can move to a variable of its own in one place.
bool upperRxBandChosen();
void setUpperRxBandChosen(bool upper);
