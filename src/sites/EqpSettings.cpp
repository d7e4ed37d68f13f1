/*
 * Supplies the equipment settings page with its fixed lists and texts, and converts between list
 * entries, stored values and equipment names without touching a shared variable. A time entry's
 * text is the one source of its number: timeAxisIndex finds its row by reading the entries through
 * timeAxisOf. The band codes of a name come from bandcatalog.
 */
#include "sites/EqpSettings.h"

#include "core/band/BandCatalog.h"
#include "platform/VbNum.h"

namespace eqpsettings {

QStringList filterBandwidths()
{
    return {"300 Hz", "600 Hz", "1.2 KHz", "2.5 KHz", "5 KHz",
            "10 KHz", "12 KHz", "15 KHz",  "25 KHz",  "50 KHz"};
}

QStringList soundChoices() { return {"ON", "OFF"}; }

QStringList timeAxes() { return {"10s", "15s", "20s", "30s", "60s", "90s", "120s"}; }

QStringList units() { return {"dBc", "dBm"}; }

QStringList agingTimes()
{
    return {"Cont.", "1 min.", "2 min.", "5 min.", "10 min.", "20 min.", "30 min.", "1 hour"};
}

int timeAxisIndex(int seconds)
{
    const QStringList axes = timeAxes();
    // Row 0 is skipped because it is also the answer for no match: 30 stops at row 3, while 10 and
    // an unlisted 45 both end at 0.
    for (int i = 1; i < axes.size(); ++i)
        if (timeAxisOf(axes[i]) == seconds)
            return i;
    return 0;
}

short timeAxisOf(const QString& entry) { return vb::CInt(vb::Val(entry)).value_or(0); }

int soundIndex(short soundSet) { return soundSet == 0 ? 0 : 1; }

DualName parseDualName(const QString& name)
{
    DualName out;
    const int colon = name.indexOf(':');
    if (colon < 0) {
        out.code1 = bandcatalog::kSingleBand;
        out.code2 = bandcatalog::kSingleBand;
        return out;
    }
    out.dual = true;
    const int dash = name.indexOf('-');
    // In "EQP:800-900" the colon is at 3 and the dash at 7, so this takes 3 characters from 4,
    // "800", and the next line "900". Without a dash after the colon, band 1 runs to the end of
    // the name.
    const QString band1 = dash > colon ? name.mid(colon + 1, dash - colon - 1) : name.mid(colon + 1);
    const QString band2 = dash >= 0 ? name.mid(dash + 1, 100) : QString();
    out.code1 = bandcatalog::dualBandCode(band1);
    out.code2 = bandcatalog::dualBandCode(band2);
    return out;
}

bool bandChanged(const QString& dualMode, const QString& newEqp, const QString& oldEqp,
                 const QString& newBandSet, const QString& oldBandSet)
{
    // newBandSet is compared as given; the old choice is trimmed first.
    if (dualMode == "DUAL" && newEqp.trimmed() == oldEqp.trimmed())
        return newBandSet != oldBandSet.trimmed();
    return newEqp.trimmed() != oldEqp.trimmed();
}

QString bandChangeQuestion()
{
    return "Save the Database before CHANGE frequency!\r\n"
           "Data will be lost without save!\r\n"
           "Change the Frequency Band?";
}

QString restartWarning(const QString& newEquipment)
{
    return "New Equipment : " + newEquipment.trimmed() + "\r\nProgram will be STOP! \r\nProgram Restart!";
}

QString comPortEntry(int port) { return "COM " + QString::number(port); }

} // namespace eqpsettings
