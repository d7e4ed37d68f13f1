/*
 * Chooses the visible self-test rows from the model type, the serial number and the band flags.
 */
#include "sites/SelfTestRows.h"

namespace selftestrows {

Rows rowsFor(short modelType, const QString& serialNo, short dualRx, short dualTx)
{
    Rows r;
    switch (modelType) {
    case 4:
    case 6:
        r.fans = 7;
        break;
    case 7:
        r.fans = 6;
        break;
    case 3:
        r.fans = 4;
        break;
    // Serial numbers are compared only here; types 3, 4, 6 and 7 take their fixed fan count and
    // leave fanCaption unset.
    default: {
        bool noFans = false;
        for (const char* s : kNoFanSerials)
            noFans = noFans || serialNo == QLatin1String(s);
        r.fans = noFans ? 0 : 4;
        r.fanCaption = !noFans;
        break;
    }
    }
    r.secondLo = dualRx == 1 && dualTx == 0;
    return r;
}

} // namespace selftestrows
