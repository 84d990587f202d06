// screen_sdl.h - what the SDL backend's files give each other. The window
// file, screen_sdl.cpp, opens and closes the others' parts in its
// platform_Open and platform_Close; the text file draws into its back
// buffer.
#pragma once

#include <SDL.h>

// screen_sdl.cpp: the window's back buffer, marked as drawn into; null
// with no window or once the display is lost.
SDL_Surface* sdl_BackBuffer();

// screen_sdl_text.cpp: how opening the text ended.
enum SdlTextOpen { kTextOpened, kTextNoFace, kTextFailed };
// Opens the CP932 decoder, the Japanese face, FreeType and the default
// font, and renders the prepared texts' glyphs. Touches only the text's
// own state and reports nothing, so it can run beside SDL_Init.
SdlTextOpen sdl_OpenText();
// sdl_OpenText as a pthread's start: its answer into *(SdlTextOpen*)result.
void* sdl_OpenTextThread(void* result);
// Frees every font, glyph and the rest sdl_OpenText opened; safe when
// nothing is open.
void sdl_CloseText();

// screen_sdl_instance.cpp (also platform_RaiseOtherCopy): takes the lock
// one copy per user and title holds; -1 when another copy holds it, 0 when
// taken or when there is nowhere to keep one.
int sdl_TakeLock(const char* title);
// Drops the lock, if taken.
void sdl_ReleaseLock();

// screen_sdl_icon.cpp: gives `window` the .exe's icon, or leaves it none.
void sdl_SetIcon(SDL_Window* window);
