// Rules of the main field screen that need no widget.
#include "screens/FieldRules.h"

#include <gtest/gtest.h>

using fieldrules::DiskVerdict;

TEST(FieldRules, FrequencyRangeIncludesItsLimits)
{
    fieldrules::CarrierRanges r;
    // The arrays are indexed by carrier number, 1 and 2, so element 0 is a filler.
    r.Tx_Start = {0, 2110, 2110};
    r.Tx_Stop = {0, 2170, 2170};
    r.Tx2_Stop = {0, 2200, 2200};
    EXPECT_TRUE(fieldrules::frequenciesInRange(2110.0, 2170.0, r));
    EXPECT_FALSE(fieldrules::frequenciesInRange(2109.9, 2170.0, r));
    EXPECT_FALSE(fieldrules::frequenciesInRange(2110.0, 2170.1, r));
    EXPECT_FALSE(fieldrules::frequenciesInRange(0.0, 2150.0, r));  // a caption that is no number
    // Tx2_Stop already holds 2200 here but does not count while Dual_Tx is unset, so the limit is
    // 2170 and 2190 fails.
    EXPECT_FALSE(fieldrules::frequenciesInRange(2190.0, 2150.0, r));
    r.Dual_Tx = 1;  // the second transmit band's end is the upper limit
    EXPECT_TRUE(fieldrules::frequenciesInRange(2190.0, 2200.0, r));
    EXPECT_FALSE(fieldrules::frequenciesInRange(2200.1, 2150.0, r));
}

TEST(FieldRules, DiskCheck)
{
    // The verdict follows the free share of the total: above 10 % records, above 5 % up to 10 %
    // warns, and 5 % or less refuses. A total of zero or below is refused whatever the free figure
    // says, as no share can be formed from it.
    struct Case {
        int64_t total, free;
        DiskVerdict verdict;
    };
    const Case cases[] = {
        {1000, 101, DiskVerdict::Record},                                   // 10.1 %
        {1000, 100, DiskVerdict::Warn},                                     // 10.0 %
        {1000, 51, DiskVerdict::Warn},    {1000, 50, DiskVerdict::Refuse},  // 5.0 %
        {1000, 0, DiskVerdict::Refuse},   {0, 0, DiskVerdict::Refuse},      // the query failed
        {0, 500, DiskVerdict::Refuse},    {-1, 5, DiskVerdict::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldrules::diskVerdict(c.total, c.free), c.verdict) << c.total << " " << c.free;
}

TEST(FieldRules, CarrierTwoFirstWhenTheNewCarrierOneReachesIt)
{
    // Carrier one must stay below carrier two, so when its new value reaches or passes the second
    // argument, carrier two has to move first. Equality counts as reaching.
    EXPECT_TRUE(fieldrules::carrier2First(2150.0, 2122.0));
    EXPECT_TRUE(fieldrules::carrier2First(2122.0, 2122.0));
    EXPECT_FALSE(fieldrules::carrier2First(2112.0, 2165.0));
}

TEST(FieldRules, ActiveBand)
{
    // The name is split only for "DUAL": BAND1 takes the part between the colon and the hyphen,
    // BAND2 the part after the hyphen. With "SINGLE" the whole name comes back, even if it holds
    // both markers.
    EXPECT_EQ(fieldrules::activeBand("WCDMA", "SINGLE", "BAND2"), "WCDMA");
    EXPECT_EQ(fieldrules::activeBand("Dual:GSM-DCS", "DUAL", "BAND1"), "GSM");
    EXPECT_EQ(fieldrules::activeBand("Dual:GSM-DCS", "DUAL", "BAND2"), "DCS");
    EXPECT_EQ(fieldrules::activeBand("Dual:GSM-DCS", "SINGLE", "BAND1"), "Dual:GSM-DCS");
    // A name without the markers: no failure.
    EXPECT_EQ(fieldrules::activeBand("WCDMA", "DUAL", "BAND1"), "WCDMA");
    EXPECT_EQ(fieldrules::activeBand("WCDMA", "DUAL", "BAND2"), "WCDMA");
}

TEST(FieldRules, DbmCompanion)
{
    // The power is added to the number in the text and the sum is written with one decimal: -120.5
    // + 43 = -77.5. A placeholder that is no number comes back unchanged.
    EXPECT_EQ(fieldrules::dbmCompanion("-120.5", 43.0f), "-77.5");
    EXPECT_EQ(fieldrules::dbmCompanion("_ _ _._", 43.0f), "_ _ _._");
    EXPECT_EQ(fieldrules::dbmCompanion("-103.6", 0.0f), "-103.6");
    EXPECT_EQ(fieldrules::dbmCompanion("-60.0", 42.7f), "-17.3");
}

TEST(FieldRules, SelectionOfARecord)
{
    // The selection counts from 1, because 0 means nothing chosen. With two rows, 2 is the last
    // valid choice and picks the second row, while 3 and negative numbers are invalid. Columns, in
    // contrast, count from 0.
    const QList<QStringList> rows = {{"car", "A"}, {"car", "B", "2110.0"}};
    EXPECT_EQ(fieldrules::select(rows, 0).kind, fieldrules::Selection::Kind::None);
    const auto b = fieldrules::select(rows, 2);
    EXPECT_EQ(b.kind, fieldrules::Selection::Kind::Record);
    EXPECT_EQ(b.field(2), "2110.0");
    EXPECT_EQ(b.field(6), "");  // a column the record does not have
    EXPECT_EQ(fieldrules::select(rows, 3).kind, fieldrules::Selection::Kind::Invalid);
    EXPECT_EQ(fieldrules::select(rows, -1).kind, fieldrules::Selection::Kind::Invalid);
}
