// The sound bank catalogue: constant names follow their values, the base
// groups hold every name once, each themed group only repeats them, and the
// groups hold exactly the catalogue's names in its order.
#include "game/audio/soundbank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/audio/sound_library.hpp"

namespace {

using Morvo::Audio::MorvoSFX::Soundbank;
using Morvo::Audio::MorvoSFX::SoundbankEntries;
using Morvo::Audio::MorvoSFX::SoundbankEntry;

// A group's name and its values in declaration order.
using GroupValues = std::pair<std::string_view, std::vector<std::string_view>>;

// The catalogue as the sound bank publishes it, written out here by hand and
// on purpose apart from the header's lists: a name added to, dropped from,
// moved in or misspelt in one of the two makes the comparison below fail.
const std::vector<GroupValues>& PublishedBaseGroups() {
    static const std::vector<GroupValues> groups = {
        {"SFX",
         {"SFX_Cardboard", "SFX_GenericBallBounce", "SFX_Ice_Break", "SFX_Ice_Freeze", "SFX_Loop_Lightsaber",
          "SFX_Map_Open", "SFX_PingPongBall", "SFX_Potion_Drink", "SFX_Powerup_1", "SFX_Powerup_2",
          "SFX_Powerup_3", "SFX_WaterDrop", "SFX_CarHorns", "SFX_Chests", "SFX_Coins", "SFX_Crunches",
          "SFX_Crystals", "SFX_Explosions", "SFX_Explosions_Small", "SFX_Fireworks", "SFX_Footsteps",
          "SFX_FootstepsSnow", "SFX_Glass_Impacts", "SFX_Gunshots", "SFX_Hits", "SFX_LittleDogBark",
          "SFX_SleighBells", "SFX_Whooshes"}},
        {"UI",
         {"SFX_8Bit_1", "SFX_8Bit_2", "SFX_Alert_1", "SFX_Alert_2", "SFX_Click_1", "SFX_Click_2", "SFX_Click_3",
          "SFX_FuturisticBip_1", "SFX_FuturisticBip_2", "SFX_FuturisticBip_3", "SFX_FuturisticBip_4",
          "SFX_Interface_Special_1", "SFX_Interface_Special_2", "SFX_Interface_Special_3",
          "SFX_Interface_Special_4", "SFX_Interface_Special_5", "SFX_Lose_1", "SFX_Lose_2", "SFX_Lose_3",
          "SFX_Lose_4", "SFX_Pop", "SFX_Star_Collect", "SFX_Win_1", "SFX_Win_2", "SFX_Win_3", "SFX_Win_4",
          "SFX_Win_5", "SFX_Win_6", "SFX_CachRegisters", "SFX_ItemPruchases"}},
        {"Voices",
         {"SFX_Voice_Alert", "SFX_Voice_Attack", "SFX_Voice_BehindYou", "SFX_Voice_BetterLuckNextTime",
          "SFX_Voice_Boss", "SFX_Voice_ByeBye", "SFX_Voice_CantDoThat", "SFX_Voice_Carefull",
          "SFX_Voice_Congratulations", "SFX_Voice_CryingGirl", "SFX_Voice_Issou", "SFX_Voice_Wilhelm"}},
    };
    return groups;
}

const std::vector<GroupValues>& PublishedThemedGroups() {
    static const std::vector<GroupValues> groups = {
        {"Realistics",
         {"SFX_Cardboard", "SFX_GenericBallBounce", "SFX_Ice_Break", "SFX_Ice_Freeze", "SFX_Loop_Lightsaber",
          "SFX_Map_Open", "SFX_PingPongBall", "SFX_WaterDrop", "SFX_Alert_1", "SFX_Alert_2"}},
        {"Impacts",
         {"SFX_Cardboard", "SFX_GenericBallBounce", "SFX_PingPongBall", "SFX_Pop"}},
        {"Elements",
         {"SFX_Ice_Break", "SFX_Ice_Freeze", "SFX_WaterDrop"}},
        {"Weapons",
         {"SFX_Loop_Lightsaber"}},
        {"Loops",
         {"SFX_Loop_Lightsaber"}},
        {"Items",
         {"SFX_Map_Open", "SFX_Potion_Drink", "SFX_Powerup_1", "SFX_Powerup_2", "SFX_Powerup_3"}},
        {"Cartoons",
         {"SFX_Potion_Drink", "SFX_Powerup_1", "SFX_Powerup_2", "SFX_Powerup_3", "SFX_Lose_1", "SFX_Lose_2",
          "SFX_Lose_3", "SFX_Lose_4", "SFX_Pop", "SFX_Star_Collect", "SFX_Win_1", "SFX_Win_2", "SFX_Win_3",
          "SFX_Win_4", "SFX_Win_5", "SFX_Win_6"}},
        {"bit",
         {"SFX_8Bit_1", "SFX_8Bit_2"}},
        {"Alarms",
         {"SFX_Alert_1", "SFX_Alert_2"}},
        {"Loose",
         {"SFX_Lose_1", "SFX_Lose_2", "SFX_Lose_3", "SFX_Lose_4"}},
        {"Money",
         {"SFX_Star_Collect"}},
        {"Win",
         {"SFX_Win_1", "SFX_Win_2", "SFX_Win_3", "SFX_Win_4", "SFX_Win_5", "SFX_Win_6"}},
    };
    return groups;
}

// The header's groups of one kind as the same shape: groups in order, each with its values in order.
std::vector<GroupValues> HeaderGroups(bool base) {
    std::vector<GroupValues> groups;
    for (const SoundbankEntry& entry : SoundbankEntries) {
        if (entry.base != base) continue;
        if (groups.empty() || groups.back().first != entry.group) groups.push_back({entry.group, {}});
        groups.back().second.push_back(entry.value);
    }
    return groups;
}

// Digits and underscores pass through unchanged, so "SFX_8Bit_1" becomes "SFX_8BIT_1", which is
// the form the constants use.
std::string Upper(std::string_view text) {
    std::string upper(text);
    // The parameter is an unsigned char because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Group names first, then each group's values, so a failure names the group that differs.
void ExpectSameGroups(const std::vector<GroupValues>& header, const std::vector<GroupValues>& published) {
    std::vector<std::string_view> headerNames, publishedNames;
    for (const GroupValues& group : header) headerNames.push_back(group.first);
    for (const GroupValues& group : published) publishedNames.push_back(group.first);
    ASSERT_EQ(headerNames, publishedNames);
    for (std::size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(header[i].second, published[i].second) << header[i].first;
}

TEST(SoundbankTest, TheGroupsHoldExactlyThePublishedNamesInOrder) {
    ExpectSameGroups(HeaderGroups(true), PublishedBaseGroups());
    ExpectSameGroups(HeaderGroups(false), PublishedThemedGroups());
}

TEST(SoundbankTest, ThemedAndBaseGroupsGiveTheSameValueForTheSameConstant) {
    // Compared by the compiler, so a mismatch here stops the build, and the constants must stay
    // usable in constant expressions.
    static_assert(Soundbank::Win::SFX_WIN_3 == Soundbank::UI::SFX_WIN_3);
    EXPECT_EQ(Soundbank::Win::SFX_WIN_3, "SFX_Win_3");
    EXPECT_EQ(Soundbank::bit::SFX_8BIT_1, "SFX_8Bit_1");
    EXPECT_EQ(Soundbank::Loose::SFX_LOSE_4, Soundbank::UI::SFX_LOSE_4);
}

TEST(SoundbankTest, EveryConstantIsNamedAfterItsValueInCapitals) {
    for (const SoundbankEntry& entry : SoundbankEntries)
        EXPECT_EQ(Upper(entry.value), entry.constant) << entry.group;
}

TEST(SoundbankTest, TheBaseGroupsHoldSeventyDistinctNames) {
    std::set<std::string_view> names;
    std::size_t count = 0;
    for (const SoundbankEntry& entry : SoundbankEntries) {
        if (!entry.base) continue;
        ++count;
        names.insert(entry.value);
    }
    EXPECT_EQ(count, 70u);
    EXPECT_EQ(names.size(), 70u);
}

TEST(SoundbankTest, EveryThemedValueIsInExactlyOneBaseGroup) {
    std::map<std::string_view, int> baseGroupsOf;
    for (const SoundbankEntry& entry : SoundbankEntries)
        if (entry.base) ++baseGroupsOf[entry.value];
    for (const SoundbankEntry& entry : SoundbankEntries) {
        if (entry.base) continue;
        EXPECT_EQ(baseGroupsOf[entry.value], 1) << entry.group << " " << entry.value;
    }
}

// The synthesised sounds carry the same spelling, so every catalogue name has a clip.
TEST(SoundbankTest, EveryNameIsASoundTheLibraryCanMake) {
    const std::vector<std::string>& known = game::SoundLibrary::SoundNames();
    for (const SoundbankEntry& entry : SoundbankEntries)
        EXPECT_NE(std::find(known.begin(), known.end(), entry.value), known.end()) << entry.value;
}

}  // namespace
