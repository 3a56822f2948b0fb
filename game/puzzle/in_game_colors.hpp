// InGameColors: the colour of scissors and ropes. Two pieces match exactly
// when their values are equal; the value names also appear in object names.
#pragma once

#include <cstdint>
#include <string>

enum class InGameColors : std::int32_t { Null = 0, Blue = 1, Green = 2, Yellow = 3, Red = 4 };

// "Null", "Blue", "Green", "Yellow", "Red"; the number for a value outside the list.
std::string ColorName(InGameColors color);
// Registers the names for scene files ("color": "Blue").
void RegisterInGameColors();
