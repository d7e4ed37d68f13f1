// The level bar's scale and the places of its maximum and minimum texts.
#include "screens/LevelBar.h"

#include <gtest/gtest.h>
#include <limits>

TEST(LevelBar, ScaleInDbcAndDbm)
{
    const auto dbc = levelbar::scale(false, 43, 43, -200, -60);
    EXPECT_EQ(dbc.low, -200.0f);
    EXPECT_EQ(dbc.high, -60.0f);
    const auto dbm = levelbar::scale(true, 43, 43, -200, -60);
    EXPECT_EQ(dbm.low, -157.0f);
    EXPECT_EQ(dbm.high, -17.0f);
    const auto uneven = levelbar::scale(true, 43, 40, -200, -60);
    EXPECT_EQ(uneven.low, -158.5f);
}

TEST(LevelBar, MarkerPlaces)
{
    const levelbar::Scale s{-200, -60};
    EXPECT_EQ(levelbar::markerLeft(-200, s), 260);
    EXPECT_EQ(levelbar::markerLeft(-130, s), 260 + 11240 / 2);
    EXPECT_EQ(levelbar::markerLeft(-60.1f, s), 11492);
    EXPECT_EQ(levelbar::markerLeft(-60, s), 11500);
    EXPECT_EQ(levelbar::markerLeft(-10, s), 11500);
    // Below the low end, on a scale without span and for a value that is no number: at an end.
    EXPECT_EQ(levelbar::markerLeft(-250, s), 260);
    EXPECT_EQ(levelbar::markerLeft(-100, levelbar::Scale{-60, -60}), 260);
    EXPECT_EQ(levelbar::markerLeft(std::numeric_limits<float>::quiet_NaN(), s), 11500);
}
