// How the wait for the next free coins reads: hours unpadded, minutes and seconds two digits.
#include "game/rewards/free_coins.hpp"

#include <gtest/gtest.h>

using Halvane::Scripts::Rewards::FreeCoins;

TEST(FreeCoinsTest, TheWaitReadsAsHoursMinutesAndSeconds) {
    struct Case {
        long long seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:00:00"}, Case{59, "0:00:59"}, Case{61, "0:01:01"}, Case{3600, "1:00:00"},
                          Case{21599, "5:59:59"}, Case{21600, "6:00:00"}, Case{100000, "27:46:40"}, Case{-5, "0:00:00"}})
        EXPECT_EQ(FreeCoins::FormatTimeLeft(c.seconds), c.text) << c.seconds;
}
