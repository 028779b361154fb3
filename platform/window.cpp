#include "platform/window.h"

#include <SDL.h>

#include <cstring>

window::~window() { Close(); }

uint8_t window::Open(const char* title, int32_t width, int32_t height, bool windowed) {
  Close();
  if (width <= 0 || height <= 0) return 255;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 255;
  OwnsVideo = true;
  const Uint32 flags = windowed ? SDL_WINDOW_SHOWN : (SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A full-screen window is made at the desktop's size from the start: without
  // a window manager to grow it, it would keep the configured size while the
  // renderer scales to the desktop, and show only the middle of the picture.
  int create_width = width, create_height = height;
  SDL_DisplayMode desktop;
  if (!windowed && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    create_width = desktop.w;
    create_height = desktop.h;
  }
  Handle = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, create_width, create_height, flags);
  if (!Handle) {
    Close();
    return 255;
  }
  ConfiguredWidth = width;
  ConfiguredHeight = height;
  IsWindowed = windowed;
  return 0;
}

void window::Close() {
  if (Handle) {
    SDL_DestroyWindow(Handle);
    Handle = nullptr;
  }
  if (OwnsVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    OwnsVideo = false;
  }
}

void window::Hide() {
  if (Handle) SDL_HideWindow(Handle);
}

bool window::IsShown() const { return Handle && (SDL_GetWindowFlags(Handle) & SDL_WINDOW_SHOWN) != 0; }

void window::ClientOrigin(int32_t* x, int32_t* y) const {
  int wx = 0, wy = 0;
  if (Handle) SDL_GetWindowPosition(Handle, &wx, &wy);
  *x = wx;
  *y = wy;
}

const char* window::DriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

const char* window::LastError() {
  const char* error = SDL_GetError();
  return error ? error : "";
}

bool window::DriverHasDisplay() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "offscreen") != 0;
}

bool window::HasDisplayMode() const {
  if (!Handle) return false;
  SDL_DisplayMode mode;
  const int index = SDL_GetWindowDisplayIndex(Handle);
  return index >= 0 && SDL_GetDesktopDisplayMode(index, &mode) == 0;
}
