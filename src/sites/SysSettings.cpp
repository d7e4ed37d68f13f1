/*
 * Provides the lists and texts of the system settings screen as plain values. Most functions
 * depend on their arguments alone; currentBandPlan is the one that reads the shared variables, and
 * it copies them into a BandPlanView from which bandLines makes the panel's transmit and receive
 * lines.
 */
#include "sites/SysSettings.h"

#include "core/state/Globals.h"
#include "platform/VbNum.h"

#include <algorithm>

namespace syssettings {

QStringList recIntervalList()
{
    return {"OFF", "1s", "2s", "5s", "10s", "20s", "30s", "1m", "2m",
            "5m",  "10m", "15m", "30m", "1h", "2h", "5h", "12h", "24h"};
}

QStringList rfOnTimeList() { return {"1m", "2m", "5m", "10m", "20m", "30m", "60m", "120m", "180m", "Always"}; }

// Same order as eqpsettings::filterBandwidths(), since both lists are indexed by Band_Width; a
// change to one needs the same change in the other.
QStringList bandwidthList() { return {"300", "600", "1.2k", "2.5k", "5k", "10k", "12k", "15k", "25k", "50k"}; }

short stepIndex(short index, int delta, short last)
{
    // The sum is an int, so it cannot overflow a short before it is clamped. With last 9, index 9
    // and delta 1 stay at 9. The clamp needs last to be 0 or more.
    return static_cast<short>(std::clamp(index + delta, 0, static_cast<int>(last)));
}

// Must stay the text of bandwidthList() at kDefaultBandwidth, index 2.
QString startBandwidth() { return QStringLiteral("1.2k"); }

QString bandwidthCautionText()
{
    return QStringLiteral("When the PIM operating program is restarted,\r\nthe default setting value is 1.2KHz. ");
}

QString bandwidthCautionTitle() { return QStringLiteral("Caution. Filter Bandwidth"); }

QString agingInfoText()
{
    return QStringLiteral("When Aging is ON, 2 tones are output from the front panel port. Please be careful.\r\n"
                          "The default settings are\r\n"
                          "Carrier Power : 35dBm, Filter Bandwith :1.2KHz.");
}

QString agingInfoTitle() { return QStringLiteral("Information. Default Settings"); }

QString rangeText(int start, int stop) { return vb::Str(start) + QStringLiteral(" - ") + vb::Str(stop); }

QString calDateText(const QString& calDate)
{
    // "20240315" gives "2024 03 15".
    return calDate.left(4) + QLatin1Char(' ') + calDate.mid(4, 2) + QLatin1Char(' ') + calDate.right(2);
}

QString hwVersionText(const QString& hwVersion)
{
    return QStringLiteral("V") + vb::Format(vb::Val(hwVersion.right(4)) / 100, QStringLiteral("#0.00"));
}

QString diskSpaceText(std::int64_t freeKb, std::int64_t totalKb)
{
    // Both numbers become double before the division; as integers, 25 of 100 would give 0 instead
    // of 25 %.
    const double share = totalKb > 0 ? static_cast<double>(freeKb) / static_cast<double>(totalKb) * 100 : 0;
    return vb::Format(share, QStringLiteral("##0")) + QStringLiteral(" %");
}

QString serialText(const QString& serialNo) { return QStringLiteral("S/N ") + serialNo; }

QString modelText(const QString& modelCode) { return QStringLiteral("PIM ") + modelCode; }

QString softwareVersion() { return QStringLiteral("V2.2.3"); }

QString osText() { return QStringLiteral("Windows XP SP3"); }

BandLines bandLines(const BandPlanView& p)
{
    BandLines l;
    l.tx = rangeText(p.txStart1, p.txStop1);
    l.rx = rangeText(p.rxStart, p.rxStop);
    const bool sameRange = p.txStart1 == p.txStart2 && p.txStop1 == p.txStop2;
    // All three conditions are needed for the fixed texts. Equal ranges without both flags mean
    // one transmit band, shown as a single line, and the receive lines then come from the plan.
    if (sameRange && p.dualRx && p.dualTx) {
        // The AWS/PCS unit: its two transmit and two receive bands, as fixed texts.
        l.tx = QStringLiteral("1930 - 1995");
        l.rx = QStringLiteral("1710 - 1755");
        l.tx2 = QStringLiteral("2110 - 2155");
        l.rx2 = QStringLiteral("1850 - 1910");
        return l;
    }
    // Either end differing is enough for a second transmit line; otherwise tx2 stays empty, which
    // hides it.
    if (!sameRange)
        l.tx2 = rangeText(p.txStart2, p.txStop2);
    if (p.dualRx)
        l.rx2 = rangeText(p.rx2Start, p.rx2Stop);
    return l;
}

BandPlanView currentBandPlan()
{
    BandPlanView p;
    // Elements 1 and 2 are the two carriers; element 0 is not used here.
    p.txStart1 = G.Tx_Start[1];
    p.txStop1 = G.Tx_Stop[1];
    p.txStart2 = G.Tx_Start[2];
    p.txStop2 = G.Tx_Stop[2];
    p.rxStart = G.Rx_Start;
    p.rxStop = G.Rx_Stop;
    p.rx2Start = G.Rx2_Start;
    p.rx2Stop = G.Rx2_Stop;
    // Only the value 1 sets these flags; any other number counts as a single band.
    p.dualRx = G.Dual_Rx == 1;
    p.dualTx = G.Dual_Tx == 1;
    return p;
}

} // namespace syssettings
