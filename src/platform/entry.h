#pragma once
// Included by the file that defines main() and by no other. On Windows the
// program starts in SDL's WinMain, which calls our main() under the name
// SDL_main with the command line in UTF-8.

#ifdef _WIN32
#include <SDL_main.h>
#endif
