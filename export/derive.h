// derive.h - the values a CSV row computes rather than copies. The game's
// numbers are 32-bit; where they can overflow the sums wrap modulo 2^32, as
// the game's own arithmetic does, instead of being undefined.
#pragma once

#include <cstdint>

// The favourite technique, pulled into the range 3 to 19.
std::int32_t export_Tokui(std::int32_t storedTokui);
// The stance label of a clamped favourite technique.
const char* export_StanceType(std::int32_t tokui);
// Wins over bouts as a double; NaN or an infinity when the bouts sum to zero.
double export_WinRatio(std::int32_t winCount, std::int32_t lossCount);
// Agility from height and weight, in 10 to 99.
std::int32_t export_Agility(std::int32_t sinchou, std::int32_t taijuu, std::int32_t agilityAdjust);
// Stamina from the final agility; no limit.
std::int32_t export_Stamina(std::int32_t agility, std::int32_t staminaAdjust);
// Stubbornness as the game shows it; the file keeps 100 minus it.
std::int32_t export_Ganko(std::int32_t gankoStored);
