// derive.cpp - derived row values in wrapping 32-bit arithmetic, and the
// stance groups the favourite techniques fall into.
#include "export/derive.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace {

// The formulas' short names for the wrapping steps. Unsigned arithmetic
// wraps by definition and C++20 defines the conversion back, so
// overflowing game data gives the game's answer rather than UB.
std::int32_t add(std::int32_t a, std::int32_t b) {
    return export_WrappingAdd(a, b);
}

std::int32_t sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The game's own names; every format that names a stance reads them here.
constexpr StanceGroup kStanceGroups[] = {
    {"tukiosi", "突き押し", 3, 3},
    {"migiyotu", "右四つ", 4, 8},
    {"hidariyotu", "左四つ", 9, 13},
    {"sotoyotu", "外四つ", 14, 18},
    {"morozasi", "もろ差し", 19, 19},
};

}  // namespace

std::int32_t export_WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t export_Tokui(std::int32_t storedTokui) {
    if (storedTokui < 4) return 3;
    if (storedTokui > 18) return 19;
    return storedTokui;
}

std::span<const StanceGroup> export_StanceGroups() {
    return kStanceGroups;
}

const StanceGroup& export_StanceOf(std::int32_t tokui) {
    // A tokui outside 3 to 19 goes to the nearer end, as clamping would take it.
    for (const StanceGroup& group : kStanceGroups) {
        if (tokui <= group.lastTokui) return group;
    }
    return kStanceGroups[std::size(kStanceGroups) - 1];
}

const char* export_StanceTitle(const char* name) {
    for (const StanceGroup& group : kStanceGroups) {
        if (std::strcmp(name, group.name) == 0) return group.title;
    }
    return name;
}

double export_WinRatio(std::int32_t winCount, std::int32_t lossCount) {
    const std::int32_t bouts = add(winCount, lossCount);
    if (bouts == 0) {
        // What x87/SSE division gives for 0/0 is the default NaN, sign bit set.
        if (winCount == 0) return -std::numeric_limits<double>::quiet_NaN();
        return winCount > 0 ? std::numeric_limits<double>::infinity()
                            : -std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(winCount) / static_cast<double>(bouts);
}

std::int32_t export_Agility(std::int32_t sinchou, std::int32_t taijuu, std::int32_t agilityAdjust) {
    // Division by a constant 2 or 5 cannot overflow; the wrapping steps around it can.
    std::int32_t agility = sub(sub(60, sub(sinchou, 159) / 2), sub(taijuu, 69) / 5);
    agility = add(agility, agilityAdjust);
    const std::int32_t weightLimit = add(mul(3, sub(sinchou, 169)) / 2, 140);
    if (taijuu > weightLimit) agility = sub(agility, mul(2, sub(taijuu, weightLimit)));
    if (agility < 10) return 10;
    if (agility > 99) return 99;
    return agility;
}

std::int32_t export_Stamina(std::int32_t agility, std::int32_t staminaAdjust) {
    return add(add(agility, staminaAdjust), 80);
}

std::int32_t export_Ganko(std::int32_t gankoStored) {
    return sub(100, gankoStored);
}
