#include "sites/RxBandChoice.h"

#include "core/state/Globals.h"

// "Upper receive band chosen" is its own variable; Rx_Upper stays the band plan's property that
// the IM calculation reads. The choice only means something on plans with two receive bands.
bool upperRxBandChosen() { return G.Dual_Rx == 1 && G.Upper_Rx_Chosen != 0; }

void setUpperRxBandChosen(bool upper) { G.Upper_Rx_Chosen = upper ? -1 : 0; }
