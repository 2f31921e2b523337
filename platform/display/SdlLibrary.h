// The display library (SDL2) is opened when the first desktop window or sound
// needs it, not when the program starts: a headless program, and every test
// program, then never loads it nor the sound, wayland and codec libraries it
// brings along.
//
// Code that calls SDL includes this header in place of <SDL.h> (and after
// <SDL_syswm.h> when it needs that one: it names the X library's types). Each
// SDL call it makes goes through a table filled from the library once it is
// open, so the source reads as plain SDL calls. Nothing here may be called
// before OpenSdlLibrary() has answered true.
#pragma once

#include <SDL.h>

#include <string>

#define TW_SDL_CALLS(X)                                                                                        \
    X(SDL_AddTimer) X(SDL_CloseAudioDevice) X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow)      \
    X(SDL_DestroyRenderer) X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_EventState) X(SDL_FreeWAV)          \
    X(SDL_GetClipboardText) X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayBounds) X(SDL_GetDisplayUsableBounds)  \
    X(SDL_GetError) X(SDL_GetEventFilter) X(SDL_GetGlobalMouseState) X(SDL_GetModState)                         \
    X(SDL_GetQueuedAudioSize) X(SDL_GetRendererInfo) X(SDL_GetRendererOutputSize) X(SDL_GetWindowBordersSize)   \
    X(SDL_GetWindowFlags) X(SDL_GetWindowID) X(SDL_GetWindowPosition) X(SDL_GetWindowSize)                      \
    X(SDL_HasClipboardText) X(SDL_InitSubSystem) X(SDL_IsTextInputActive)                \
    X(SDL_LoadWAV_RW) X(SDL_MinimizeWindow) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_PollEvent)     \
    X(SDL_PushEvent) X(SDL_QueueAudio) X(SDL_QuitSubSystem) X(SDL_RWFromConstMem) X(SDL_RegisterEvents)         \
    X(SDL_RemoveTimer) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_RenderReadPixels) X(SDL_SetClipboardText)   \
    X(SDL_SetEventFilter) X(SDL_SetHintWithPriority) X(SDL_SetWindowPosition) X(SDL_SetWindowSize)              \
    X(SDL_StartTextInput) X(SDL_UpdateTexture) X(SDL_WaitEventTimeout) X(SDL_free) X(SDL_getenv) X(SDL_strcmp)

struct SDL_SysWMinfo;

namespace tw::display {

struct SdlCalls {
#define TW_SDL_CALL_MEMBER(name) decltype(&::name) name = nullptr;
    TW_SDL_CALLS(TW_SDL_CALL_MEMBER)
#undef TW_SDL_CALL_MEMBER
    // Declared in <SDL_syswm.h>, which not every user includes.
    SDL_bool(SDLCALL* SDL_GetWindowWMInfo)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
};

// Opens the library and finds its calls, once for the process. False, with
// the loader's own words in error, when it or one of its calls is missing;
// a later call tries again.
bool OpenSdlLibrary(std::string& error);

// The calls of the opened library.
const SdlCalls& Sdl();

}  // namespace tw::display

#ifndef TW_SDL_LIBRARY_LOADER
#define TW_SDL_CALL_THROUGH_TABLE(name) (::tw::display::Sdl().name)
#define SDL_AddTimer TW_SDL_CALL_THROUGH_TABLE(SDL_AddTimer)
#define SDL_CloseAudioDevice TW_SDL_CALL_THROUGH_TABLE(SDL_CloseAudioDevice)
#define SDL_CreateRenderer TW_SDL_CALL_THROUGH_TABLE(SDL_CreateRenderer)
#define SDL_CreateTexture TW_SDL_CALL_THROUGH_TABLE(SDL_CreateTexture)
#define SDL_CreateWindow TW_SDL_CALL_THROUGH_TABLE(SDL_CreateWindow)
#define SDL_DestroyRenderer TW_SDL_CALL_THROUGH_TABLE(SDL_DestroyRenderer)
#define SDL_DestroyTexture TW_SDL_CALL_THROUGH_TABLE(SDL_DestroyTexture)
#define SDL_DestroyWindow TW_SDL_CALL_THROUGH_TABLE(SDL_DestroyWindow)
#define SDL_EventState TW_SDL_CALL_THROUGH_TABLE(SDL_EventState)
#define SDL_FreeWAV TW_SDL_CALL_THROUGH_TABLE(SDL_FreeWAV)
#define SDL_GetClipboardText TW_SDL_CALL_THROUGH_TABLE(SDL_GetClipboardText)
#define SDL_GetCurrentVideoDriver TW_SDL_CALL_THROUGH_TABLE(SDL_GetCurrentVideoDriver)
#define SDL_GetDisplayBounds TW_SDL_CALL_THROUGH_TABLE(SDL_GetDisplayBounds)
#define SDL_GetDisplayUsableBounds TW_SDL_CALL_THROUGH_TABLE(SDL_GetDisplayUsableBounds)
#define SDL_GetError TW_SDL_CALL_THROUGH_TABLE(SDL_GetError)
#define SDL_GetEventFilter TW_SDL_CALL_THROUGH_TABLE(SDL_GetEventFilter)
#define SDL_GetGlobalMouseState TW_SDL_CALL_THROUGH_TABLE(SDL_GetGlobalMouseState)
#define SDL_GetModState TW_SDL_CALL_THROUGH_TABLE(SDL_GetModState)
#define SDL_GetQueuedAudioSize TW_SDL_CALL_THROUGH_TABLE(SDL_GetQueuedAudioSize)
#define SDL_GetRendererInfo TW_SDL_CALL_THROUGH_TABLE(SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize TW_SDL_CALL_THROUGH_TABLE(SDL_GetRendererOutputSize)
#define SDL_GetWindowBordersSize TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowBordersSize)
#define SDL_GetWindowFlags TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowFlags)
#define SDL_GetWindowID TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowID)
#define SDL_GetWindowPosition TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowPosition)
#define SDL_GetWindowSize TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowSize)
#define SDL_GetWindowWMInfo TW_SDL_CALL_THROUGH_TABLE(SDL_GetWindowWMInfo)
#define SDL_HasClipboardText TW_SDL_CALL_THROUGH_TABLE(SDL_HasClipboardText)
#define SDL_InitSubSystem TW_SDL_CALL_THROUGH_TABLE(SDL_InitSubSystem)
#define SDL_IsTextInputActive TW_SDL_CALL_THROUGH_TABLE(SDL_IsTextInputActive)
#define SDL_LoadWAV_RW TW_SDL_CALL_THROUGH_TABLE(SDL_LoadWAV_RW)
#define SDL_MinimizeWindow TW_SDL_CALL_THROUGH_TABLE(SDL_MinimizeWindow)
#define SDL_OpenAudioDevice TW_SDL_CALL_THROUGH_TABLE(SDL_OpenAudioDevice)
#define SDL_PauseAudioDevice TW_SDL_CALL_THROUGH_TABLE(SDL_PauseAudioDevice)
#define SDL_PollEvent TW_SDL_CALL_THROUGH_TABLE(SDL_PollEvent)
#define SDL_PushEvent TW_SDL_CALL_THROUGH_TABLE(SDL_PushEvent)
#define SDL_QueueAudio TW_SDL_CALL_THROUGH_TABLE(SDL_QueueAudio)
#define SDL_QuitSubSystem TW_SDL_CALL_THROUGH_TABLE(SDL_QuitSubSystem)
#define SDL_RWFromConstMem TW_SDL_CALL_THROUGH_TABLE(SDL_RWFromConstMem)
#define SDL_RegisterEvents TW_SDL_CALL_THROUGH_TABLE(SDL_RegisterEvents)
#define SDL_RemoveTimer TW_SDL_CALL_THROUGH_TABLE(SDL_RemoveTimer)
#define SDL_RenderCopy TW_SDL_CALL_THROUGH_TABLE(SDL_RenderCopy)
#define SDL_RenderPresent TW_SDL_CALL_THROUGH_TABLE(SDL_RenderPresent)
#define SDL_RenderReadPixels TW_SDL_CALL_THROUGH_TABLE(SDL_RenderReadPixels)
#define SDL_SetClipboardText TW_SDL_CALL_THROUGH_TABLE(SDL_SetClipboardText)
#define SDL_SetEventFilter TW_SDL_CALL_THROUGH_TABLE(SDL_SetEventFilter)
#define SDL_SetHintWithPriority TW_SDL_CALL_THROUGH_TABLE(SDL_SetHintWithPriority)
#define SDL_SetWindowPosition TW_SDL_CALL_THROUGH_TABLE(SDL_SetWindowPosition)
#define SDL_SetWindowSize TW_SDL_CALL_THROUGH_TABLE(SDL_SetWindowSize)
#define SDL_StartTextInput TW_SDL_CALL_THROUGH_TABLE(SDL_StartTextInput)
#define SDL_UpdateTexture TW_SDL_CALL_THROUGH_TABLE(SDL_UpdateTexture)
#define SDL_WaitEventTimeout TW_SDL_CALL_THROUGH_TABLE(SDL_WaitEventTimeout)
#define SDL_free TW_SDL_CALL_THROUGH_TABLE(SDL_free)
#define SDL_getenv TW_SDL_CALL_THROUGH_TABLE(SDL_getenv)
#define SDL_strcmp TW_SDL_CALL_THROUGH_TABLE(SDL_strcmp)
#endif
