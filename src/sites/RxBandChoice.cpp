#include "sites/RxBandChoice.h"

#include "core/state/Globals.h"

bool upperRxBandChosen() { return G.Rx_Upper != 0; }

void setUpperRxBandChosen(bool upper) { G.Rx_Upper = upper ? -1 : 0; }
