// KTRN.CFG as lines: the writer's line layout and number texts, and the reader's value rules
// and its stop at the first failing line.
#include "core/config/ConfigFile.h"

#include <gtest/gtest.h>

using config::ConfigRecord;

namespace {

ConfigRecord band(const QString& name, short tx1a, short tx1b, short tx2a, short tx2b)
{
    ConfigRecord r;
    r.Eqp_Band = name;
    r.Com_Port = 1;
    r.Band_Width = 2;
    r.Rx_Start = 1920;
    r.Rx_Stop = 1980;
    // The arguments fill slots 1 and 2 while slot 0 stays 0, so a test can give the two slots
    // different limits and see which one the writer used.
    r.Tx_Start = {0, tx1a, tx2a};
    r.Tx_Stop = {0, tx1b, tx2b};
    // Fractions such as 2140.5 and 42.75 are exact in binary, so they survive the trip through
    // text and the read tests can compare them with EXPECT_EQ.
    r.carrier1Freq = 2140.5;
    r.carrier1Level = 43.0f;
    r.carrier2Freq = 2165;
    r.carrier2Level = 42.75f;
    r.offset = 0.5;
    r.refLine = -120.5;
    r.alcText = "False";
    r.Dual_Mode = "SINGLE";
    r.Band_Set = "BAND1";
    r.Vswr_Band = 4;
    r.Bar_Start = -200;
    r.Bar_Stop = -60;
    r.Bar_Ref = -112.5f;
    r.Spu_Time = 5;
    r.Rec_Interval = 1;
    r.Rf_On_Time = 9;
    r.Time_Axis = 60;
    r.Tx2_Start = {0, 1930, 1930};
    r.Tx2_Stop = {0, 2155, 2155};
    r.Rx2_Start = 776;
    r.Rx2_Stop = 788;
    r.upperBand = true;
    r.Screen_Mode = 2;
    return r;
}

} // namespace

// For these bands the line count follows the name and not the mode: 44 lines, 5 more for LTE700UL
// and LTE700ULA, 12 more for AWS/PCS. lineCount has to agree with what the writer produces.
TEST(ConfigFileWrite, LineCountAndTrailerByBand)
{
    struct Case {
        const char* band;
        int lines;
        const char* line45;
    } cases[] = {{"WCDMA", 44, nullptr},
                 {"Dual:GSM-DCS", 44, nullptr},
                 {"LTE700UL", 49, "_____________ LTEUL"},
                 {"LTE700ULA", 49, "_____________ LTEUL"},
                 {"AWS/PCS", 56, "_____________ "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode);
            const QStringList l = config::writeLines(band(c.band, 2110, 2170, 2110, 2170), mode);
            // This must be an ASSERT, because a list that is too short would make the l[44] access
            // below run past its end.
            ASSERT_EQ(l.size(), c.lines) << c.band;
            EXPECT_EQ(config::lineCount(c.band), c.lines);
            if (c.line45) {
                EXPECT_EQ(l[44], c.line45) << c.band;
            }
        }
    }
    const QStringList aws = config::writeLines(band("AWS/PCS", 1930, 2155, 1930, 2155), 1);
    EXPECT_EQ(aws[51], "_____________ AWS/PCS");
    EXPECT_EQ(aws[52], "RX Band : True");
    EXPECT_EQ(aws[53], "Screen Mode :  2 ");
    EXPECT_EQ(aws[54], "");
    EXPECT_EQ(aws[55], "");
}

TEST(ConfigFileWrite, NumberTextsInPrintListForm)
{
    ConfigRecord r = band("WCDMA", 2110, 2170, 2110, 2170);
    r.Status = 3;
    const QStringList l = config::writeLines(r, 1);
    EXPECT_EQ(l[0], "Status :  3 ");
    EXPECT_EQ(l[2], "Serial Port :  1 ");
    EXPECT_EQ(l[19], "Current Carrier1 Frequency :  2140.5 ");
    EXPECT_EQ(l[20], "Current Carrier1 Level :  43 ");
    EXPECT_EQ(l[22], "Current Carrier2 Level :  42.75 ");
    EXPECT_EQ(l[23], "Current Carrier Offset :  .5 ");
    EXPECT_EQ(l[24], "Current Reference Line : -120.5");
    EXPECT_EQ(l[26], "Current ALC : False");
    EXPECT_EQ(l[30], "Dual Mode :SINGLE");
    // One blank here against two after Status: this label ends at its colon, and the blank is the
    // number's own sign position.
    EXPECT_EQ(l[32], "Sound ON/OFF : 0 ");
    EXPECT_EQ(l[35], "Bar Start Value : -200 ");
    EXPECT_EQ(l[37], "Bar Reference Value : -112.5 ");

    // A whole number shows that the reference line keeps its decimal, -100.0, where the usual form
    // would drop it.
    r.refLine = -100;
    r.offset = -0.25;
    r.carrier1Level = 43.1f;  // a Single prints with 7 digits
    const QStringList m = config::writeLines(r, 1);
    EXPECT_EQ(m[24], "Current Reference Line : -100.0");
    EXPECT_EQ(m[23], "Current Carrier Offset : -.25 ");
    EXPECT_EQ(m[20], "Current Carrier1 Level :  43.1 ");
}

// Mode 0 writes starting values in place of the record's carrier settings: level 30.0, reference
// line -100.0 and ALC True, although band() sets 43, -120.5 and False.
TEST(ConfigFileWrite, InitialFormCarrierFrequenciesByBand)
{
    struct Case {
        const char* band;
        const char* line20;
        const char* line22;
    } cases[] = {
        {"WCDMA", "Initalize Carrier1 Frequency :  2110 ", "Initalize Carrier2 Frequency :  2170 "},
        {"LTE_Upper", "Initalize Carrier1 Frequency :  2112 ", "Initalize Carrier2 Frequency :  2170 "},
        {"LTE700UL", "Initalize Carrier1 Frequency :  2112 ", "Initalize Carrier2 Frequency :  2170 "},
        {"LTE700ULA", "Initalize Carrier1 Frequency :  2112 ", "Initalize Carrier2 Frequency :  2170 "},
        {"Wibro", "Initalize Carrier1 Frequency :  2110 ", "Initalize Carrier2 Frequency :  2300 "},
        {"Wibro.", "Initalize Carrier1 Frequency :  2110 ", "Initalize Carrier2 Frequency :  2300 "},
        {"GSM Portable", "Initalize Carrier1 Frequency :  2110 ", "Initalize Carrier2 Frequency :  2300 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        // Only slot 2 starts at 2300, so that number shows where carrier 2 came from for the Wibro
        // names and GSM Portable; the other bands get the stop, 2170. Carrier 1 is the slot 1
        // start, raised by 2 for the LTE names: 2110 + 2 = 2112.
        const QStringList l = config::writeLines(band(c.band, 2110, 2170, 2300, 2170), 0);
        EXPECT_EQ(l[19], c.line20) << c.band;
        EXPECT_EQ(l[20], "Initalize Carrier1 Level : 30.0");
        EXPECT_EQ(l[21], c.line22) << c.band;
        EXPECT_EQ(l[24], "Initalize Reference Line : -100.0");
        EXPECT_EQ(l[26], "Initalize ALC : True");
    }
}

// Blanks at the ends of the line are dropped, but those right after the colon stay in the value.
// Splitting at the first colon alone keeps the band name Dual:GSM-DCS whole.
TEST(ConfigFileRead, ValueIsTheTextAfterTheFirstColon)
{
    EXPECT_EQ(config::valueOf("Status :  3 "), "  3");
    EXPECT_EQ(config::valueOf("  Equipment : Dual:GSM-DCS  "), " Dual:GSM-DCS");
    EXPECT_EQ(config::valueOf("Dual Mode :DUAL"), "DUAL");
    EXPECT_EQ(config::valueOf("Status 3"), "Status 3");
    EXPECT_EQ(config::valueOf("Serial Port :"), "");
    EXPECT_EQ(config::valueOf(""), "");
}

TEST(ConfigFileRead, EveryBandReadsBackWhatWasWritten)
{
    for (const char* name : {"WCDMA", "LTE700UL", "LTE700ULA", "AWS/PCS"}) {
        SCOPED_TRACE(name);
        const ConfigRecord w = band(name, 1930, 2155, 1930, 2155);
        ConfigRecord r;
        const auto res = config::readLines(config::writeLines(w, 1), r);
        EXPECT_TRUE(res.complete) << name;
        EXPECT_EQ(res.linesRead, config::lineCount(name));
        EXPECT_EQ(r.Eqp_Band, w.Eqp_Band);
        EXPECT_EQ(r.Tx_Start, w.Tx_Start);
        EXPECT_EQ(r.Tx_Stop, w.Tx_Stop);
        EXPECT_EQ(r.Rx_Start, w.Rx_Start);
        EXPECT_EQ(r.carrier1Freq, w.carrier1Freq);
        EXPECT_EQ(r.carrier2Level, w.carrier2Level);
        EXPECT_EQ(r.offset, w.offset);
        EXPECT_EQ(r.refLine, w.refLine);
        EXPECT_EQ(r.alcText, "False");
        EXPECT_EQ(r.Dual_Mode, "SINGLE");
        EXPECT_EQ(r.Bar_Ref, -112.5f);
        EXPECT_EQ(r.Time_Axis, 60);
        EXPECT_EQ(r.Setup_Start, 0);
        if (config::trailerOf(name) != config::Trailer::None) {
            EXPECT_EQ(r.Rx2_Start, w.Rx2_Start) << name;
            EXPECT_EQ(r.upperBand, true);
            EXPECT_EQ(r.Screen_Mode, 2);
        }
        // The five LTE trailer lines are used up by the ruled line, the Rx2 pair, RX Band and
        // Screen Mode, so the Tx2 limits can be compared for AWS/PCS alone.
        if (config::trailerOf(name) == config::Trailer::AwsPcs) {
            EXPECT_EQ(r.Tx2_Stop, w.Tx2_Stop);
        }
    }
}

// One changed line of an otherwise good WCDMA file, and what the read makes of it.
TEST(ConfigFileRead, LineRules)
{
    const QStringList good = config::writeLines(band("WCDMA", 2110, 2170, 2110, 2170), 1);
    struct Case {
        int line;           // 1-based
        const char* text;
        int linesRead;      // lines taken before the failing one (44 = all)
        const char* what;
    } cases[] = {
        {1, "Status 3", 44, "no colon: the whole line, number 0"},
        {3, "Serial Port :", 44, "empty port: 2, counted missing"},
        {3, "Serial Port : 40000", 2, "port beyond 16 bits"},
        {3, "Serial Port : 2.5", 44, "halves to even: 2"},
        {6, "RX Start Frequency : 1920abc", 44, "number at the start"},
        {6, "RX Start Frequency : abc", 44, "no number: 0"},
        {20, "Current Carrier1 Frequency : ", 44, "empty held value: 0"},
        {29, "SETUP-START : True", 44, "anything but False: 1"},
        {33, "Sound ON/OFF :x", 32, "strict line with a letter"},
        {33, "Sound ON/OFF :", 32, "strict line empty"},
        {33, "Sound ON/OFF : 1 2", 32, "strict line with two numbers"},
        {36, "Bar Start Value : -200dB", 35, "strict Single with a unit"},
        {38, "Bar Reference Value : -1e39", 37, "beyond the Single range"},
        {44, "Time Axis Value : 1e9", 43, "beyond the Integer range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = good;
        lines[c.line - 1] = c.text;
        ConfigRecord r;
        // The good file holds 0, -200, -112.5 and 60 for these fields, so a preset value found
        // after the read proves that its line was not stored and that readLines does not clear the
        // record first.
        r.Sound_Set = 7;
        r.Bar_Start = 1.5f;
        r.Bar_Ref = 2.5f;
        r.Time_Axis = 11;
        const auto res = config::readLines(lines, r);
        EXPECT_EQ(res.linesRead, c.linesRead) << c.what;
        EXPECT_EQ(res.complete, c.linesRead == 44) << c.what;
        switch (c.line) {
        case 1:
            EXPECT_EQ(r.Status, 0);
            break;
        case 3:
            if (c.linesRead == 44) {
                EXPECT_EQ(r.Com_Port, 2) << c.what;
                // Both accepted texts give port 2, so only Cfg_Missing tells the empty line from
                // the rounded 2.5.
                EXPECT_EQ(r.Cfg_Missing, QString(c.text).endsWith(':') ? 1 : 0) << c.what;
            }
            break;
        case 6:
            EXPECT_EQ(r.Rx_Start, QString(c.text).contains("1920") ? 1920 : 0);
            break;
        case 20:
            EXPECT_EQ(r.carrier1Freq, 0.0);
            break;
        case 29:
            EXPECT_EQ(r.Setup_Start, 1);
            break;
        case 33:
            EXPECT_EQ(r.Band_Set, "BAND1") << "line 32 was read";
            EXPECT_EQ(r.Sound_Set, 7) << "line 33 kept its old value";
            EXPECT_EQ(r.Bar_Start, 1.5f) << "later lines were not read";
            break;
        case 36:
            EXPECT_EQ(r.Vswr_Band, 4);
            EXPECT_EQ(r.Bar_Start, 1.5f);
            break;
        case 38:
            EXPECT_EQ(r.Bar_Stop, -60.0f);
            EXPECT_EQ(r.Bar_Ref, 2.5f);
            break;
        case 44:
            // 1e9 would fit in 32 bits, so the limit that stops this line is the 16-bit one,
            // 32767.
            EXPECT_EQ(r.Dtp_Unit, 0);
            EXPECT_EQ(r.Time_Axis, 11);
            break;
        }
    }
}

// An empty value on either line is replaced by 2 and adds one to Cfg_Missing, whether or not a
// blank follows the colon. The preset bandwidth of 5 shows that the old value is not kept.
TEST(ConfigFileRead, EmptyPortAndBandwidthBothCount)
{
    QStringList lines = config::writeLines(band("WCDMA", 2110, 2170, 2110, 2170), 1);
    lines[2] = "Serial Port : ";
    lines[3] = "Band Width :";
    ConfigRecord r;
    r.Band_Width = 5;
    EXPECT_TRUE(config::readLines(lines, r).complete);
    EXPECT_EQ(r.Com_Port, 2);
    EXPECT_EQ(r.Band_Width, 2);
    EXPECT_EQ(r.Cfg_Missing, 2);
}

TEST(ConfigFileRead, TrailerFollowsTheBandOfLineTwo)
{
    // An LTE700UL file whose RX Band line is no truth value stops there; a WCDMA file with the
    // same trailer lines attached reads its 44 lines and ignores the rest.
    QStringList lte = config::writeLines(band("LTE700UL", 728, 759, 728, 759), 1);
    lte[47] = "RX Band : maybe";
    ConfigRecord r;
    auto res = config::readLines(lte, r);
    EXPECT_FALSE(res.complete);
    EXPECT_EQ(res.linesRead, 47);
    EXPECT_EQ(r.Rx2_Stop, 788);
    EXPECT_EQ(r.Screen_Mode, 0);

    lte[1] = "Equipment : WCDMA";
    ConfigRecord w;
    res = config::readLines(lte, w);
    EXPECT_TRUE(res.complete);
    EXPECT_EQ(res.linesRead, 44);
    EXPECT_EQ(w.Rx2_Start, 0);

    // An AWS/PCS file missing its two closing empty lines is cut short.
    QStringList aws = config::writeLines(band("AWS/PCS", 1930, 2155, 1930, 2155), 1);
    // Taking off one line leaves 55 of 56. Each of them is read, but the count falls short, so the
    // result is not complete.
    aws.removeLast();
    ConfigRecord a;
    res = config::readLines(aws, a);
    EXPECT_FALSE(res.complete);
    EXPECT_EQ(res.linesRead, 55);
    EXPECT_EQ(a.Screen_Mode, 2);
}

// Words match in either case and a non-zero number such as -1 is true. The flag is written on
// success and on failure, so one variable can serve all the calls; after a failure only the flag
// is checked.
TEST(ConfigFileRead, TruthValues)
{
    bool ok = false;
    EXPECT_TRUE(config::toBool("True", &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(config::toBool("false", &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(config::toBool("-1", &ok));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(config::toBool("0", &ok));
    EXPECT_TRUE(ok);
    config::toBool("Yes", &ok);
    EXPECT_FALSE(ok);
    config::toBool("", &ok);
    EXPECT_FALSE(ok);
}
