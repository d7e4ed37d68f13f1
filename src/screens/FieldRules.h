#pragma once
// Rules of the main field screen's buttons and activation that need no widget: the RF button's
// frequency range check, the recording button's disk check, the order in which a carrier's
// frequencies go into the parameter editor, the band in use, and the dBm companion read-out.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace fieldrules {

// The carrier ranges of the band plan (elements 1 and 2 = carrier 1 and 2, whole MHz).
struct CarrierRanges {
    std::array<short, 3> Tx_Start{};
    std::array<short, 3> Tx_Stop{};
    std::array<short, 3> Tx2_Stop{};
    short Dual_Tx = 0;
};

// True when f1 and f2 lie in their carriers' ranges, limits included; with Dual_Tx the upper
// limits are those of the second transmit band.
bool frequenciesInRange(double f1, double f2, const CarrierRanges& r);

// The carrier ranges of the band plan in use (the shared variables).
CarrierRanges bandRanges();

// True when a carrier record's frequencies can be the band's carriers as the parameter editor
// takes them: each in its range, carrier 1 below carrier 2, and with Dual_Tx neither in the gap
// between the two transmit bands.
bool carrierFitsBand(double f1, double f2, const CarrierRanges& r);

// The main field screen's note on a chosen carrier that the unit's band cannot carry.
QString carrierNotFitNote(const QString& name, double f1, double f2, const QString& band);

// What the recording button does after the disk query (free space as a percentage of the size).
enum class DiskVerdict {
    Record,  // more than 10 % free
    Warn,    // more than 5 % and at most 10 % free: warn, then record
    Refuse,  // 5 % or less free, or a size of 0 (the query failed): refuse
};
DiskVerdict diskVerdict(int64_t totalKB, int64_t freeKB);

// True when carrier 2 must be set first: a new carrier 1 at or above the current carrier 2
// would be refused by the editor (carrier 1 must stay below carrier 2) until carrier 2 has moved.
bool carrier2First(double newF1, double currentF2);

// The band in use: the equipment name, or on a dual-band unit ("DUAL") the half of
// "Dual:<band 1>-<band 2>" that Band_Set chooses ("BAND1" the first, any other the second).
// A name without the ':' or '-' takes the name from its start or to its end.
QString activeBand(const QString& eqpBand, const QString& dualMode, const QString& bandSet);

// The record a selection index names: index 0 selects none, k selects row k - 1. An index
// beyond the list (or below 0) names no record: the selection is invalid.
struct Selection {
    enum class Kind { None, Record, Invalid };
    Kind kind = Kind::None;
    QStringList record;
    // Column `c` of the record, "" for a column the record does not have.
    QString field(int c) const { return record.value(c); }
};
Selection select(const QList<QStringList>& rows, int index);

// The dBm read-out that goes with the dBc caption: its value plus the mean carrier level,
// "####0.0"; "_ _ _._" (no measurement) stays "_ _ _._".
QString dbmCompanion(const QString& dbcCaption, float avgCarrierDbm);

} // namespace fieldrules
