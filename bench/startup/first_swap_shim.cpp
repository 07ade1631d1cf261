/* Loaded into the game by startup_bench (LD_PRELOAD): at the first swap of
   a GL window it writes the time since BURROWMIRE_LAUNCH_NS (the monotonic
   clock when the benchmark started the process) to the file named by
   BURROWMIRE_FIRST_FRAME and ends the process at once. */

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapWindow(void* window) {
    void (*real)(void*) = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* launch = getenv("BURROWMIRE_LAUNCH_NS");
    const char* out = getenv("BURROWMIRE_FIRST_FRAME");
    if (launch && out) {
        FILE* file = fopen(out, "w");
        if (file) {
            fprintf(file, "%.3f\n", ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - atof(launch)) / 1e6);
            fclose(file);
        }
    }
    _exit(0);
}
