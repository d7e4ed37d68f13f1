#pragma once
// The band catalogue: every entry of the equipment list with its band code, name and band plan,
// held as one table (BandCatalog.cpp), and the pure look-ups on it. The list position of an entry
// is the band code the RF unit reports; the band plan index is the argument of Band_Plan_Set.
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace bandcatalog {

// A frequency range in whole MHz; {0, 0} means none.
struct MHzRange {
    short start = 0;
    short stop = 0;
    constexpr bool empty() const { return start == 0 && stop == 0; }
};

enum BandFlag : unsigned {
    Listed = 0,        // an entry of the list only (placeholder, or a band with no code)
    Reported = 1,      // the unit reports this code
    DualRx = 2,        // the band has a second receive band (sets Dual_Rx)
    DualTx = 4,        // the carriers may also use a second transmit band (sets Dual_Tx)
};

constexpr short kNoPlan = -1;

// One entry of the equipment list. A row with carrier ranges defines the band plan `plan`;
// a row without them uses the plans of other rows (`plan` for Band 1, `plan2` for Band 2 of a
// dual-band unit), or none.
struct BandEntry {
    short code;        // list position = band code
    const char* name;
    unsigned flags;
    short plan;        // plan index (Band 1 of a dual-band unit), or kNoPlan
    short plan2;       // plan index of Band 2 of a dual-band unit, or kNoPlan
    MHzRange c1, c2;   // settable range of carrier 1 and carrier 2
    MHzRange rx1, rx2; // receive band 1 and 2
    MHzRange tx2;      // second transmit band of both carriers
    short vswrBand;

    constexpr bool definesPlan() const { return !c1.empty(); }
    constexpr bool has(BandFlag f) const { return (flags & f) != 0; }
};

// Number of entries of the equipment list.
constexpr int kEntryCount = 69;

// Every entry in list order (position = band code).
std::span<const BandEntry> entries();
// The entry at a list position, or nullptr outside 0..68.
const BandEntry* entryAt(int position);
// The names of the equipment list in list order (what the equipment manager shows).
QStringList listNames();
// The list position whose name equals `name` exactly, or -1.
int positionOf(const QString& name);

// The band that the unit reports with this code, or nullptr for a code the unit does not use.
const BandEntry* bandOfCode(int code);
// The row that defines band plan `planIndex`, or nullptr when no plan has that index.
const BandEntry* planRow(int planIndex);
// The band plan index of a list entry; `band1` is the Band 1 / Band 2 choice of a dual-band unit.
// No plan for the placeholders, the bands without a plan and no selection (position -1).
std::optional<short> planOfEntry(int position, bool band1);

// Model type from a version text: the numeric value of its last four characters decides;
// nullopt where the model type stays as it was.
std::optional<short> modelTypeOf(const QString& versionText);

// The list position that the equipment manager's load selects for a band name: the entry whose
// name equals it exactly among the compared entries, or -1. The placeholders 42 to 46, 49, 50
// and 52 to 56 are never compared.
int loadPositionOf(const QString& name);

// A part of a dual-band entry's name ("Dual:GSM-DCS" holds "GSM" and "DCS") and its dual band
// code with the frequency range text shown beside the Band 1 / Band 2 options. Code 99 in both
// codes means a single-band entry.
struct DualBand {
    short code;
    const char* name;
    const char* range;
};
constexpr short kSingleBand = 99;
// The code of a part name that equals one of the eight exactly, or nullopt.
std::optional<short> dualBandCode(const QString& partName);
// The range text of a dual band code, or nullopt outside 0 to 7.
std::optional<QString> dualBandRange(int code);

} // namespace bandcatalog
