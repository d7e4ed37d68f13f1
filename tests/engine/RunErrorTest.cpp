// Run-time errors of the measurement routines: numbers, texts and the checks that raise them.
#include "engine/RunError.h"
#include "engine/RunClock.h"

#include <gtest/gtest.h>

// Checked conversions, array access and division hand back a value together with an optional
// error, so a failure is read from the result and nothing has to be caught. The tests pin which
// number each failure carries, how the alert text is built from it, and the clock arithmetic,
// where times are seconds of the day that restart at midnight.
TEST(RunError, AlertText)
{
    EXPECT_EQ(engine::alertText(engine::runError(9)),
              "The following error occured:\r\nError #9\r\nSubscript out of range\r\n"
              "ALERT! IF RF Signal is ON, Automatically Turn OFF.");
    EXPECT_EQ(engine::runError(6).description, "Overflow");
    EXPECT_EQ(engine::runError(11).description, "Division by zero");
    EXPECT_EQ(engine::runError(13).description, "Type mismatch");
    EXPECT_EQ(engine::kAlertStyle, 304);
    EXPECT_EQ(engine::kAlertTitle, "ALERT! Signal Will be OFF");
}

TEST(RunError, Checks)
{
    struct Case {
        const char* name;
        engine::Trap error;
        int number;  // 0 = none
    };
    const std::array<float, 31> im{};
    // The limits sit on both sides of each check: 32767 fits an integer and 40000 overflows, index
    // 30 is the last of 31 elements, and a word takes -32768 up to 65535. Zero over zero counts as
    // overflow (6), not division by zero (11).
    const Case cases[] = {
        {"text 5", engine::toInteger(QString("5")).error, 0},
        {"text IM5", engine::toInteger(QString("IM5")).error, 13},
        {"empty text", engine::toInteger(QString()).error, 13},
        {"text 40000", engine::toInteger(QString("40000")).error, 6},
        {"single 1e9", engine::toInteger(1e9f).error, 6},
        {"single 32767", engine::toInteger(32767.0f).error, 0},
        {"element 30", engine::imFreqAt(im, 30).error, 0},
        {"element 31", engine::imFreqAt(im, 31).error, 9},
        {"element -1", engine::imFreqAt(im, -1).error, 9},
        {"1 / 0", engine::divide(1.0f, 0.0f).error, 11},
        {"0 / 0", engine::divide(0.0f, 0.0f).error, 6},
        {"word 65535", engine::toWord(65535.0).error, 0},
        {"word 65536", engine::toWord(65536.0).error, 6},
        {"word -32768", engine::toWord(-32768.0).error, 0},
    };
    for (const Case& c : cases) {
        if (c.number == 0)
            EXPECT_FALSE(c.error.has_value()) << c.name;
        else
            EXPECT_EQ(c.error ? c.error->number : 0, c.number) << c.name;
    }
    // A half is not rounded up here: 2.5 gives 2.
    EXPECT_EQ(engine::toInteger(2.5f).value, 2);
    EXPECT_EQ(engine::toInteger(QString(" 7 ")).value, 7);
}

TEST(RunClock, ElapsedAcrossMidnightAndLimits)
{
    // An end time smaller than the start means midnight has passed: 20 - 86390 + 86400 = 30.
    EXPECT_DOUBLE_EQ(engine::elapsedSince(86390.0, 20.0), 30.0);
    EXPECT_DOUBLE_EQ(engine::elapsedSince(100.0, 130.5), 30.5);
    const int minutes[] = {1, 2, 5, 10, 20, 30, 60, 120, 180};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_EQ(engine::rfTimeLimitMinutes(i), minutes[i]);
    }
    EXPECT_FALSE(engine::rfTimeLimitMinutes(9).has_value());
    EXPECT_FALSE(engine::rfTimeLimitMinutes(-1).has_value());
    // From 0 the position becomes 0.01 although 30 s have passed; from 2.0 the one second across
    // midnight is added, giving 3.0.
    EXPECT_DOUBLE_EQ(engine::nextTimePos(0.0, 50.0, 80.0), 0.01);
    EXPECT_DOUBLE_EQ(engine::nextTimePos(2.0, 86399.5, 0.5), 3.0);
}
