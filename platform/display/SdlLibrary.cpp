/*
 * Loads the SDL2 shared library at run time and fills one process-wide table of its call pointers,
 * which other code reaches through the header's macros. The marker is defined before the header so
 * those macros are not defined here and the table's members keep their SDL names. OpenSdlLibrary
 * fills the table under a lock, and Sdl() then only reads it.
 */
#define TW_SDL_LIBRARY_LOADER
#include "platform/display/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace tw::display {

namespace {

// The library's name as the package installs it for running programs.
constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

SdlCalls g_calls;
bool g_open = false;
std::mutex g_openLock;

}  // namespace

bool OpenSdlLibrary(std::string& error)
{
    std::lock_guard lock(g_openLock);
    if (g_open)
        return true;
    // Kept open for the life of the process: its threads and exit handlers run until the end.
    void* library = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = why ? why : std::string(kSdlLibraryName) + " could not be opened";
        return false;
    }
    // Lookups fill a local table, so g_calls is not changed when one is missing, and a later call
    // starts over.
    SdlCalls calls;
#define TW_SDL_FIND_CALL(name)                                                                  \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name));                  \
    if (calls.name == nullptr) {                                                                  \
        const char* why = dlerror();                                                              \
        error = why ? why : std::string(kSdlLibraryName) + " has no " #name;                      \
        dlclose(library);                                                                         \
        return false;                                                                             \
    }
    TW_SDL_CALLS(TW_SDL_FIND_CALL)
    TW_SDL_FIND_CALL(SDL_GetWindowWMInfo)
#undef TW_SDL_FIND_CALL
    g_calls = calls;
    g_open = true;
    return true;
}

const SdlCalls& Sdl()
{
    // Read without the lock: every pointer stays null until OpenSdlLibrary has returned true.
    return g_calls;
}

}  // namespace tw::display
