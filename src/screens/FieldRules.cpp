/*
 * Turns the field screen's inputs into verdicts and texts, working from arguments alone except in
 * bandRanges, which copies the shared band plan out of G. That copy feeds the range check, on
 * which the stricter carrier fit check builds. The copied limits do not follow later changes of G,
 * so a new band plan needs a new copy.
 */
#include "screens/FieldRules.h"

#include "core/state/Globals.h"
#include "platform/VbNum.h"
#include "screens/CarrierRules.h"

namespace fieldrules {

namespace {
const QString kNoMeasurement = QStringLiteral("_ _ _._");
}

bool frequenciesInRange(double f1, double f2, const CarrierRanges& r)
{
    const auto upper = [&r](int k) { return r.Dual_Tx != 0 ? r.Tx2_Stop[k] : r.Tx_Stop[k]; };
    return f1 >= r.Tx_Start[1] && f1 <= upper(1) && f2 >= r.Tx_Start[2] && f2 <= upper(2);
}

CarrierRanges bandRanges()
{
    CarrierRanges r;
    r.Tx_Start = G.Tx_Start;
    r.Tx_Stop = G.Tx_Stop;
    r.Tx2_Stop = G.Tx2_Stop;
    r.Dual_Tx = G.Dual_Tx;
    return r;
}

bool carrierFitsBand(double f1, double f2, const CarrierRanges& r)
{
    if (!frequenciesInRange(f1, f2, r) || f1 >= f2)
        return false;
    // With Dual_Tx the upper limit is the second band's, so the range can span the gap and the
    // range check alone would let a gap frequency through.
    return r.Dual_Tx == 0 || (!carrier::inAwsPcsGap(f1) && !carrier::inAwsPcsGap(f2));
}

QString carrierNotFitNote(const QString& name, double f1, double f2, const QString& band)
{
    return QStringLiteral("Carrier %1 (%2 / %3 MHz) does not fit the unit's band %4: the band's carriers are in use.")
        .arg(name.trimmed(), vb::Format(f1, "###0.0"), vb::Format(f2, "###0.0"), band.trimmed());
}

DiskVerdict diskVerdict(int64_t totalKB, int64_t freeKB)
{
    // Tested first because the size is the divisor below.
    if (totalKB <= 0)
        return DiskVerdict::Refuse;
    const double percent = static_cast<double>(freeKB) / static_cast<double>(totalKB) * 100.0;
    if (percent <= 5)
        return DiskVerdict::Refuse;
    if (percent <= 10)
        return DiskVerdict::Warn;
    return DiskVerdict::Record;
}

bool carrier2First(double newF1, double currentF2) { return newF1 >= currentF2; }

QString activeBand(const QString& eqpBand, const QString& dualMode, const QString& bandSet)
{
    if (dualMode != QLatin1String("DUAL"))
        return eqpBand;
    // For "Dual:700-850" colon is 4 and dash 8: BAND1 takes 3 characters from position 5, "700",
    // any other setting "850". A missing mark gives -1, which the + 1 turns into position 0.
    const int colon = eqpBand.indexOf(':');
    const int dash = eqpBand.indexOf('-');
    if (bandSet == QLatin1String("BAND1")) {
        const int from = colon + 1;
        return dash > from ? eqpBand.mid(from, dash - from) : eqpBand.mid(from);
    }
    return eqpBand.mid(dash + 1, 100);
}

Selection select(const QList<QStringList>& rows, int index)
{
    Selection s;
    if (index == 0)
        return s;
    // index equal to rows.size() is valid and names the last row.
    if (index < 0 || index > rows.size()) {
        s.kind = Selection::Kind::Invalid;
        return s;
    }
    s.kind = Selection::Kind::Record;
    s.record = rows.at(index - 1);
    return s;
}

QString dbmCompanion(const QString& dbcCaption, float avgCarrierDbm)
{
    if (dbcCaption == kNoMeasurement)
        return kNoMeasurement;
    return vb::Format(vb::Val(dbcCaption) + static_cast<double>(avgCarrierDbm), "####0.0");
}

} // namespace fieldrules
