// screen_backend.h - what screen_core.cpp and the platform files share.
#pragma once

#include <cstdint>

// Settings made before Initialize; the backends read them.
struct ScreenSettings {
    char title[64];
    int windowed;
    int userCloseEnabled;
    int runWhileInactive;
};

// The settings made so far.
const ScreenSettings& screen_Settings();
// Milliseconds from an arbitrary start; the scripted backend counts its sleeps.
std::uint64_t screen_Milliseconds();

// Window geometry every backend uses.
constexpr int kScreenWidth = 640, kScreenHeight = 480;
