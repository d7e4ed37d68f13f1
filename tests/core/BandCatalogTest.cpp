// Band catalogue, band plans and model type. The expected tables below are written out by hand
// from the band code table, the equipment list and the band plan table, not taken from the code.
#include "LinkFixture.h"
#include "common/TestSupport.h"
#include "core/band/BandCatalog.h"
#include "core/band/BandPlan.h"
#include "core/config/Config.h"
#include "core/band/EquipmentList.h"
#include "core/state/Globals.h"
#include "core/link/SerialLink.h"
#include "platform/Clock.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Both ends in MHz, as the range texts of the catalogue show for the same numbers.
struct Range {
    short start, stop;
};

// What one plan must leave in G. An empty `rx2` stands for a plan with a single receive band:
// Rx2_Start and Rx2_Stop are then expected to be 0, and the walk over the band codes expects
// Dual_Rx to be 0 as well.
struct ExpectedPlan {
    Range c1, c2, rx1;
    std::optional<Range> rx2;
    short vswr;
};

// plan index -> carrier ranges, receive bands and VSWR band index
const std::map<short, ExpectedPlan> kPlans = {
    {0, {{2110, 2170}, {2110, 2170}, {1920, 2060}, {}, 4}},
    {1, {{2110, 2170}, {2300, 2390}, {1910, 1990}, {}, 5}},
    {3, {{935, 960}, {935, 960}, {890, 915}, {}, 2}},
    {4, {{1805, 1880}, {1805, 1880}, {1710, 1785}, {}, 3}},
    {5, {{869, 896}, {869, 896}, {824, 851}, {}, 0}},
    {6, {{925, 960}, {925, 960}, {880, 915}, {}, 1}},
    {8, {{1930, 1990}, {1930, 1990}, {1850, 1910}, {}, 6}},
    {9, {{2110, 2155}, {2110, 2155}, {1710, 1755}, {}, 4}},
    {10, {{1860, 1880}, {1860, 1880}, {1884, 1920}, {}, 8}},
    {11, {{728, 759}, {728, 759}, {698, 716}, {}, 0}},
    {12, {{728, 759}, {728, 759}, {776, 788}, {}, 0}},
    {13, {{390, 400}, {390, 400}, {380, 385}, {}, 0}},
    {19, {{728, 759}, {728, 759}, {698, 716}, Range{776, 788}, 0}},
    {25, {{1488, 1520}, {1488, 1520}, {1456, 1480}, {}, 0}},
    {26, {{1488, 1520}, {1488, 1520}, {1454, 1480}, {}, 0}},
    {27, {{1475, 1511}, {1475, 1511}, {1427, 1463}, {}, 0}},
    {28, {{462, 468}, {462, 468}, {452, 458}, {}, 0}},
    {29, {{2620, 2690}, {2620, 2690}, {2500, 2570}, {}, 0}},
    {34, {{869, 873}, {885, 896}, {837, 851}, {}, 0}},
    {35, {{1930, 1937}, {1965, 1990}, {1855, 1880}, {}, 0}},
    {36, {{1930, 2155}, {1930, 2155}, {1710, 1755}, Range{1850, 1910}, 0}},
    {39, {{420, 430}, {420, 430}, {410, 412}, {}, 0}},
    {40, {{385, 400}, {385, 400}, {410, 425}, {}, 0}},
    {41, {{851, 869}, {851, 869}, {806, 824}, {}, 0}},
    {47, {{463, 468}, {473, 478}, {448, 458}, {}, 0}},
    {48, {{728, 736}, {754, 759}, {698, 710}, {}, 0}},
    {51, {{791, 821}, {791, 821}, {832, 862}, {}, 0}},
    {57, {{460, 470}, {460, 470}, {450, 455}, {}, 0}},
    {61, {{728, 759}, {728, 759}, {698, 716}, Range{776, 790}, 0}},
    {62, {{3440, 3450}, {3460, 3470}, {3490, 3510}, {}, 0}},
    {63, {{3530, 3540}, {3550, 3560}, {3490, 3510}, {}, 0}},
    {64, {{3630, 3640}, {3650, 3660}, {3590, 3610}, {}, 0}},
    {65, {{1930, 1995}, {1930, 1995}, {1850, 1915}, {}, 0}},
    {66, {{924, 926}, {935, 957}, {861, 915}, {}, 0}},
    {68, {{3660, 3700}, {3730, 3800}, {3500, 3600}, {}, 0}},
};

// Marks a list entry that leads to no plan, as codes 37 and 38 do; the plan in force must then
// survive.
constexpr short kNone = -1;

// One code as the unit reports it. The code is also the position in the equipment list, but not
// the plan index: PCS1900 is code 2 and plan 8. The two plan columns differ just for the "Dual:"
// entries, codes 8 to 15, where the Band 1 / Band 2 option decides.
struct ExpectedCode {
    int code;
    const char* name;
    short dualRx, dualTx;
    short planBand1, planBand2;  // plan index of the list entry (Band 1 / Band 2 choice)
};

// Every band code the unit reports, with its name, flags and the plan of its list entry.
const ExpectedCode kCodes[] = {
    {0, "WCDMA", 0, 0, 0, 0},
    {1, "Wibro", 0, 0, 1, 1},
    {2, "PCS1900", 0, 0, 8, 8},
    {3, "GSM", 0, 0, 3, 3},
    {4, "DCS(PCS)", 0, 0, 4, 4},
    {5, "AMPS(CDMA)", 0, 0, 5, 5},
    {6, "EGSM", 0, 0, 6, 6},
    {7, "AWS", 0, 0, 9, 9},
    {8, "Dual:GSM-DCS", 0, 0, 3, 4},
    {9, "Dual:WCDMA-Wibro", 0, 0, 0, 1},
    {10, "Dual:AMPS-WCDMA", 0, 0, 5, 0},
    {11, "Dual:GSM-WCDMA", 0, 0, 3, 0},
    {12, "Dual:EGSM-WCDMA", 0, 0, 6, 0},
    {13, "Dual:AMPS-DCS", 0, 0, 5, 4},
    {14, "Dual:AMPS-PCS1900", 0, 0, 5, 8},
    {15, "Dual:EGSM-DCS", 0, 0, 6, 4},
    {16, "PHS", 0, 0, 10, 10},
    {17, "LTE_Lower", 0, 0, 11, 11},
    {18, "LTE_Upper", 0, 0, 12, 12},
    {19, "LTE700UL", 1, 0, 19, 19},
    {20, "Wibro.", 0, 0, 1, 1},
    {22, "TETRA", 0, 0, 13, 13},
    {25, "LTE-JPA", 0, 0, 25, 25},
    {26, "LTE-JPB", 0, 0, 26, 26},
    {27, "LTE-JPC", 0, 0, 27, 27},
    {28, "450MHz", 0, 0, 28, 28},
    {29, "IMT-E(2600)", 0, 0, 29, 29},
    {34, "CDMA(T)", 0, 0, 34, 34},
    {35, "PCS(T)", 0, 0, 35, 35},
    {36, "AWS/PCS", 1, 1, 36, 36},
    {37, "CDMA-JPA", 0, 0, kNone, kNone},
    {38, "IMT-E-KRA", 0, 0, kNone, kNone},
    {39, "E-TETRA", 0, 0, 39, 39},
    {40, "TETRA385", 0, 0, 40, 40},
    {41, "SMR800", 0, 0, 41, 41},
    {47, "460MHz", 0, 0, 47, 47},
    {48, "LTE700L-TRA", 0, 0, 48, 48},
    {51, "LTE800", 0, 0, 51, 51},
    {57, "TETRA450", 0, 0, 57, 57},
    {61, "LTE700ULA", 1, 0, 61, 61},
    {62, "5G-KRA", 0, 0, 62, 62},
    {63, "5G-KRB", 0, 0, 63, 63},
    {64, "5G-KRC", 0, 0, 64, 64},
    {65, "PCS1900-C", 0, 0, 65, 65},
    {66, "EGSM-TRA", 0, 0, 66, 66},
    {68, "5G-TD3500", 0, 0, 68, 68},
};

// The position in this list is the band code, so moving or dropping a name would shift the codes
// behind it. Names such as Temp3 (21) hold places whose codes have no row in kCodes.
const char* const kListNames[69] = {
    "WCDMA", "Wibro", "PCS1900", "GSM", "DCS(PCS)", "AMPS(CDMA)", "EGSM", "AWS", "Dual:GSM-DCS",
    "Dual:WCDMA-Wibro", "Dual:AMPS-WCDMA", "Dual:GSM-WCDMA", "Dual:EGSM-WCDMA", "Dual:AMPS-DCS",
    "Dual:AMPS-PCS1900", "Dual:EGSM-DCS", "PHS", "LTE_Lower", "LTE_Upper", "LTE700UL", "Wibro.",
    "Temp3", "TETRA", "Temp4", "Temp5", "LTE-JPA", "LTE-JPB", "LTE-JPC", "450MHz", "IMT-E(2600)",
    "Temp6", "Temp7", "Temp8", "Temp9", "CDMA(T)", "PCS(T)", "AWS/PCS", "CDMA-JPA", "IMT-E-KRA",
    "E-TETRA", "TETRA385", "SMR800", "Temp13", "Temp14", "Temp15", "Temp16", "Temp17", "460MHz",
    "LTE700L-TRA", "Temp18", "Temp19", "LTE800", "Temp21", "Temp22", "Temp23", "Temp24", "Temp25",
    "TETRA450", "835MHz", "PCS1900B", "AWS-A", "LTE700ULA", "5G-KRA", "5G-KRB", "5G-KRC",
    "PCS1900-C", "EGSM-TRA", "-", "5G-TD3500",
};

// Stands in for the equipment manager's list: the selection and the Band 1 / Band 2 option.
class FakeEquipmentList : public EquipmentList {
public:
    int ListIndex() const override { return index; }
    // Counts the selections made through the interface. A test that assigns `index` directly
    // leaves `clicks` alone, so the count tells whether the code under test moved the selection.
    void setListIndex(int position) override
    {
        index = position;
        ++clicks;
    }
    bool Band1Chosen() const override { return band1; }
    int index = -1;
    bool band1 = true;
    int clicks = 0;
};

// Starts each test from cleared globals, with the equipment list hook answering with the fixture's
// own list. A test sets `list` or G, calls the plan functions and compares G with the tables
// above.
class BandPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        G = {};
        // The cast makes the lambda return the interface pointer. The hook refers to this fixture,
        // so TearDown has to clear it before the fixture is gone.
        hooks().equipmentList = [this] { return static_cast<EquipmentList*>(&list); };
    }
    void TearDown() override { hooks().equipmentList = nullptr; }

    // Checks the ranges and the VSWR index of plan `p`, which must be a key of kPlans, as at()
    // throws otherwise. Dual_Rx, Dual_Tx and Rx_Upper are left to the callers, because they can
    // depend on what G held before the plan was set.
    static void expectPlan(short p)
    {
        SCOPED_TRACE(testing::Message() << "plan " << p);
        const ExpectedPlan& e = kPlans.at(p);
        EXPECT_EQ(G.Tx_Start[1], e.c1.start);
        EXPECT_EQ(G.Tx_Stop[1], e.c1.stop);
        EXPECT_EQ(G.Tx_Start[2], e.c2.start);
        EXPECT_EQ(G.Tx_Stop[2], e.c2.stop);
        EXPECT_EQ(G.Rx_Start, e.rx1.start);
        EXPECT_EQ(G.Rx_Stop, e.rx1.stop);
        // A missing second band is expected as 0. That works because no caller goes from a plan
        // with two receive bands to one with a single band without clearing G in between.
        EXPECT_EQ(G.Rx2_Start, e.rx2 ? e.rx2->start : 0);
        EXPECT_EQ(G.Rx2_Stop, e.rx2 ? e.rx2->stop : 0);
        EXPECT_EQ(G.Vswr_Band, e.vswr);
    }

    FakeEquipmentList list;
};

TEST(BandCatalogTest, EquipmentListHoldsThe69NamesInCodeOrder)
{
    const QStringList names = bandcatalog::listNames();
    // Stops the test on a wrong size, so the loop cannot index past the end of a shorter list.
    ASSERT_EQ(names.size(), 69);
    for (int i = 0; i < 69; ++i)
        EXPECT_EQ(names[i], QString::fromLatin1(kListNames[i])) << "position " << i;
}

TEST(BandCatalogTest, OnlyTheReportedCodesHaveABandName)
{
    std::map<int, QString> known;
    for (const ExpectedCode& c : kCodes)
        known[c.code] = QString::fromLatin1(c.name);
    // Runs over every value a byte can hold. A place in the equipment list is not enough for a
    // code to be known: 21 (Temp3) and 58 (835MHz) are in the list, yet bandOfCode must give null
    // for them.
    for (int code = 0; code < 256; ++code) {
        const bandcatalog::BandEntry* band = bandcatalog::bandOfCode(code);
        if (known.count(code)) {
            ASSERT_NE(band, nullptr) << "code " << code;
            EXPECT_EQ(QString::fromLatin1(band->name), known[code]);
        } else {
            EXPECT_EQ(band, nullptr) << "code " << code;
        }
    }
}

// Walks the band code table: name -> list entry -> plan index -> band plan variables.
TEST_F(BandPlanTest, EveryBandCodeMapsToItsEntryAndPlan)
{
    for (const ExpectedCode& c : kCodes) {
        for (bool band1 : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (band1 ? " band 1" : " band 2"));
            // Cleared for each round because a single-band plan keeps Dual_Rx. Without this, the 1
            // left by LTE700UL (code 19) would still be there for Wibro. (code 20), which expects
            // 0.
            G = {};
            G.Tx_Start[1] = 11;  // marks "no plan applied"
            // The name is looked up instead of using the code directly, so this step also proves
            // that position and code agree. For Dual:GSM-DCS it gives 8; Band 1 then leads to plan
            // 3 with carrier 1 from 935, Band 2 to plan 4 with carrier 1 from 1805.
            list.index = bandcatalog::positionOf(QString::fromLatin1(c.name));
            EXPECT_EQ(list.index, c.code);
            list.band1 = band1;
            Band_Plan_From_Combo();
            const short plan = band1 ? c.planBand1 : c.planBand2;
            if (plan == kNone) {
                EXPECT_EQ(G.Tx_Start[1], 11);
                continue;
            }
            expectPlan(plan);
            // The expected flags come from the plan, not from the flag columns of kCodes, which
            // describe what the band query sets.
            const bool dualRxPlan = kPlans.at(plan).rx2.has_value();
            EXPECT_EQ(G.Dual_Rx, dualRxPlan ? 1 : 0);
            EXPECT_EQ(G.Dual_Tx, plan == 36 ? 1 : 0);
        }
    }
}

TEST_F(BandPlanTest, EveryPlanOfTheTableAndNoOther)
{
    // The range takes in -1, the gaps between plans (2 and 7, for example) and indexes beyond 68,
    // the highest plan.
    for (short p = -1; p <= 100; ++p) {
        G = {};
        // The markers 11 and 12 occur in no plan, so finding them afterwards shows that an unknown
        // index wrote neither field.
        G.Tx_Start[1] = 11;
        G.Rx_Stop = 12;
        Band_Plan_Set(p);
        if (kPlans.count(p)) {
            expectPlan(p);
        } else {
            EXPECT_EQ(G.Tx_Start[1], 11) << "plan " << p;
            EXPECT_EQ(G.Rx_Stop, 12) << "plan " << p;
        }
    }
}

TEST_F(BandPlanTest, AwsPcsSetsBothTransmitAndReceiveBands)
{
    Band_Plan_Set(36);
    expectPlan(36);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(testing::Message() << "carrier " << k);
        // Both carriers get the span from the lower end of PCS transmit to the upper end of AWS
        // transmit, the same 1930 to 2155 as in Tx_Start and Tx_Stop.
        EXPECT_EQ(G.Tx2_Start[k], 1930);
        EXPECT_EQ(G.Tx2_Stop[k], 2155);
    }
    EXPECT_EQ(G.Dual_Rx, 1);
    EXPECT_EQ(G.Dual_Tx, 1);
    EXPECT_EQ(G.Rx_Upper, 0);  // no receive-band side step on a dual band
}

TEST_F(BandPlanTest, TwoReceiveBandPlansClearDualTxAndSkipTheSideStep)
{
    for (short p : {19, 61}) {
        SCOPED_TRACE(testing::Message() << "plan " << p);
        G = {};
        // Each field starts from a value that the plan must change or must leave alone: Dual_Tx
        // has to fall to 0 and Vswr_Band from 5 to 0, while Rx_Upper has to stay at -1.
        G.Dual_Tx = 1;
        G.Vswr_Band = 5;
        G.Rx_Upper = -1;
        Band_Plan_Set(p);
        expectPlan(p);
        EXPECT_EQ(G.Dual_Rx, 1);
        EXPECT_EQ(G.Dual_Tx, 0);
        // Plan 19 receives from 698, below carrier 1 at 728 to 759, so working out the side would
        // give 0. The -1 that remains proves the step was skipped.
        EXPECT_EQ(G.Rx_Upper, -1) << "plan " << p;
        EXPECT_EQ(G.Tx2_Start[1], 0);
    }
}

// Rx_Upper is -1 when the receive band lies above carrier 1 and 0 when it lies below. Plan 10
// receives from 1884 with carrier 1 ending at 1880, which gives -1; plan 11 receives from 698 with
// carrier 1 starting at 728, which gives 0.
TEST_F(BandPlanTest, ReceiveBandSideFollowsCarrierOne)
{
    struct Case {
        short plan;
        short rxUpper;
    };
    for (const Case& c : {Case{0, 0}, Case{10, -1}, Case{51, -1}, Case{12, -1}, Case{11, 0}}) {
        G = {};
        // Starts from the opposite value, so a plan that left the side alone would fail.
        G.Rx_Upper = c.rxUpper == 0 ? -1 : 0;
        Band_Plan_Set(c.plan);
        EXPECT_EQ(G.Rx_Upper, c.rxUpper) << "plan " << c.plan;
    }
}

// A single-band plan clears Dual_Tx but does not touch Dual_Rx, and while Dual_Rx is set the side
// is not worked out. Plan 0 alone would give side 0 (1920 is below 2110), so the surviving -1
// shows the skip. A caller that needs Dual_Rx at 0 must clear it first.
TEST_F(BandPlanTest, SingleBandPlanKeepsDualRxAndItsSideFlag)
{
    G.Dual_Rx = 1;
    G.Dual_Tx = 1;
    G.Rx_Upper = -1;
    Band_Plan_Set(0);
    EXPECT_EQ(G.Dual_Rx, 1);
    EXPECT_EQ(G.Dual_Tx, 0);
    EXPECT_EQ(G.Rx_Upper, -1);
}

TEST_F(BandPlanTest, IndexWithoutPlanOnlyRecomputesTheSide)
{
    // Leaves side -1 and VSWR index 8 behind. Index 7 has no plan, so the altered 100 and the 8
    // must stay, while the side is worked out again from the altered fields: receive from 100 is
    // no longer above a carrier ending at 200, hence 0.
    Band_Plan_Set(10);
    G.Rx_Start = 100;
    G.Tx_Stop[1] = 200;
    Band_Plan_Set(7);
    EXPECT_EQ(G.Rx_Start, 100);
    EXPECT_EQ(G.Vswr_Band, 8);
    EXPECT_EQ(G.Rx_Upper, 0);
}

TEST_F(BandPlanTest, DualBandEntriesFollowTheBandChoice)
{
    list.index = 8;  // Dual:GSM-DCS
    list.band1 = true;
    Band_Plan_From_Combo();
    expectPlan(3);
    list.band1 = false;
    Band_Plan_From_Combo();
    expectPlan(4);
    // The option is still on Band 2 from the step before, so the entry gives its second plan, 8,
    // and not 5.
    list.index = 14;  // Dual:AMPS-PCS1900, Band 2
    Band_Plan_From_Combo();
    expectPlan(8);
}

TEST_F(BandPlanTest, EntriesWithoutPlanKeepThePlan)
{
    Band_Plan_Set(41);
    // Takes in no selection (-1), list entries that lead to no plan, and 69, one past the last
    // position. Plan 41 set beforehand must survive each of them.
    for (int position : {-1, 21, 37, 38, 58, 59, 60, 67, 69}) {
        SCOPED_TRACE(testing::Message() << "list position " << position);
        list.index = position;
        Band_Plan_From_Combo();
        expectPlan(41);
    }
    // With no hook there is no list to ask, and the call must return with the plan untouched.
    hooks().equipmentList = nullptr;
    Band_Plan_From_Combo();
    expectPlan(41);
}

// Equipment_Select writes KTRN.CFG into the sandbox's program folder.
class EquipmentSelectTest : public BandPlanTest {
protected:
    QString configText() const { return QString::fromLatin1(testsupport::readAll(config::filePath())); }
    // The values of lines 1 (status) and 2 (equipment) of KTRN.CFG.
    QStringList statusAndBand() const
    {
        const QStringList lines = configText().split("\r\n");
        // A missing or short file gives an empty list, so the comparison in the test fails instead
        // of an index running out of range.
        if (lines.size() < 2)
            return {};
        // Values are trimmed here, so these tests do not tell whether the file keeps blanks around
        // the band name.
        return {config::valueOf(lines[0]).trimmed(), config::valueOf(lines[1]).trimmed()};
    }
    // Built with the fixture, before SetUp runs, so the program folder is already the temporary
    // one when a test first saves.
    testsupport::Sandbox sandbox;
};

TEST_F(EquipmentSelectTest, FollowsTheUnitsBandAndSaves)
{
    list.index = 3;
    // The blanks must not hinder the match with the list, yet Eqp_Band takes the text with them.
    G.Unit_Band = " SMR800 ";
    Equipment_Select();
    EXPECT_EQ(G.Eqp_Band, " SMR800 ");
    EXPECT_EQ(list.index, 41);
    EXPECT_EQ(list.clicks, 1);
    expectPlan(41);
    // The 3 is the status value and has nothing to do with the list position 3 set above: the next
    // test starts from position 8 and also reads 3.
    EXPECT_EQ(statusAndBand(), QStringList({"3", "SMR800"}));
}

TEST_F(EquipmentSelectTest, WithoutAMatchOrAPlanTheSelectionDecidesAndItStillSaves)
{
    // No entry of that name: the selection stays (Dual:GSM-DCS, Band 2) and gives plan 4.
    list.index = 8;
    list.band1 = false;
    G.Unit_Band = "";
    Equipment_Select();
    EXPECT_EQ(list.clicks, 0);
    expectPlan(4);
    EXPECT_EQ(statusAndBand(), QStringList({"3", ""}));

    // An entry without a plan: the plan stays.
    QFile::remove(config::filePath());
    // The file was removed just before, so the values read below can only come from this second
    // save.
    G.Unit_Band = "CDMA-JPA";
    Equipment_Select();
    EXPECT_EQ(list.index, 37);
    expectPlan(4);
    EXPECT_EQ(statusAndBand(), QStringList({"3", "CDMA-JPA"}));
}

// The number at the end of the text picks the type: 121 to 139 give 1, the 140s 2, the 150s 3, the
// 160s 4, the 180s 6, and 190 to 289 give 7. The 170s and numbers from 290 keep the type already
// set, while 120 and text without a usable number give 0. V01020140 gives 2, so the leading digits
// do not count; V1234 keeps 1, so more than the last three digits do.
TEST(ModelTypeTest, FromTheVersionText)
{
    struct Case {
        const char* text;
        short before;
        short after;
    };
    const Case cases[] = {
        {"V0120", 5, 0},     {"V0121", 0, 1},     {"V0139", 0, 1},   {"V01020140", 0, 2},
        {"V0149", 0, 2},     {"V0150", 0, 3},     {"V0159", 0, 3},   {"V0160", 0, 4},
        {"V0169", 0, 4},     {"V0170", 4, 4},     {"V0175", 3, 3},   {"V0179", 6, 6},
        {"V0180", 0, 6},     {"V0189", 0, 6},     {"V0190", 0, 7},   {"V0289", 0, 7},
        {"V0290", 2, 2},     {"V9999", 1, 1},     {"", 4, 0},        {"Vabcd", 4, 0},
        {"0", 3, 0},         {"V0000", 7, 0},     {"15.5", 3, 0},    {"V1234", 1, 1},
    };
    for (const Case& c : cases) {
        G = {};
        // Where a row has equal values before and after, the type must be kept. The three rows in
        // the 170s use 4, 3 and 6, so no fixed result could satisfy them together.
        G.Model_Type = c.before;
        Set_Model_Type(QString::fromLatin1(c.text));
        EXPECT_EQ(G.Model_Type, c.after) << c.text;
    }
    G = {};
    EXPECT_EQ(G.Model_Type, 0);
}

// The band query against the simulated unit on an in-memory port, under the virtual clock.
class ReadBandCodeTest : public LinkFixture {
protected:
    // Runs `action` once, 0.1 s into the wait between the two queries.
    void duringTheWait(std::function<void()> action)
    {
        // The fixture owns the timer, as it has to outlive this call and fire while Read_Band_Code
        // runs the virtual clock. It is started here, before the query is sent, so the 0.1 s falls
        // between the queries only if the first reply comes quickly.
        timer = std::make_unique<PTimer>();
        timer->onTimer = [this, action] {
            // Interval 0 stops the timer, which makes it fire once; it is stopped before the
            // action so that time passing in there cannot start it again.
            timer->setInterval(0);
            action();
        };
        timer->setInterval(100);
    }

    // Puts a reply frame that the unit did not make on the line, afterMs from now.
    void injectReply(std::vector<uint8_t> frame, int afterMs)
    {
        port.inject(frame.data(), frame.size(), afterMs);
    }

    std::unique_ptr<PTimer> timer;
};

TEST_F(ReadBandCodeTest, SendsTheQueryTwiceWithDataByteOne)
{
    unit.setBandCode(41);
    const qint64 t0 = clk::elapsedMs();
    EXPECT_TRUE(Read_Band_Code());
    const auto frames = unit.log();
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<uint8_t> query{0xAA, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0x80};
    EXPECT_EQ(frames[0].bytes, query);
    EXPECT_EQ(frames[1].bytes, query);
    // Measured on the virtual clock: the repeat goes out at least 300 ms after the first query.
    EXPECT_GE(frames[1].ms - frames[0].ms, 300);
    EXPECT_GE(clk::elapsedMs() - t0, 300);
    EXPECT_EQ(G.Unit_Band, "SMR800");
    // Rx_Buf counts from 1, so the band code, the sixth byte of the reply, is element 6.
    EXPECT_EQ(G.Rx_Buf[6], 41);
    EXPECT_TRUE(messages().isEmpty());
}

// Every code 0..255: a known code names its band and sets the dual flags of the table; any
// other code keeps the band name and clears both flags.
TEST_F(ReadBandCodeTest, EveryCodeOfTheTable)
{
    std::map<int, const ExpectedCode*> known;
    for (const ExpectedCode& c : kCodes)
        known[c.code] = &c;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        unit.setBandCode(static_cast<uint8_t>(code));
        G.Unit_Band = "before";
        // Both flags start at 1, so a code that should clear them has to do so visibly; this
        // covers unknown codes and single-band ones such as WCDMA.
        G.Dual_Rx = 1;
        G.Dual_Tx = 1;
        // A valid reply with an unknown code still counts as success; the return value tells about
        // the exchange, not about the code.
        ASSERT_TRUE(Read_Band_Code());
        if (known.count(code)) {
            EXPECT_EQ(G.Unit_Band, QString::fromLatin1(known[code]->name));
            EXPECT_EQ(G.Dual_Rx, known[code]->dualRx);
            EXPECT_EQ(G.Dual_Tx, known[code]->dualTx);
        } else {
            EXPECT_EQ(G.Unit_Band, "before");
            EXPECT_EQ(G.Dual_Rx, 0);
            EXPECT_EQ(G.Dual_Tx, 0);
        }
    }
}

// A query that failed never changes the band, whatever an older reply left in Rx_Buf.
TEST_F(ReadBandCodeTest, FailedQueryKeepsTheBand)
{
    // `arrange` is run after the common reset, so it can break the link or set Comm_Fail without
    // being overwritten.
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no reply", [this] { unit.injectFault({SimFault::Kind::Silence, -1}); }},
        {"bad checksum",
         [this] { unit.injectFault({SimFault::Kind::BadChecksum, -1}); }},
        {"bad terminator",
         [this] { unit.injectFault({SimFault::Kind::BadTerminator, -1}); }},
        {"status 4", [this] { unit.injectFault({SimFault::Kind::Status4, -1}); }},
        {"link already failed", [this] { G.Comm_Fail = 1; }},
        {"reply without data byte",
         [this] {
             unit.injectFault({SimFault::Kind::Silence, -1});
             // LEN 5: byte 6 is the checksum 0, which would read as "WCDMA"
             injectReply({0xAA, 0x05, 0x00, 0x00, 0x00, 0x00, 0x80}, 5);
             // The second short reply comes 100 + 250 = 350 ms after the start, past the 300 ms
             // gap, so it meets the repeated query. Both queries thus end with a reply that has no
             // data byte.
             duringTheWait(
                 [this] { injectReply({0xAA, 0x05, 0x00, 0x00, 0x00, 0x00, 0x80}, 250); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G = {};
        G.Flush_Rx = 1;
        // Faults left by the case before would otherwise decide this one as well.
        unit.clearFaults();
        // The unit would report 36 too, so a damaged reply carries the same code as the old
        // buffer. Accepting either one would change the name from LTE800 to AWS/PCS and set both
        // flags.
        unit.setBandCode(36);
        G.Rx_Buf[2] = 20;
        G.Rx_Buf[6] = 36;  // an older reply's band byte: AWS/PCS
        G.Unit_Band = "LTE800";
        G.Dual_Rx = 0;
        G.Dual_Tx = 0;
        c.arrange();
        EXPECT_FALSE(Read_Band_Code());
        EXPECT_EQ(G.Unit_Band, "LTE800");
        EXPECT_EQ(G.Dual_Rx, 0);
        EXPECT_EQ(G.Dual_Tx, 0);
        // Ends a timer the case may have started, so it cannot fire into the next one.
        timer.reset();
    }
}

TEST_F(ReadBandCodeTest, FailedRepeatKeepsTheFirstReply)
{
    unit.setBandCode(19);
    // The silence is injected after the first reply has come, so it is the repeat that goes
    // unanswered.
    duringTheWait([this] { unit.injectFault({SimFault::Kind::Silence, 1}); });
    EXPECT_TRUE(Read_Band_Code());
    // Comm_Fail tells of the repeat, although the call returned true on the strength of the first
    // reply. A caller must not take the return value as the state of the link.
    EXPECT_EQ(G.Comm_Fail, 1);
    EXPECT_EQ(G.Unit_Band, "LTE700UL");
    EXPECT_EQ(G.Dual_Rx, 1);
    EXPECT_EQ(G.Rx_Buf[6], 19);
    // A byte far beyond the band code is checked as well, to show that the whole first reply is
    // still in the buffer after the failed repeat.
    EXPECT_EQ(G.Rx_Buf[13], unit.identity().version[1]);
}

} // namespace

// Temp3 and Temp9 are found at their positions, while the later placeholders tested, Temp13 to
// Temp25, give -1 although the list holds them. The comparison is exact: "wcdma" and " WCDMA" give
// -1, whereas Equipment_Select finds its entry despite blanks.
TEST(BandCatalogTest, TheManagersLoadComparesAllButTheLaterPlaceholders)
{
    const std::map<QString, int> expected = {
        {"WCDMA", 0},  {"Dual:GSM-DCS", 8}, {"Temp3", 21},   {"Temp9", 33},      {"SMR800", 41},
        {"Temp13", -1}, {"Temp17", -1},     {"460MHz", 47},  {"Temp18", -1},     {"Temp19", -1},
        {"LTE800", 51}, {"Temp21", -1},     {"Temp25", -1},  {"TETRA450", 57},   {"-", 67},
        {"5G-TD3500", 68}, {"wcdma", -1},   {" WCDMA", -1},  {"", -1},
    };
    for (const auto& [name, position] : expected)
        EXPECT_EQ(bandcatalog::loadPositionOf(name), position) << name.toStdString();
}

TEST(BandCatalogTest, DualBandNamesCodesAndRanges)
{
    const char* const ranges[] = {"2110MHz ~ 2170MHz", "2110~2170, 2300~2390MHz", "930~940, 955~965MHz",
                                  "935MHz ~ 960MHz",   "1805MHz ~ 1880MHz",       "869MHz ~ 896MHz",
                                  "925MHz ~ 960MHz",   "1930MHz ~ 1990MHz"};
    // These parts have a numbering of their own: PCS1900 is 7 here but band code 2 in the unit's
    // table.
    const char* const names[] = {"WCDMA", "Wibro", "GSM_P", "GSM", "DCS", "AMPS", "EGSM", "PCS1900"};
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(bandcatalog::dualBandCode(names[code]), std::optional<short>(code)) << names[code];
        EXPECT_EQ(bandcatalog::dualBandRange(code), std::optional<QString>(ranges[code])) << code;
    }
    // Codes outside 0 to 7 give no range at all instead of an empty text.
    for (int code : {-1, 8, 99})
        EXPECT_EQ(bandcatalog::dualBandRange(code), std::nullopt) << code;
    // A part must match exactly. "DCS(PCS)" is a name of the equipment list, but the part is
    // called "DCS"; a change of case or a trailing blank is refused too.
    for (const char* part : {"DCS(PCS)", "gsm", "", "GSM "})
        EXPECT_EQ(bandcatalog::dualBandCode(part), std::nullopt) << part;
}
