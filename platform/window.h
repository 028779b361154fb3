#pragma once
// The game's one window. Windowed, its client area is exactly the configured
// size; full screen, it covers the desktop and the renderer scales the
// configured size onto it. Opening it starts SDL's video subsystem; closing it
// (or destroying the object) stops it again, so a window may be opened and
// closed any number of times in one process (tests do).
#include <cstdint>

struct SDL_Window;

class window {
 public:
  window() = default;
  ~window();
  window(const window&) = delete;
  window& operator=(const window&) = delete;

  // Creates and shows the window titled `title` (UTF-8). 0, or 255 when SDL's
  // video or the window cannot be had.
  uint8_t Open(const char* title, int32_t width, int32_t height, bool windowed);
  // Destroys the window; safe when not open.
  void Close();
  // Takes the window off the screen; it stays open (a renderer may still be
  // bound to it) until Close. Safe when not open.
  void Hide();

  bool IsOpen() const { return Handle != nullptr; }
  bool IsShown() const;  // open and on the screen
  bool Windowed() const { return IsWindowed; }
  int32_t Width() const { return ConfiguredWidth; }  // the configured size
  int32_t Height() const { return ConfiguredHeight; }
  // Top-left of the client area in desktop coordinates.
  void ClientOrigin(int32_t* x, int32_t* y) const;
  // Whether the desktop's display mode can be read (a device can be made on it).
  bool HasDisplayMode() const;
  // The video driver's name ("x11", "dummy", ...), or "" when none runs.
  static const char* DriverName();
  // The system's own words on the last failure of the window or the drawing
  // device ("" when it gave none).
  static const char* LastError();
  // Whether the running video driver shows anything to a player (not the
  // dummy or offscreen driver that tests run on).
  static bool DriverHasDisplay();

  SDL_Window* Handle = nullptr;  // for the platform layer only

 private:
  int32_t ConfiguredWidth = 0, ConfiguredHeight = 0;
  bool IsWindowed = true;
  bool OwnsVideo = false;
};
