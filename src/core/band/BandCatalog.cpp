/*
 * Holds the fixed band tables and answers lookups by list position, name, plan index, version text
 * or dual band code. In the main table a row's index is both its list position and its band code,
 * which compile-time checks enforce, so a position found by name leads straight back to its row.
 * Nothing changes at run time: returned pointers and spans refer to static rows and stay valid for
 * the whole run. A failed lookup gives a null pointer, -1 or an empty optional, which the caller
 * must test before use.
 */
#include "core/band/BandCatalog.h"

#include "platform/VbNum.h"

#include <array>

namespace bandcatalog {
namespace {

// Short names keep the table's columns narrow.
constexpr unsigned R = Reported;
// Marks an absent plan in either plan column. It can stand beside R: CDMA-JPA and IMT-E-KRA are
// reported bands without a plan.
constexpr short N = kNoPlan;

// The equipment list, one row per band in list order; the row's position is the unit's band code.
// To add a band: fill its placeholder row (or append one) with the name, R and its plan ranges.
constexpr BandEntry kBands[] = {
    // code name                 flags              plan band2  C1            C2            RX 1          RX 2          TX 2          VSWR
    {  0, "WCDMA",               R,                   0, N, {2110, 2170}, {2110, 2170}, {1920, 2060}, {},           {},           4 },
    {  1, "Wibro",               R,                   1, N, {2110, 2170}, {2300, 2390}, {1910, 1990}, {},           {},           5 },
    {  2, "PCS1900",             R,                   8, N, {1930, 1990}, {1930, 1990}, {1850, 1910}, {},           {},           6 },
    {  3, "GSM",                 R,                   3, N, { 935,  960}, { 935,  960}, { 890,  915}, {},           {},           2 },
    {  4, "DCS(PCS)",            R,                   4, N, {1805, 1880}, {1805, 1880}, {1710, 1785}, {},           {},           3 },
    {  5, "AMPS(CDMA)",          R,                   5, N, { 869,  896}, { 869,  896}, { 824,  851}, {},           {},           0 },
    {  6, "EGSM",                R,                   6, N, { 925,  960}, { 925,  960}, { 880,  915}, {},           {},           1 },
    {  7, "AWS",                 R,                   9, N, {2110, 2155}, {2110, 2155}, {1710, 1755}, {},           {},           4 },
    {  8, "Dual:GSM-DCS",        R,                   3, 4, {},           {},           {},           {},           {},           0 },
    {  9, "Dual:WCDMA-Wibro",    R,                   0, 1, {},           {},           {},           {},           {},           0 },
    { 10, "Dual:AMPS-WCDMA",     R,                   5, 0, {},           {},           {},           {},           {},           0 },
    { 11, "Dual:GSM-WCDMA",      R,                   3, 0, {},           {},           {},           {},           {},           0 },
    { 12, "Dual:EGSM-WCDMA",     R,                   6, 0, {},           {},           {},           {},           {},           0 },
    { 13, "Dual:AMPS-DCS",       R,                   5, 4, {},           {},           {},           {},           {},           0 },
    { 14, "Dual:AMPS-PCS1900",   R,                   5, 8, {},           {},           {},           {},           {},           0 },
    { 15, "Dual:EGSM-DCS",       R,                   6, 4, {},           {},           {},           {},           {},           0 },
    { 16, "PHS",                 R,                  10, N, {1860, 1880}, {1860, 1880}, {1884, 1920}, {},           {},           8 },
    { 17, "LTE_Lower",           R,                  11, N, { 728,  759}, { 728,  759}, { 698,  716}, {},           {},           0 },
    { 18, "LTE_Upper",           R,                  12, N, { 728,  759}, { 728,  759}, { 776,  788}, {},           {},           0 },
    { 19, "LTE700UL",            R | DualRx,         19, N, { 728,  759}, { 728,  759}, { 698,  716}, { 776,  788}, {},           0 },
    { 20, "Wibro.",              R,                   1, N, {},           {},           {},           {},           {},           0 },
    { 21, "Temp3",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 22, "TETRA",               R,                  13, N, { 390,  400}, { 390,  400}, { 380,  385}, {},           {},           0 },
    { 23, "Temp4",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 24, "Temp5",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 25, "LTE-JPA",             R,                  25, N, {1488, 1520}, {1488, 1520}, {1456, 1480}, {},           {},           0 },
    { 26, "LTE-JPB",             R,                  26, N, {1488, 1520}, {1488, 1520}, {1454, 1480}, {},           {},           0 },
    { 27, "LTE-JPC",             R,                  27, N, {1475, 1511}, {1475, 1511}, {1427, 1463}, {},           {},           0 },
    { 28, "450MHz",              R,                  28, N, { 462,  468}, { 462,  468}, { 452,  458}, {},           {},           0 },
    { 29, "IMT-E(2600)",         R,                  29, N, {2620, 2690}, {2620, 2690}, {2500, 2570}, {},           {},           0 },
    { 30, "Temp6",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 31, "Temp7",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 32, "Temp8",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 33, "Temp9",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 34, "CDMA(T)",             R,                  34, N, { 869,  873}, { 885,  896}, { 837,  851}, {},           {},           0 },
    { 35, "PCS(T)",              R,                  35, N, {1930, 1937}, {1965, 1990}, {1855, 1880}, {},           {},           0 },
    { 36, "AWS/PCS",             R | DualRx | DualTx, 36, N, {1930, 2155}, {1930, 2155}, {1710, 1755}, {1850, 1910}, {1930, 2155}, 0 },
    { 37, "CDMA-JPA",            R,                   N, N, {},           {},           {},           {},           {},           0 },
    { 38, "IMT-E-KRA",           R,                   N, N, {},           {},           {},           {},           {},           0 },
    { 39, "E-TETRA",             R,                  39, N, { 420,  430}, { 420,  430}, { 410,  412}, {},           {},           0 },
    { 40, "TETRA385",            R,                  40, N, { 385,  400}, { 385,  400}, { 410,  425}, {},           {},           0 },
    { 41, "SMR800",              R,                  41, N, { 851,  869}, { 851,  869}, { 806,  824}, {},           {},           0 },
    { 42, "Temp13",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 43, "Temp14",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 44, "Temp15",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 45, "Temp16",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 46, "Temp17",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 47, "460MHz",              R,                  47, N, { 463,  468}, { 473,  478}, { 448,  458}, {},           {},           0 },
    { 48, "LTE700L-TRA",         R,                  48, N, { 728,  736}, { 754,  759}, { 698,  710}, {},           {},           0 },
    { 49, "Temp18",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 50, "Temp19",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 51, "LTE800",              R,                  51, N, { 791,  821}, { 791,  821}, { 832,  862}, {},           {},           0 },
    { 52, "Temp21",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 53, "Temp22",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 54, "Temp23",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 55, "Temp24",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 56, "Temp25",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 57, "TETRA450",            R,                  57, N, { 460,  470}, { 460,  470}, { 450,  455}, {},           {},           0 },
    { 58, "835MHz",              Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 59, "PCS1900B",            Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 60, "AWS-A",               Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 61, "LTE700ULA",           R | DualRx,         61, N, { 728,  759}, { 728,  759}, { 698,  716}, { 776,  790}, {},           0 },
    { 62, "5G-KRA",              R,                  62, N, {3440, 3450}, {3460, 3470}, {3490, 3510}, {},           {},           0 },
    { 63, "5G-KRB",              R,                  63, N, {3530, 3540}, {3550, 3560}, {3490, 3510}, {},           {},           0 },
    { 64, "5G-KRC",              R,                  64, N, {3630, 3640}, {3650, 3660}, {3590, 3610}, {},           {},           0 },
    { 65, "PCS1900-C",           R,                  65, N, {1930, 1995}, {1930, 1995}, {1850, 1915}, {},           {},           0 },
    { 66, "EGSM-TRA",            R,                  66, N, { 924,  926}, { 935,  957}, { 861,  915}, {},           {},           0 },
    { 67, "-",                   Listed,              N, N, {},           {},           {},           {},           {},           0 },
    { 68, "5G-TD3500",           R,                  68, N, {3660, 3700}, {3730, 3800}, {3500, 3600}, {},           {},           0 },
};

// entryAt checks its argument against kEntryCount, while the searches walk the array itself; both
// must cover the same rows, here positions 0 to 68.
static_assert(std::size(kBands) == kEntryCount, "the equipment list has one row per position");

// Evaluated by the compiler, so a row inserted in the middle without renumbering the rest stops
// the build instead of shifting band codes.
constexpr bool rowsInPositionOrder()
{
    for (int i = 0; i < kEntryCount; ++i)
        if (kBands[i].code != i)
            return false;
    return true;
}
// positionOf returns the row's code and entryAt uses a position as an index; the two agree only
// while this holds.
static_assert(rowsInPositionOrder(), "a row's code must equal its list position");

// Model type by the value v of the version text's last four characters: the first row whose
// upper bound v stays below (or reaches, where `inclusive`) gives the type; -1 keeps the type.
struct ModelStep {
    // A double, so that a version value with a fraction is compared without being cut.
    double below;
    // True only for the first row: 120 itself still gives type 0, while 140 no longer gives type
    // 1.
    bool inclusive;
    // A negative type makes modelTypeOf return no value; it is not passed on as a type.
    short type;
};
// The bounds must rise, because the first match wins. The value 135 fails at 120 and matches at
// 140, so the type is 1; with the 290 row moved to the front, nearly every value would give 7.
constexpr ModelStep kModelSteps[] = {
    {120, true, 0},
    {140, false, 1},
    {150, false, 2},
    {160, false, 3},
    {170, false, 4},
    {180, false, -1},
    {190, false, 6},
    {290, false, 7},
};

} // namespace

// A view of the table in position order, without a copy; the placeholder rows are included.
std::span<const BandEntry> entries()
{
    return kBands;
}

// Any int may be passed: the -1 that positionOf gives for an unknown name comes back as null, as
// does 69, one past the last row. The pointer refers to the static table and must not be deleted.
const BandEntry* entryAt(int position)
{
    if (position < 0 || position >= kEntryCount)
        return nullptr;
    return &kBands[position];
}

// Placeholders such as "Temp3" stay in the result. Leaving them out would shift the later names,
// and an index into this list would no longer be the band code.
QStringList listNames()
{
    QStringList names;
    for (const BandEntry& e : kBands)
        names << QString::fromLatin1(e.name);
    return names;
}

// The whole name must match, including case and punctuation: "Wibro" gives 1 and "Wibro." gives
// 20. Spaces are not trimmed, so the caller must do that. An unknown name gives -1.
int positionOf(const QString& name)
{
    for (const BandEntry& e : kBands)
        if (name == QLatin1String(e.name))
            return e.code;
    return -1;
}

// Stricter than entryAt: a position can exist in the list and still be no band that a unit
// reports. Code 22 gives the TETRA row; code 21, a placeholder, gives null, and so does a code
// outside the list.
const BandEntry* bandOfCode(int code)
{
    const BandEntry* e = entryAt(code);
    return e && e->has(Reported) ? e : nullptr;
}

// Takes a plan index, not a list position; the two can differ, as PCS1900 has plan 8 at position
// 2.
const BandEntry* planRow(int planIndex)
{
    // Several rows can carry one plan index: 3 stands on GSM and on both Dual:GSM rows. A matching
    // number is therefore not enough; definesPlan() must hold too, and the first such row in list
    // order is taken.
    for (const BandEntry& e : kBands)
        if (e.definesPlan() && e.plan == planIndex)
            return &e;
    return nullptr;
}

// Gives the plan index for one half of a dual entry, or for a single band. Dual:GSM-DCS at
// position 8 gives 3 with band1 true and 4 with it false. Empty when the position is outside the
// list or the row has no plan.
std::optional<short> planOfEntry(int position, bool band1)
{
    const BandEntry* e = entryAt(position);
    if (!e)
        return std::nullopt;
    // A single band has no second plan, so band1 makes no difference there: WCDMA gives 0 either
    // way.
    const short p = (e->plan2 != kNoPlan && !band1) ? e->plan2 : e->plan;
    // The test is against kNoPlan and not zero, because 0 is a real plan, that of WCDMA. For the
    // same reason the caller must test the optional itself rather than its value.
    if (p == kNoPlan)
        return std::nullopt;
    return p;
}

// Maps the number at the end of the version text to a model type through kModelSteps. An empty
// result means that the type in use should be kept, not that it is 0.
std::optional<short> modelTypeOf(const QString& versionText)
{
    // A text shorter than four characters is used whole. One ending in "0155" gives 155, which
    // passes the 150 row and matches at 160, type 3.
    const double v = vb::Val(versionText.right(4));
    for (const ModelStep& s : kModelSteps) {
        if (v < s.below || (s.inclusive && v == s.below)) {
            // Reached for values from 170 up to, but not including, 180: the range is known but
            // sets no type. Without its row those values would fall through to the 190 row and
            // become type 6.
            if (s.type < 0)
                return std::nullopt;
            return s.type;
        }
    }
    // Values of 290 and above match no row and also leave the type alone.
    return std::nullopt;
}

namespace {

// List positions the equipment manager's load never compares with the configured band name.
constexpr short kNotCompared[] = {42, 43, 44, 45, 46, 49, 50, 52, 53, 54, 55, 56};

// The parts of the dual-band entries, by dual band code. To add one: a row with the next code.
constexpr DualBand kDualBands[] = {
    {0, "WCDMA", "2110MHz ~ 2170MHz"},
    {1, "Wibro", "2110~2170, 2300~2390MHz"},
    {2, "GSM_P", "930~940, 955~965MHz"},
    {3, "GSM", "935MHz ~ 960MHz"},
    {4, "DCS", "1805MHz ~ 1880MHz"},
    {5, "AMPS", "869MHz ~ 896MHz"},
    {6, "EGSM", "925MHz ~ 960MHz"},
    {7, "PCS1900", "1930MHz ~ 1990MHz"},
};

} // namespace

// Like positionOf, but a name at one of the positions in kNotCompared counts as not found.
// "Temp13" at position 42 gives -1, while "Temp3" at 21, also a placeholder, still gives 21.
int loadPositionOf(const QString& name)
{
    const int position = positionOf(name);
    for (short skipped : kNotCompared)
        if (position == skipped)
            return -1;
    // An unknown name arrives here as -1, which is not in the skip list, so it needs no test of
    // its own.
    return position;
}

// Searches the part names of kDualBands, which are not all spelled as in the equipment list: "DCS"
// matches here but "DCS(PCS)" does not. The code is also not a plan index: PCS1900 is 7 here and
// has plan 8 in the main table.
std::optional<short> dualBandCode(const QString& partName)
{
    for (const DualBand& d : kDualBands)
        if (partName == QLatin1String(d.name))
            return d.code;
    return std::nullopt;
}

// Turns a code from dualBandCode into its display text; 3 gives "935MHz ~ 960MHz". A negative code
// or one past the last row, such as 8, gives an empty optional.
std::optional<QString> dualBandRange(int code)
{
    // The size is converted to int so that the comparison stays signed.
    if (code < 0 || code >= int(std::size(kDualBands)))
        return std::nullopt;
    // The code is used directly as an index, so each row of kDualBands must stand at the position
    // of its code. No compile-time check covers this table: a row put in the wrong place would
    // return another band's range.
    return QString::fromLatin1(kDualBands[code].range);
}

} // namespace bandcatalog
