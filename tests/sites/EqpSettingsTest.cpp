// The equipment manager's settings without widgets: list entries, time axis and sound indexes,
// dual-band names and SET's band change test. Expected values written out from the manager's
// lists and tables.
#include "sites/EqpSettings.h"

#include <gtest/gtest.h>

using namespace eqpsettings;

// Whole lists are compared, so order and spelling count as much as the entries themselves. The
// order of timeAxes() matters beyond its looks, because timeAxisIndex() answers with a position in
// that list.
TEST(EqpSettings, ListEntries)
{
    EXPECT_EQ(filterBandwidths(), (QStringList{"300 Hz", "600 Hz", "1.2 KHz", "2.5 KHz", "5 KHz",
                                               "10 KHz", "12 KHz", "15 KHz", "25 KHz", "50 KHz"}));
    EXPECT_EQ(soundChoices(), (QStringList{"ON", "OFF"}));
    EXPECT_EQ(timeAxes(), (QStringList{"10s", "15s", "20s", "30s", "60s", "90s", "120s"}));
    EXPECT_EQ(units(), (QStringList{"dBc", "dBm"}));
    EXPECT_EQ(agingTimes(), (QStringList{"Cont.", "1 min.", "2 min.", "5 min.", "10 min.",
                                         "20 min.", "30 min.", "1 hour"}));
}

TEST(EqpSettings, TimeAxisAndSoundIndexes)
{
    // The first seven values give their position in timeAxes(). The other four are not in the list
    // and fall back to index 0, the "10s" entry, whether they are too small, too large or in
    // between.
    const std::pair<int, int> axis[] = {{10, 0}, {15, 1}, {20, 2}, {30, 3}, {60, 4}, {90, 5},
                                        {120, 6}, {45, 0}, {0, 0}, {-10, 0}, {600, 0}};
    for (const auto& [seconds, index] : axis)
        EXPECT_EQ(timeAxisIndex(seconds), index) << seconds;
    const std::pair<const char*, short> values[] = {{"10s", 10}, {"90s", 90}, {"120s", 120}};
    for (const auto& [text, value] : values)
        EXPECT_EQ(timeAxisOf(text), value) << text;
    // Only 0 gives index 0; 7 and -1 give 1 just as 1 does, so no stored value leads outside a
    // two-entry list.
    const std::pair<short, int> sound[] = {{0, 0}, {1, 1}, {7, 1}, {-1, 1}};
    for (const auto& [soundSet, index] : sound)
        EXPECT_EQ(soundIndex(soundSet), index) << soundSet;
}

TEST(EqpSettings, DualNames)
{
    struct Case {
        const char* name;
        bool dual;
        // Code 0 is a real code (WCDMA), so a part without a code has to be nullopt and cannot be
        // 0.
        std::optional<short> code1, code2;
    };
    // The "Dual:" prefix decides, not the dash: "5G-KRA" has a dash and is still a single band. A
    // single name carries 99 in both codes, which differs from the nullopt of a dual name with an
    // unknown or absent part.
    const Case cases[] = {
        {"Dual:GSM-DCS", true, 3, 4},
        {"Dual:WCDMA-Wibro", true, 0, 1},
        {"Dual:AMPS-PCS1900", true, 5, 7},
        {"Dual:EGSM-WCDMA", true, 6, 0},
        {"Dual:GSM_P-EGSM", true, 2, 6},
        {"Dual:XYZ-DCS", true, std::nullopt, 4},   // an unknown part leaves its code
        {"Dual:GSM-DCS-2", true, 3, std::nullopt}, // band 2 is everything after the first "-"
        {"Dual:GSM", true, 3, std::nullopt},
        {"WCDMA", false, 99, 99},
        {"5G-KRA", false, 99, 99},
        {"", false, 99, 99},
    };
    for (const Case& c : cases) {
        const DualName d = parseDualName(c.name);
        EXPECT_EQ(d.dual, c.dual) << c.name;
        EXPECT_EQ(d.code1, c.code1) << c.name;
        EXPECT_EQ(d.code2, c.code2) << c.name;
    }
}

TEST(EqpSettings, BandChangeTest)
{
    struct Case {
        const char *mode, *newEqp, *oldEqp, *newSet, *oldSet;
        bool changed;
    };
    // Names and band choices are compared without their outer blanks. In DUAL mode a difference in
    // either one is a change, so two empty names still count as changed when BAND2 replaces BAND1.
    const Case cases[] = {
        {"DUAL", "Dual:GSM-DCS", "Dual:GSM-DCS", "BAND1", "BAND2", true},
        {"DUAL", "Dual:GSM-DCS", "Dual:GSM-DCS ", "BAND2", " BAND2 ", false},
        {"DUAL", "Dual:GSM-DCS", "WCDMA", "BAND1", "BAND1", true},
        {"SINGLE", "WCDMA", " WCDMA", "BAND1", "BAND2", false},  // a single band ignores the choice
        {"SINGLE", "GSM", "WCDMA", "BAND1", "BAND1", true},
        {"SINGLE", "", "Temp13", "BAND1", "BAND1", true},         // no entry selected: a change
        {"DUAL", "", "", "BAND2", "BAND1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bandChanged(c.mode, c.newEqp, c.oldEqp, c.newSet, c.oldSet), c.changed)
            << c.mode << " " << c.newEqp << "/" << c.oldEqp << " " << c.newSet << "/" << c.oldSet;
}

TEST(EqpSettings, Texts)
{
    EXPECT_EQ(bandChangeQuestion(), "Save the Database before CHANGE frequency!\r\n"
                                    "Data will be lost without save!\r\nChange the Frequency Band?");
    // The padded name appears without its blanks in the message.
    EXPECT_EQ(restartWarning(" Dual:GSM-DCS "),
              "New Equipment : Dual:GSM-DCS\r\nProgram will be STOP! \r\nProgram Restart!");
    EXPECT_EQ(comPortEntry(3), "COM 3");
    EXPECT_EQ(comPortEntry(32), "COM 32");
}
