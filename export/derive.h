// derive.h - the values a CSV row computes rather than copies, and the
// stance groups, named once for every format. The game's numbers are
// 32-bit; where they can overflow the sums wrap modulo 2^32, as the game's
// own arithmetic does, instead of being undefined.
#pragma once

#include <cstdint>
#include <span>

// A stance the game groups favourite techniques into: the word the CSV
// writes for it, its Japanese name, and the clamped tokui it covers.
struct StanceGroup {
    const char* name;          // "tukiosi", the CSV's type
    const char* title;         // "突き押し" (UTF-8), as the game and the workbook name it
    std::int32_t firstTokui;   // the tokui it covers, first to last
    std::int32_t lastTokui;
};

// a + b modulo 2^32, as the game's 32-bit arithmetic adds: the one add
// of values the data can make overflow.
std::int32_t export_WrappingAdd(std::int32_t a, std::int32_t b);
// The favourite technique, pulled into the range 3 to 19.
std::int32_t export_Tokui(std::int32_t storedTokui);
// The five stance groups, in the order of the techniques they group.
std::span<const StanceGroup> export_StanceGroups();
// The stance group of a clamped favourite technique.
const StanceGroup& export_StanceOf(std::int32_t tokui);
// The Japanese name of the stance whose CSV word is `name`, for a format
// that holds the word alone (the records book's 型); any other text as it is.
const char* export_StanceTitle(const char* name);
// Wins over bouts as a double; NaN or an infinity when the bouts sum to zero.
double export_WinRatio(std::int32_t winCount, std::int32_t lossCount);
// Agility from height and weight, in 10 to 99.
std::int32_t export_Agility(std::int32_t sinchou, std::int32_t taijuu, std::int32_t agilityAdjust);
// Stamina from the final agility; no limit.
std::int32_t export_Stamina(std::int32_t agility, std::int32_t staminaAdjust);
// Stubbornness as the game shows it; the file keeps 100 minus it.
std::int32_t export_Ganko(std::int32_t gankoStored);
