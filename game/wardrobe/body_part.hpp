// BodyPart: the slot a wearable item is worn in. A wearer shows at most one item
// per slot; a Special item (a full costume) by default takes off every other slot
// but the cape.
#pragma once

#include <cstdint>

enum class BodyPart : std::int32_t {
    Hat = 0,
    Face = 1,
    Body = 2,
    Cape = 3,
    Legs = 4,
    Feet = 5,
    Special = 6,
};

// Every slot, in the order the wardrobe walks them.
inline constexpr BodyPart kBodyParts[] = {BodyPart::Hat,  BodyPart::Face, BodyPart::Body,   BodyPart::Cape,
                                          BodyPart::Legs, BodyPart::Feet, BodyPart::Special};
