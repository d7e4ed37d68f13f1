#pragma once
// The averaged detector reading both fault-location measurements take at a point: five readings
// of one detector of the RF unit, sorted, and the harmonic mean of the middle three. It reaches
// the unit through awaited exchanges (seriallink::exchange), each reading its own reply.
#include "platform/Task.h"

namespace faultloc {

// Five readings of detector `detector` (the command's index; mode 1), the harmonic mean of the
// middle three in V (0 when one of them is 0). 0 after a failed exchange (G.Comm_Fail is 1),
// -1 on a reverse alarm (the reply's byte 8 set); the readings stop at the first of either.
coro::Task<float> ADC_Avg(int detector);

} // namespace faultloc
