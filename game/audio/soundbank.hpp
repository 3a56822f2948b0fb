// Soundbank: the catalogue of sound-effect names of the publisher toolkit's
// sound bank, as string constants grouped by theme. The three base groups (SFX,
// UI, Voices) hold every name once; the themed groups after them repeat names
// of the base groups, with the same constant name and value, so a theme can be
// browsed on its own. A constant's name is its value in capitals
// (SFX_ICE_BREAK is "SFX_Ice_Break"). The values are the clip names of the
// sound bank and are kept exactly as the bank spells them, misspellings
// included ("SFX_CachRegisters", "SFX_ItemPruchases", "SFX_Voice_Carefull"),
// since changing one would make it name a clip that does not exist.
//
// The catalogue is written once, in the lists below. A base group lists its
// constants with their values, NAME(group, constant, value); a themed group
// lists the constants it repeats with the base group that holds each,
// REPEAT(group, base group, constant), and takes the value from there. The
// lists make the nested classes and SoundbankEntries, the same catalogue as
// data, so whatever reads the entries sees every constant the classes have.
#pragma once

#include <string_view>

// SFX: everyday and game-world effects.
#define BOBBIN_SOUNDBANK_SFX(NAME, group) \
    NAME(group, SFX_CARDBOARD, "SFX_Cardboard") \
    NAME(group, SFX_GENERICBALLBOUNCE, "SFX_GenericBallBounce") \
    NAME(group, SFX_ICE_BREAK, "SFX_Ice_Break") \
    NAME(group, SFX_ICE_FREEZE, "SFX_Ice_Freeze") \
    NAME(group, SFX_LOOP_LIGHTSABER, "SFX_Loop_Lightsaber") \
    NAME(group, SFX_MAP_OPEN, "SFX_Map_Open") \
    NAME(group, SFX_PINGPONGBALL, "SFX_PingPongBall") \
    NAME(group, SFX_POTION_DRINK, "SFX_Potion_Drink") \
    NAME(group, SFX_POWERUP_1, "SFX_Powerup_1") \
    NAME(group, SFX_POWERUP_2, "SFX_Powerup_2") \
    NAME(group, SFX_POWERUP_3, "SFX_Powerup_3") \
    NAME(group, SFX_WATERDROP, "SFX_WaterDrop") \
    NAME(group, SFX_CARHORNS, "SFX_CarHorns") \
    NAME(group, SFX_CHESTS, "SFX_Chests") \
    NAME(group, SFX_COINS, "SFX_Coins") \
    NAME(group, SFX_CRUNCHES, "SFX_Crunches") \
    NAME(group, SFX_CRYSTALS, "SFX_Crystals") \
    NAME(group, SFX_EXPLOSIONS, "SFX_Explosions") \
    NAME(group, SFX_EXPLOSIONS_SMALL, "SFX_Explosions_Small") \
    NAME(group, SFX_FIREWORKS, "SFX_Fireworks") \
    NAME(group, SFX_FOOTSTEPS, "SFX_Footsteps") \
    NAME(group, SFX_FOOTSTEPSSNOW, "SFX_FootstepsSnow") \
    NAME(group, SFX_GLASS_IMPACTS, "SFX_Glass_Impacts") \
    NAME(group, SFX_GUNSHOTS, "SFX_Gunshots") \
    NAME(group, SFX_HITS, "SFX_Hits") \
    NAME(group, SFX_LITTLEDOGBARK, "SFX_LittleDogBark") \
    NAME(group, SFX_SLEIGHBELLS, "SFX_SleighBells") \
    NAME(group, SFX_WHOOSHES, "SFX_Whooshes")

// UI: interface, jingles and shop sounds.
#define BOBBIN_SOUNDBANK_UI(NAME, group) \
    NAME(group, SFX_8BIT_1, "SFX_8Bit_1") \
    NAME(group, SFX_8BIT_2, "SFX_8Bit_2") \
    NAME(group, SFX_ALERT_1, "SFX_Alert_1") \
    NAME(group, SFX_ALERT_2, "SFX_Alert_2") \
    NAME(group, SFX_CLICK_1, "SFX_Click_1") \
    NAME(group, SFX_CLICK_2, "SFX_Click_2") \
    NAME(group, SFX_CLICK_3, "SFX_Click_3") \
    NAME(group, SFX_FUTURISTICBIP_1, "SFX_FuturisticBip_1") \
    NAME(group, SFX_FUTURISTICBIP_2, "SFX_FuturisticBip_2") \
    NAME(group, SFX_FUTURISTICBIP_3, "SFX_FuturisticBip_3") \
    NAME(group, SFX_FUTURISTICBIP_4, "SFX_FuturisticBip_4") \
    NAME(group, SFX_INTERFACE_SPECIAL_1, "SFX_Interface_Special_1") \
    NAME(group, SFX_INTERFACE_SPECIAL_2, "SFX_Interface_Special_2") \
    NAME(group, SFX_INTERFACE_SPECIAL_3, "SFX_Interface_Special_3") \
    NAME(group, SFX_INTERFACE_SPECIAL_4, "SFX_Interface_Special_4") \
    NAME(group, SFX_INTERFACE_SPECIAL_5, "SFX_Interface_Special_5") \
    NAME(group, SFX_LOSE_1, "SFX_Lose_1") \
    NAME(group, SFX_LOSE_2, "SFX_Lose_2") \
    NAME(group, SFX_LOSE_3, "SFX_Lose_3") \
    NAME(group, SFX_LOSE_4, "SFX_Lose_4") \
    NAME(group, SFX_POP, "SFX_Pop") \
    NAME(group, SFX_STAR_COLLECT, "SFX_Star_Collect") \
    NAME(group, SFX_WIN_1, "SFX_Win_1") \
    NAME(group, SFX_WIN_2, "SFX_Win_2") \
    NAME(group, SFX_WIN_3, "SFX_Win_3") \
    NAME(group, SFX_WIN_4, "SFX_Win_4") \
    NAME(group, SFX_WIN_5, "SFX_Win_5") \
    NAME(group, SFX_WIN_6, "SFX_Win_6") \
    NAME(group, SFX_CACHREGISTERS, "SFX_CachRegisters") \
    NAME(group, SFX_ITEMPRUCHASES, "SFX_ItemPruchases")

// Voices: spoken lines.
#define BOBBIN_SOUNDBANK_VOICES(NAME, group) \
    NAME(group, SFX_VOICE_ALERT, "SFX_Voice_Alert") \
    NAME(group, SFX_VOICE_ATTACK, "SFX_Voice_Attack") \
    NAME(group, SFX_VOICE_BEHINDYOU, "SFX_Voice_BehindYou") \
    NAME(group, SFX_VOICE_BETTERLUCKNEXTTIME, "SFX_Voice_BetterLuckNextTime") \
    NAME(group, SFX_VOICE_BOSS, "SFX_Voice_Boss") \
    NAME(group, SFX_VOICE_BYEBYE, "SFX_Voice_ByeBye") \
    NAME(group, SFX_VOICE_CANTDOTHAT, "SFX_Voice_CantDoThat") \
    NAME(group, SFX_VOICE_CAREFULL, "SFX_Voice_Carefull") \
    NAME(group, SFX_VOICE_CONGRATULATIONS, "SFX_Voice_Congratulations") \
    NAME(group, SFX_VOICE_CRYINGGIRL, "SFX_Voice_CryingGirl") \
    NAME(group, SFX_VOICE_ISSOU, "SFX_Voice_Issou") \
    NAME(group, SFX_VOICE_WILHELM, "SFX_Voice_Wilhelm")

// Realistics: recorded-sounding effects.
#define BOBBIN_SOUNDBANK_REALISTICS(REPEAT, group) \
    REPEAT(group, SFX, SFX_CARDBOARD) \
    REPEAT(group, SFX, SFX_GENERICBALLBOUNCE) \
    REPEAT(group, SFX, SFX_ICE_BREAK) \
    REPEAT(group, SFX, SFX_ICE_FREEZE) \
    REPEAT(group, SFX, SFX_LOOP_LIGHTSABER) \
    REPEAT(group, SFX, SFX_MAP_OPEN) \
    REPEAT(group, SFX, SFX_PINGPONGBALL) \
    REPEAT(group, SFX, SFX_WATERDROP) \
    REPEAT(group, UI, SFX_ALERT_1) \
    REPEAT(group, UI, SFX_ALERT_2)

// Impacts: knocks and bounces.
#define BOBBIN_SOUNDBANK_IMPACTS(REPEAT, group) \
    REPEAT(group, SFX, SFX_CARDBOARD) \
    REPEAT(group, SFX, SFX_GENERICBALLBOUNCE) \
    REPEAT(group, SFX, SFX_PINGPONGBALL) \
    REPEAT(group, UI, SFX_POP)

// Elements: ice and water.
#define BOBBIN_SOUNDBANK_ELEMENTS(REPEAT, group) \
    REPEAT(group, SFX, SFX_ICE_BREAK) \
    REPEAT(group, SFX, SFX_ICE_FREEZE) \
    REPEAT(group, SFX, SFX_WATERDROP)

// Weapons: weapon sounds.
#define BOBBIN_SOUNDBANK_WEAPONS(REPEAT, group) \
    REPEAT(group, SFX, SFX_LOOP_LIGHTSABER)

// Loops: effects made to loop.
#define BOBBIN_SOUNDBANK_LOOPS(REPEAT, group) \
    REPEAT(group, SFX, SFX_LOOP_LIGHTSABER)

// Items: pickups and power-ups.
#define BOBBIN_SOUNDBANK_ITEMS(REPEAT, group) \
    REPEAT(group, SFX, SFX_MAP_OPEN) \
    REPEAT(group, SFX, SFX_POTION_DRINK) \
    REPEAT(group, SFX, SFX_POWERUP_1) \
    REPEAT(group, SFX, SFX_POWERUP_2) \
    REPEAT(group, SFX, SFX_POWERUP_3)

// Cartoons: cartoon-style effects and jingles.
#define BOBBIN_SOUNDBANK_CARTOONS(REPEAT, group) \
    REPEAT(group, SFX, SFX_POTION_DRINK) \
    REPEAT(group, SFX, SFX_POWERUP_1) \
    REPEAT(group, SFX, SFX_POWERUP_2) \
    REPEAT(group, SFX, SFX_POWERUP_3) \
    REPEAT(group, UI, SFX_LOSE_1) \
    REPEAT(group, UI, SFX_LOSE_2) \
    REPEAT(group, UI, SFX_LOSE_3) \
    REPEAT(group, UI, SFX_LOSE_4) \
    REPEAT(group, UI, SFX_POP) \
    REPEAT(group, UI, SFX_STAR_COLLECT) \
    REPEAT(group, UI, SFX_WIN_1) \
    REPEAT(group, UI, SFX_WIN_2) \
    REPEAT(group, UI, SFX_WIN_3) \
    REPEAT(group, UI, SFX_WIN_4) \
    REPEAT(group, UI, SFX_WIN_5) \
    REPEAT(group, UI, SFX_WIN_6)

// bit: eight-bit blips.
#define BOBBIN_SOUNDBANK_BIT(REPEAT, group) \
    REPEAT(group, UI, SFX_8BIT_1) \
    REPEAT(group, UI, SFX_8BIT_2)

// Alarms: alerts.
#define BOBBIN_SOUNDBANK_ALARMS(REPEAT, group) \
    REPEAT(group, UI, SFX_ALERT_1) \
    REPEAT(group, UI, SFX_ALERT_2)

// Loose: losing jingles.
#define BOBBIN_SOUNDBANK_LOOSE(REPEAT, group) \
    REPEAT(group, UI, SFX_LOSE_1) \
    REPEAT(group, UI, SFX_LOSE_2) \
    REPEAT(group, UI, SFX_LOSE_3) \
    REPEAT(group, UI, SFX_LOSE_4)

// Money: collecting rewards.
#define BOBBIN_SOUNDBANK_MONEY(REPEAT, group) \
    REPEAT(group, UI, SFX_STAR_COLLECT)

// Win: winning jingles.
#define BOBBIN_SOUNDBANK_WIN(REPEAT, group) \
    REPEAT(group, UI, SFX_WIN_1) \
    REPEAT(group, UI, SFX_WIN_2) \
    REPEAT(group, UI, SFX_WIN_3) \
    REPEAT(group, UI, SFX_WIN_4) \
    REPEAT(group, UI, SFX_WIN_5) \
    REPEAT(group, UI, SFX_WIN_6)

// Every group in declaration order, the base groups first.
#define BOBBIN_SOUNDBANK_GROUPS(BASE, THEMED) \
    BASE(SFX, BOBBIN_SOUNDBANK_SFX) \
    BASE(UI, BOBBIN_SOUNDBANK_UI) \
    BASE(Voices, BOBBIN_SOUNDBANK_VOICES) \
    THEMED(Realistics, BOBBIN_SOUNDBANK_REALISTICS) \
    THEMED(Impacts, BOBBIN_SOUNDBANK_IMPACTS) \
    THEMED(Elements, BOBBIN_SOUNDBANK_ELEMENTS) \
    THEMED(Weapons, BOBBIN_SOUNDBANK_WEAPONS) \
    THEMED(Loops, BOBBIN_SOUNDBANK_LOOPS) \
    THEMED(Items, BOBBIN_SOUNDBANK_ITEMS) \
    THEMED(Cartoons, BOBBIN_SOUNDBANK_CARTOONS) \
    THEMED(bit, BOBBIN_SOUNDBANK_BIT) \
    THEMED(Alarms, BOBBIN_SOUNDBANK_ALARMS) \
    THEMED(Loose, BOBBIN_SOUNDBANK_LOOSE) \
    THEMED(Money, BOBBIN_SOUNDBANK_MONEY) \
    THEMED(Win, BOBBIN_SOUNDBANK_WIN)

namespace Morvo::Audio::MorvoSFX {

#define BOBBIN_SOUNDBANK_VALUE(group, constant, value) static constexpr std::string_view constant = value;
#define BOBBIN_SOUNDBANK_REPEAT(group, base, constant) static constexpr std::string_view constant = base::constant;
#define BOBBIN_SOUNDBANK_BASE_CLASS(group, list) \
    class group { \
    public: \
        group() = delete; \
        list(BOBBIN_SOUNDBANK_VALUE, group) \
    };
#define BOBBIN_SOUNDBANK_THEMED_CLASS(group, list) \
    class group { \
    public: \
        group() = delete; \
        list(BOBBIN_SOUNDBANK_REPEAT, group) \
    };

// Only a namespace of names: nothing of it is ever made.
class Soundbank {
public:
    Soundbank() = delete;
    BOBBIN_SOUNDBANK_GROUPS(BOBBIN_SOUNDBANK_BASE_CLASS, BOBBIN_SOUNDBANK_THEMED_CLASS)
};

// One constant of the catalogue, as data: its group, whether that is a base
// group, the constant's name as written in the code, and its value.
struct SoundbankEntry {
    std::string_view group;
    bool base;
    std::string_view constant;
    std::string_view value;
};

#define BOBBIN_SOUNDBANK_BASE_ENTRY(group, constant, value) {#group, true, #constant, Soundbank::group::constant},
#define BOBBIN_SOUNDBANK_THEMED_ENTRY(group, base, constant) {#group, false, #constant, Soundbank::group::constant},
#define BOBBIN_SOUNDBANK_BASE_ENTRIES(group, list) list(BOBBIN_SOUNDBANK_BASE_ENTRY, group)
#define BOBBIN_SOUNDBANK_THEMED_ENTRIES(group, list) list(BOBBIN_SOUNDBANK_THEMED_ENTRY, group)

// Every constant of every group, groups and constants in declaration order.
inline constexpr SoundbankEntry SoundbankEntries[] = {
    BOBBIN_SOUNDBANK_GROUPS(BOBBIN_SOUNDBANK_BASE_ENTRIES, BOBBIN_SOUNDBANK_THEMED_ENTRIES)};

}  // namespace Morvo::Audio::MorvoSFX

#undef BOBBIN_SOUNDBANK_SFX
#undef BOBBIN_SOUNDBANK_UI
#undef BOBBIN_SOUNDBANK_VOICES
#undef BOBBIN_SOUNDBANK_REALISTICS
#undef BOBBIN_SOUNDBANK_IMPACTS
#undef BOBBIN_SOUNDBANK_ELEMENTS
#undef BOBBIN_SOUNDBANK_WEAPONS
#undef BOBBIN_SOUNDBANK_LOOPS
#undef BOBBIN_SOUNDBANK_ITEMS
#undef BOBBIN_SOUNDBANK_CARTOONS
#undef BOBBIN_SOUNDBANK_BIT
#undef BOBBIN_SOUNDBANK_ALARMS
#undef BOBBIN_SOUNDBANK_LOOSE
#undef BOBBIN_SOUNDBANK_MONEY
#undef BOBBIN_SOUNDBANK_WIN
#undef BOBBIN_SOUNDBANK_GROUPS
#undef BOBBIN_SOUNDBANK_VALUE
#undef BOBBIN_SOUNDBANK_REPEAT
#undef BOBBIN_SOUNDBANK_BASE_CLASS
#undef BOBBIN_SOUNDBANK_THEMED_CLASS
#undef BOBBIN_SOUNDBANK_BASE_ENTRY
#undef BOBBIN_SOUNDBANK_THEMED_ENTRY
#undef BOBBIN_SOUNDBANK_BASE_ENTRIES
#undef BOBBIN_SOUNDBANK_THEMED_ENTRIES
