// The sound bank catalogue: constant names follow their values, the base
// groups hold every name once, and each themed group only repeats them.
#include "game/audio/soundbank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/sound_library.hpp"

namespace {

using Morvo::Audio::MorvoSFX::Soundbank;

// Checks the sound name constants against a table written out by hand. The E macro pairs each
// constant's spelling with its value in an Entry, Groups() gathers the pairs into one table, and
// the tests after the first walk that table. The base flag divides the walk where a test treats
// the two kinds of group differently. The table is const once built, so the tests share it without
// depending on their order. A constant added to Soundbank goes unnoticed here until it is listed
// in the table.
struct Entry {
    std::string_view constant;  // the constant's name, as written in the code
    std::string_view value;
};

struct Group {
    std::string_view name;
    // True for SFX, UI and Voices, whose entries make up the seventy names; false for a group that
    // only picks from those three.
    bool base;
    std::vector<Entry> entries;
};

// The # operator takes the argument's spelling as typed, so E(UI, SFX_POP) pairs the text
// "SFX_POP" with the value of Soundbank::UI::SFX_POP. One argument feeds both halves, so they
// can't drift apart, and a constant missing from the named group stops the build.
#define E(group, constant) Entry{#constant, Soundbank::group::constant}

const std::vector<Group>& Groups() {
    // Built on the first call and kept until the program ends, so the references and string views
    // that the tests take from it stay valid.
    static const std::vector<Group> groups = {
        {"SFX", true,
         {E(SFX, SFX_CARDBOARD), E(SFX, SFX_GENERICBALLBOUNCE), E(SFX, SFX_ICE_BREAK), E(SFX, SFX_ICE_FREEZE),
          E(SFX, SFX_LOOP_LIGHTSABER), E(SFX, SFX_MAP_OPEN), E(SFX, SFX_PINGPONGBALL),
          E(SFX, SFX_POTION_DRINK), E(SFX, SFX_POWERUP_1), E(SFX, SFX_POWERUP_2), E(SFX, SFX_POWERUP_3),
          E(SFX, SFX_WATERDROP), E(SFX, SFX_CARHORNS), E(SFX, SFX_CHESTS), E(SFX, SFX_COINS),
          E(SFX, SFX_CRUNCHES), E(SFX, SFX_CRYSTALS), E(SFX, SFX_EXPLOSIONS), E(SFX, SFX_EXPLOSIONS_SMALL),
          E(SFX, SFX_FIREWORKS), E(SFX, SFX_FOOTSTEPS), E(SFX, SFX_FOOTSTEPSSNOW), E(SFX, SFX_GLASS_IMPACTS),
          E(SFX, SFX_GUNSHOTS), E(SFX, SFX_HITS), E(SFX, SFX_LITTLEDOGBARK), E(SFX, SFX_SLEIGHBELLS),
          E(SFX, SFX_WHOOSHES)}},
        {"UI", true,
         {E(UI, SFX_8BIT_1), E(UI, SFX_8BIT_2), E(UI, SFX_ALERT_1), E(UI, SFX_ALERT_2), E(UI, SFX_CLICK_1),
          E(UI, SFX_CLICK_2), E(UI, SFX_CLICK_3), E(UI, SFX_FUTURISTICBIP_1), E(UI, SFX_FUTURISTICBIP_2),
          E(UI, SFX_FUTURISTICBIP_3), E(UI, SFX_FUTURISTICBIP_4), E(UI, SFX_INTERFACE_SPECIAL_1),
          E(UI, SFX_INTERFACE_SPECIAL_2), E(UI, SFX_INTERFACE_SPECIAL_3), E(UI, SFX_INTERFACE_SPECIAL_4),
          E(UI, SFX_INTERFACE_SPECIAL_5), E(UI, SFX_LOSE_1), E(UI, SFX_LOSE_2), E(UI, SFX_LOSE_3),
          E(UI, SFX_LOSE_4), E(UI, SFX_POP), E(UI, SFX_STAR_COLLECT), E(UI, SFX_WIN_1), E(UI, SFX_WIN_2),
          E(UI, SFX_WIN_3), E(UI, SFX_WIN_4), E(UI, SFX_WIN_5), E(UI, SFX_WIN_6), E(UI, SFX_CACHREGISTERS),
          E(UI, SFX_ITEMPRUCHASES)}},
        {"Voices", true,
         {E(Voices, SFX_VOICE_ALERT), E(Voices, SFX_VOICE_ATTACK), E(Voices, SFX_VOICE_BEHINDYOU),
          E(Voices, SFX_VOICE_BETTERLUCKNEXTTIME), E(Voices, SFX_VOICE_BOSS), E(Voices, SFX_VOICE_BYEBYE),
          E(Voices, SFX_VOICE_CANTDOTHAT), E(Voices, SFX_VOICE_CAREFULL), E(Voices, SFX_VOICE_CONGRATULATIONS),
          E(Voices, SFX_VOICE_CRYINGGIRL), E(Voices, SFX_VOICE_ISSOU), E(Voices, SFX_VOICE_WILHELM)}},
        {"Realistics", false,
         {E(Realistics, SFX_CARDBOARD), E(Realistics, SFX_GENERICBALLBOUNCE), E(Realistics, SFX_ICE_BREAK),
          E(Realistics, SFX_ICE_FREEZE), E(Realistics, SFX_LOOP_LIGHTSABER), E(Realistics, SFX_MAP_OPEN),
          E(Realistics, SFX_PINGPONGBALL), E(Realistics, SFX_WATERDROP), E(Realistics, SFX_ALERT_1),
          E(Realistics, SFX_ALERT_2)}},
        {"Impacts", false,
         {E(Impacts, SFX_CARDBOARD), E(Impacts, SFX_GENERICBALLBOUNCE), E(Impacts, SFX_PINGPONGBALL),
          E(Impacts, SFX_POP)}},
        {"Elements", false,
         {E(Elements, SFX_ICE_BREAK), E(Elements, SFX_ICE_FREEZE), E(Elements, SFX_WATERDROP)}},
        {"Weapons", false,
         {E(Weapons, SFX_LOOP_LIGHTSABER)}},
        {"Loops", false,
         {E(Loops, SFX_LOOP_LIGHTSABER)}},
        {"Items", false,
         {E(Items, SFX_MAP_OPEN), E(Items, SFX_POTION_DRINK), E(Items, SFX_POWERUP_1), E(Items, SFX_POWERUP_2),
          E(Items, SFX_POWERUP_3)}},
        {"Cartoons", false,
         {E(Cartoons, SFX_POTION_DRINK), E(Cartoons, SFX_POWERUP_1), E(Cartoons, SFX_POWERUP_2),
          E(Cartoons, SFX_POWERUP_3), E(Cartoons, SFX_LOSE_1), E(Cartoons, SFX_LOSE_2),
          E(Cartoons, SFX_LOSE_3), E(Cartoons, SFX_LOSE_4), E(Cartoons, SFX_POP),
          E(Cartoons, SFX_STAR_COLLECT), E(Cartoons, SFX_WIN_1), E(Cartoons, SFX_WIN_2),
          E(Cartoons, SFX_WIN_3), E(Cartoons, SFX_WIN_4), E(Cartoons, SFX_WIN_5), E(Cartoons, SFX_WIN_6)}},
        {"bit", false,
         {E(bit, SFX_8BIT_1), E(bit, SFX_8BIT_2)}},
        {"Alarms", false,
         {E(Alarms, SFX_ALERT_1), E(Alarms, SFX_ALERT_2)}},
        {"Loose", false,
         {E(Loose, SFX_LOSE_1), E(Loose, SFX_LOSE_2), E(Loose, SFX_LOSE_3), E(Loose, SFX_LOSE_4)}},
        {"Money", false,
         {E(Money, SFX_STAR_COLLECT)}},
        {"Win", false,
         {E(Win, SFX_WIN_1), E(Win, SFX_WIN_2), E(Win, SFX_WIN_3), E(Win, SFX_WIN_4), E(Win, SFX_WIN_5),
          E(Win, SFX_WIN_6)}},
    };
    return groups;
}

#undef E

// Digits and underscores pass through unchanged, so "SFX_8Bit_1" becomes "SFX_8BIT_1", which is
// the form the constants use.
std::string Upper(std::string_view text) {
    std::string upper(text);
    // The parameter is an unsigned char because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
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
    // The group's name goes into the message because one constant can stand in several groups, as
    // SFX_POP does in UI, Impacts and Cartoons.
    for (const Group& group : Groups())
        for (const Entry& entry : group.entries)
            EXPECT_EQ(Upper(entry.value), entry.constant) << group.name;
}

TEST(SoundbankTest, TheBaseGroupsHoldSeventyDistinctNames) {
    // The set drops repeats while count does not, so the two totals differ as soon as a value
    // appears twice among the base groups.
    std::set<std::string_view> names;
    std::size_t count = 0;
    for (const Group& group : Groups()) {
        if (!group.base) continue;
        count += group.entries.size();
        for (const Entry& entry : group.entries) names.insert(entry.value);
    }
    // 28 in SFX, 30 in UI and 12 in Voices. Adding or removing a base sound means changing both
    // totals.
    EXPECT_EQ(count, 70u);
    EXPECT_EQ(names.size(), 70u);
}

TEST(SoundbankTest, EveryThemedValueIsInExactlyOneBaseGroup) {
    // Counts entries rather than groups, so a value listed twice within one base group also
    // reaches 2 and fails below.
    std::map<std::string_view, int> baseGroupsOf;
    for (const Group& group : Groups())
        if (group.base)
            for (const Entry& entry : group.entries) ++baseGroupsOf[entry.value];
    for (const Group& group : Groups()) {
        if (group.base) continue;
        // The map's operator[] creates a missing key with 0, so a themed value that no base group
        // holds fails as 0 against 1 instead of being skipped.
        for (const Entry& entry : group.entries)
            EXPECT_EQ(baseGroupsOf[entry.value], 1) << group.name << " " << entry.value;
    }
}

// The synthesised sounds carry the same spelling, so every catalogue name has a clip.
TEST(SoundbankTest, EveryNameIsASoundTheLibraryCanMake) {
    // The comparison is exact, capitals included, and runs one way: a sound the library knows but
    // the catalogue lacks does not fail this test.
    const std::vector<std::string>& known = game::SoundLibrary::SoundNames();
    for (const Group& group : Groups())
        for (const Entry& entry : group.entries)
            EXPECT_NE(std::find(known.begin(), known.end(), entry.value), known.end()) << entry.value;
}

}  // namespace
