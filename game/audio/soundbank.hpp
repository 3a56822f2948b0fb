// Soundbank: the catalogue of sound-effect names of the publisher toolkit's
// sound bank, as string constants grouped by theme. The three base groups (SFX,
// UI, Voices) hold every name once; the themed groups after them repeat names
// of the base groups, with the same constant name and value, so a theme can be
// browsed on its own. A constant's name is its value in capitals
// (SFX_ICE_BREAK is "SFX_Ice_Break"). The values are the clip names of the
// sound bank and are kept exactly as the bank spells them, misspellings
// included ("SFX_CachRegisters", "SFX_ItemPruchases", "SFX_Voice_Carefull"),
// since changing one would make it name a clip that does not exist.
#pragma once

#include <string_view>

namespace Morvo::Audio::MorvoSFX {

// Only a namespace of names: nothing of it is ever made.
class Soundbank {
public:
    // The constants are static, so they are read through the class name, as in
    // Soundbank::SFX::SFX_COINS, without an object. They view string literals, which last for the
    // whole run, so a view taken from here can be kept.
    Soundbank() = delete;

    // ---- Base groups: every name exactly once

    // Everyday and game-world effects.
    class SFX {
    public:
        // This group holds 28 names, UI 30 and Voices 12, 70 in all with no overlap. A new name
        // belongs in exactly one of the three, and then in whichever themes suit it.
        SFX() = delete;
        // Using the constant instead of a typed string lets the compiler catch a misspelling. A
        // misspelt string would only show up at run time, as a null clip from MakeSound.
        static constexpr std::string_view SFX_CARDBOARD = "SFX_Cardboard";
        // Underscores appear only where the value has them, and the capitals hide the other word
        // breaks. The value therefore cannot be rebuilt from the constant's name.
        static constexpr std::string_view SFX_GENERICBALLBOUNCE = "SFX_GenericBallBounce";
        static constexpr std::string_view SFX_ICE_BREAK = "SFX_Ice_Break";
        static constexpr std::string_view SFX_ICE_FREEZE = "SFX_Ice_Freeze";
        // Listed in four groups: here, Realistics, Weapons and Loops. A change of the value has to
        // be made in each.
        static constexpr std::string_view SFX_LOOP_LIGHTSABER = "SFX_Loop_Lightsaber";
        static constexpr std::string_view SFX_MAP_OPEN = "SFX_Map_Open";
        static constexpr std::string_view SFX_PINGPONGBALL = "SFX_PingPongBall";
        static constexpr std::string_view SFX_POTION_DRINK = "SFX_Potion_Drink";
        // The number is part of the name: the three power-ups are separate sounds, and there is no
        // plain "SFX_Powerup" that stands for them.
        static constexpr std::string_view SFX_POWERUP_1 = "SFX_Powerup_1";
        static constexpr std::string_view SFX_POWERUP_2 = "SFX_Powerup_2";
        static constexpr std::string_view SFX_POWERUP_3 = "SFX_Powerup_3";
        static constexpr std::string_view SFX_WATERDROP = "SFX_WaterDrop";
        // From here to the end of the group the 16 names occur in no themed group, so browsing the
        // themes alone misses them.
        static constexpr std::string_view SFX_CARHORNS = "SFX_CarHorns";
        static constexpr std::string_view SFX_CHESTS = "SFX_Chests";
        // Not the same name as the sound manager's own effect "Coin".
        static constexpr std::string_view SFX_COINS = "SFX_Coins";
        static constexpr std::string_view SFX_CRUNCHES = "SFX_Crunches";
        static constexpr std::string_view SFX_CRYSTALS = "SFX_Crystals";
        // This value is also the beginning of the next one, so names have to be compared whole,
        // not by prefix. SFX_Footsteps and SFX_FootstepsSnow are another such pair.
        static constexpr std::string_view SFX_EXPLOSIONS = "SFX_Explosions";
        static constexpr std::string_view SFX_EXPLOSIONS_SMALL = "SFX_Explosions_Small";
        static constexpr std::string_view SFX_FIREWORKS = "SFX_Fireworks";
        static constexpr std::string_view SFX_FOOTSTEPS = "SFX_Footsteps";
        static constexpr std::string_view SFX_FOOTSTEPSSNOW = "SFX_FootstepsSnow";
        static constexpr std::string_view SFX_GLASS_IMPACTS = "SFX_Glass_Impacts";
        static constexpr std::string_view SFX_GUNSHOTS = "SFX_Gunshots";
        static constexpr std::string_view SFX_HITS = "SFX_Hits";
        static constexpr std::string_view SFX_LITTLEDOGBARK = "SFX_LittleDogBark";
        static constexpr std::string_view SFX_SLEIGHBELLS = "SFX_SleighBells";
        static constexpr std::string_view SFX_WHOOSHES = "SFX_Whooshes";
    };

    // Interface, jingles and shop sounds.
    class UI {
    public:
        UI() = delete;
        // The SFX_ prefix is what lets this name contain 8BIT, since a C++ identifier cannot begin
        // with a digit.
        static constexpr std::string_view SFX_8BIT_1 = "SFX_8Bit_1";
        static constexpr std::string_view SFX_8BIT_2 = "SFX_8Bit_2";
        static constexpr std::string_view SFX_ALERT_1 = "SFX_Alert_1";
        static constexpr std::string_view SFX_ALERT_2 = "SFX_Alert_2";
        // The clicks, bips and special interface sounds, 12 names in a row, are found in this
        // group only.
        static constexpr std::string_view SFX_CLICK_1 = "SFX_Click_1";
        static constexpr std::string_view SFX_CLICK_2 = "SFX_Click_2";
        static constexpr std::string_view SFX_CLICK_3 = "SFX_Click_3";
        // Numbered runs begin at 1. Code that builds a name from an index counting from 0 has to
        // add one: index 0 is "SFX_FuturisticBip_1" and index 3 the last.
        static constexpr std::string_view SFX_FUTURISTICBIP_1 = "SFX_FuturisticBip_1";
        static constexpr std::string_view SFX_FUTURISTICBIP_2 = "SFX_FuturisticBip_2";
        static constexpr std::string_view SFX_FUTURISTICBIP_3 = "SFX_FuturisticBip_3";
        static constexpr std::string_view SFX_FUTURISTICBIP_4 = "SFX_FuturisticBip_4";
        static constexpr std::string_view SFX_INTERFACE_SPECIAL_1 = "SFX_Interface_Special_1";
        static constexpr std::string_view SFX_INTERFACE_SPECIAL_2 = "SFX_Interface_Special_2";
        static constexpr std::string_view SFX_INTERFACE_SPECIAL_3 = "SFX_Interface_Special_3";
        static constexpr std::string_view SFX_INTERFACE_SPECIAL_4 = "SFX_Interface_Special_4";
        static constexpr std::string_view SFX_INTERFACE_SPECIAL_5 = "SFX_Interface_Special_5";
        // The four losing jingles are repeated in both Cartoons and Loose.
        static constexpr std::string_view SFX_LOSE_1 = "SFX_Lose_1";
        static constexpr std::string_view SFX_LOSE_2 = "SFX_Lose_2";
        static constexpr std::string_view SFX_LOSE_3 = "SFX_Lose_3";
        static constexpr std::string_view SFX_LOSE_4 = "SFX_Lose_4";
        // Repeated in Impacts and in Cartoons.
        static constexpr std::string_view SFX_POP = "SFX_Pop";
        static constexpr std::string_view SFX_STAR_COLLECT = "SFX_Star_Collect";
        static constexpr std::string_view SFX_WIN_1 = "SFX_Win_1";
        static constexpr std::string_view SFX_WIN_2 = "SFX_Win_2";
        static constexpr std::string_view SFX_WIN_3 = "SFX_Win_3";
        static constexpr std::string_view SFX_WIN_4 = "SFX_Win_4";
        static constexpr std::string_view SFX_WIN_5 = "SFX_Win_5";
        static constexpr std::string_view SFX_WIN_6 = "SFX_Win_6";
        // The constants of this and the next line carry the bank's spelling too, so code has to
        // write CACHREGISTERS and ITEMPRUCHASES. Neither name is repeated in Money.
        static constexpr std::string_view SFX_CACHREGISTERS = "SFX_CachRegisters";
        static constexpr std::string_view SFX_ITEMPRUCHASES = "SFX_ItemPruchases";
    };

    // Spoken lines.
    class Voices {
    public:
        Voices() = delete;
        // A spoken line, distinct from the sounds SFX_Alert_1 and SFX_Alert_2. No voice is
        // repeated in a themed group.
        static constexpr std::string_view SFX_VOICE_ALERT = "SFX_Voice_Alert";
        static constexpr std::string_view SFX_VOICE_ATTACK = "SFX_Voice_Attack";
        static constexpr std::string_view SFX_VOICE_BEHINDYOU = "SFX_Voice_BehindYou";
        static constexpr std::string_view SFX_VOICE_BETTERLUCKNEXTTIME = "SFX_Voice_BetterLuckNextTime";
        static constexpr std::string_view SFX_VOICE_BOSS = "SFX_Voice_Boss";
        static constexpr std::string_view SFX_VOICE_BYEBYE = "SFX_Voice_ByeBye";
        // The value has no apostrophe, and a lookup spelt with one would be a different name.
        static constexpr std::string_view SFX_VOICE_CANTDOTHAT = "SFX_Voice_CantDoThat";
        static constexpr std::string_view SFX_VOICE_CAREFULL = "SFX_Voice_Carefull";
        static constexpr std::string_view SFX_VOICE_CONGRATULATIONS = "SFX_Voice_Congratulations";
        static constexpr std::string_view SFX_VOICE_CRYINGGIRL = "SFX_Voice_CryingGirl";
        static constexpr std::string_view SFX_VOICE_ISSOU = "SFX_Voice_Issou";
        static constexpr std::string_view SFX_VOICE_WILHELM = "SFX_Voice_Wilhelm";
    };

    // ---- Themed groups: names repeated from the base groups

    // Recorded-sounding effects.
    class Realistics {
    public:
        // Themed groups repeat the text itself instead of referring to the base constant. Changing
        // a value in a base group leaves the copies as they were, and the compiler does not notice
        // the difference. Equal constant names do not clash, because each class is a scope of its
        // own.
        Realistics() = delete;
        static constexpr std::string_view SFX_CARDBOARD = "SFX_Cardboard";
        static constexpr std::string_view SFX_GENERICBALLBOUNCE = "SFX_GenericBallBounce";
        static constexpr std::string_view SFX_ICE_BREAK = "SFX_Ice_Break";
        static constexpr std::string_view SFX_ICE_FREEZE = "SFX_Ice_Freeze";
        static constexpr std::string_view SFX_LOOP_LIGHTSABER = "SFX_Loop_Lightsaber";
        static constexpr std::string_view SFX_MAP_OPEN = "SFX_Map_Open";
        static constexpr std::string_view SFX_PINGPONGBALL = "SFX_PingPongBall";
        static constexpr std::string_view SFX_WATERDROP = "SFX_WaterDrop";
        // The two alerts come from the UI group, while the eight names above them come from SFX. A
        // theme may draw on more than one base group.
        static constexpr std::string_view SFX_ALERT_1 = "SFX_Alert_1";
        static constexpr std::string_view SFX_ALERT_2 = "SFX_Alert_2";
    };

    // Knocks and bounces.
    class Impacts {
    public:
        // Three of these names are also in Realistics; SFX_POP is not, and comes from UI.
        Impacts() = delete;
        static constexpr std::string_view SFX_CARDBOARD = "SFX_Cardboard";
        static constexpr std::string_view SFX_GENERICBALLBOUNCE = "SFX_GenericBallBounce";
        static constexpr std::string_view SFX_PINGPONGBALL = "SFX_PingPongBall";
        static constexpr std::string_view SFX_POP = "SFX_Pop";
    };

    // Ice and water.
    class Elements {
    public:
        // All three names are in Realistics as well.
        Elements() = delete;
        static constexpr std::string_view SFX_ICE_BREAK = "SFX_Ice_Break";
        static constexpr std::string_view SFX_ICE_FREEZE = "SFX_Ice_Freeze";
        static constexpr std::string_view SFX_WATERDROP = "SFX_WaterDrop";
    };

    // Weapon sounds.
    class Weapons {
    public:
        // Holds the same single name as Loops. SFX_GUNSHOTS is found only in the base group.
        Weapons() = delete;
        static constexpr std::string_view SFX_LOOP_LIGHTSABER = "SFX_Loop_Lightsaber";
    };

    // Effects made to loop.
    class Loops {
    public:
        // Being listed here does not make a clip loop; the group is only a list of names. Code
        // that needs to know asks SoundLibrary::IsLoop.
        Loops() = delete;
        static constexpr std::string_view SFX_LOOP_LIGHTSABER = "SFX_Loop_Lightsaber";
    };

    // Pickups and power-ups.
    class Items {
    public:
        // The potion and the three power-ups are in Cartoons too, SFX_MAP_OPEN is not.
        Items() = delete;
        static constexpr std::string_view SFX_MAP_OPEN = "SFX_Map_Open";
        static constexpr std::string_view SFX_POTION_DRINK = "SFX_Potion_Drink";
        static constexpr std::string_view SFX_POWERUP_1 = "SFX_Powerup_1";
        static constexpr std::string_view SFX_POWERUP_2 = "SFX_Powerup_2";
        static constexpr std::string_view SFX_POWERUP_3 = "SFX_Powerup_3";
    };

    // Cartoon-style effects and jingles.
    class Cartoons {
    public:
        // The largest theme, with 16 names. It contains the whole of Loose, Money and Win, so a
        // jingle added to one of those may belong here as well.
        Cartoons() = delete;
        static constexpr std::string_view SFX_POTION_DRINK = "SFX_Potion_Drink";
        static constexpr std::string_view SFX_POWERUP_1 = "SFX_Powerup_1";
        static constexpr std::string_view SFX_POWERUP_2 = "SFX_Powerup_2";
        static constexpr std::string_view SFX_POWERUP_3 = "SFX_Powerup_3";
        static constexpr std::string_view SFX_LOSE_1 = "SFX_Lose_1";
        static constexpr std::string_view SFX_LOSE_2 = "SFX_Lose_2";
        static constexpr std::string_view SFX_LOSE_3 = "SFX_Lose_3";
        static constexpr std::string_view SFX_LOSE_4 = "SFX_Lose_4";
        static constexpr std::string_view SFX_POP = "SFX_Pop";
        static constexpr std::string_view SFX_STAR_COLLECT = "SFX_Star_Collect";
        static constexpr std::string_view SFX_WIN_1 = "SFX_Win_1";
        static constexpr std::string_view SFX_WIN_2 = "SFX_Win_2";
        static constexpr std::string_view SFX_WIN_3 = "SFX_Win_3";
        static constexpr std::string_view SFX_WIN_4 = "SFX_Win_4";
        static constexpr std::string_view SFX_WIN_5 = "SFX_Win_5";
        static constexpr std::string_view SFX_WIN_6 = "SFX_Win_6";
    };

    // Eight-bit blips.
    class bit {
    public:
        // The class name is in lower case, unlike the other groups, and has to be written that
        // way: Soundbank::bit::SFX_8BIT_1.
        bit() = delete;
        static constexpr std::string_view SFX_8BIT_1 = "SFX_8Bit_1";
        static constexpr std::string_view SFX_8BIT_2 = "SFX_8Bit_2";
    };

    // Alerts.
    class Alarms {
    public:
        // The same two names close the Realistics group. The spoken SFX_VOICE_ALERT is not among
        // them.
        Alarms() = delete;
        static constexpr std::string_view SFX_ALERT_1 = "SFX_Alert_1";
        static constexpr std::string_view SFX_ALERT_2 = "SFX_Alert_2";
    };

    // Losing jingles.
    class Loose {
    public:
        // The group is spelt Loose but its constants LOSE, so a full name reads
        // Soundbank::Loose::SFX_LOSE_1.
        Loose() = delete;
        static constexpr std::string_view SFX_LOSE_1 = "SFX_Lose_1";
        static constexpr std::string_view SFX_LOSE_2 = "SFX_Lose_2";
        static constexpr std::string_view SFX_LOSE_3 = "SFX_Lose_3";
        static constexpr std::string_view SFX_LOSE_4 = "SFX_Lose_4";
    };

    // Collecting rewards.
    class Money {
    public:
        // Holds the star alone: SFX_COINS has to be taken from the SFX group and SFX_CACHREGISTERS
        // from UI.
        Money() = delete;
        static constexpr std::string_view SFX_STAR_COLLECT = "SFX_Star_Collect";
    };

    // Winning jingles.
    class Win {
    public:
        // The group's name is not a clip name. The sound manager's effect "Win" is separate from
        // these six, which carry the SFX_ prefix and a number from 1 to 6.
        Win() = delete;
        static constexpr std::string_view SFX_WIN_1 = "SFX_Win_1";
        static constexpr std::string_view SFX_WIN_2 = "SFX_Win_2";
        static constexpr std::string_view SFX_WIN_3 = "SFX_Win_3";
        static constexpr std::string_view SFX_WIN_4 = "SFX_Win_4";
        static constexpr std::string_view SFX_WIN_5 = "SFX_Win_5";
        static constexpr std::string_view SFX_WIN_6 = "SFX_Win_6";
    };
};

}  // namespace Morvo::Audio::MorvoSFX
