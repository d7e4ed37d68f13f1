// Which self-test rows a unit has, by model type, serial number and band.
#include "sites/SelfTestRows.h"

#include <gtest/gtest.h>

TEST(SelfTestRows, FansByModelTypeAndSerialNumber)
{
    struct Case {
        short model;
        const char* serial;
        int fans;
        std::optional<bool> caption;
    };
    const Case cases[] = {
        {4, "12345678", 7, std::nullopt}, {6, "12345678", 7, std::nullopt},
        {7, "12345678", 6, std::nullopt}, {3, "12345678", 4, std::nullopt},
        {0, "12345678", 4, true},         {1, "", 4, true},
        {2, "12345678", 4, true},         {0, "22813041", 0, false},
        {0, "22813060", 0, false},        {5, "22813060", 0, false},
        // The two serial numbers count only for the model types without a row of their own.
        {7, "22813060", 6, std::nullopt}, {3, "22813041", 4, std::nullopt},
        {0, "22813061", 4, true},
    };
    for (const Case& c : cases) {
        const selftestrows::Rows r = selftestrows::rowsFor(c.model, c.serial, 0, 0);
        EXPECT_EQ(r.fans, c.fans) << c.model << " " << c.serial;
        EXPECT_EQ(r.fanCaption, c.caption) << c.model << " " << c.serial;
    }
}

TEST(SelfTestRows, SecondLocalOscillatorOnlyWithTwoReceiveBandsAndOneTransmitBand)
{
    const struct {
        short dualRx, dualTx;
        bool shown;
    } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}, {0, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(selftestrows::rowsFor(0, "", c.dualRx, c.dualTx).secondLo, c.shown)
            << c.dualRx << "/" << c.dualTx;
}
