// screen_sdl.h - what the SDL backend's files give each other. The window
// file, screen_sdl.cpp, opens and closes the others' parts in its
// platform_Open and platform_Close.
#pragma once

#include <SDL.h>

// screen_sdl_instance.cpp (also platform_RaiseOtherCopy): takes the lock
// one copy per user and title holds; -1 when another copy holds it, 0 when
// taken or when there is nowhere to keep one.
int sdl_TakeLock(const char* title);
// Drops the lock, if taken.
void sdl_ReleaseLock();

// screen_sdl_icon.cpp: gives `window` the .exe's icon, or leaves it none.
void sdl_SetIcon(SDL_Window* window);
