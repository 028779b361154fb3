#include "engine/game_system.h"

#include <cstdarg>
#include <cstdio>

#include "platform/files.h"

game_system* g_game_system = nullptr;

game_system::game_system() = default;

int TextStringsResourceId(int32_t language) {
  switch (language) {
    case LANGUAGE_ENGLISH: return 105;
    case LANGUAGE_RUSSIAN: return 104;  // no such table is carried: this language fails to load
    case LANGUAGE_GERMAN: return 106;
    default: return 0;
  }
}

uint8_t game_system::LoadTextStrings() {
  TextStrings.Clear();
  const int id = TextStringsResourceId(Config.Language);
  if (id == 0 || !TextStrings.LoadResource(id)) return 255;
  return 0;
}

std::string ExecutableDirectoryOf(const std::string& path) {
  std::string unquoted;
  for (char c : path)
    if (c != '"') unquoted += c;
  const size_t cut = unquoted.find_last_of("/\\");
  if (cut == std::string::npos || cut == 0) return std::string();
  return unquoted.substr(0, cut);
}

void game_system::NoteStartupFailure(const char* format, ...) {
  if (!StartupFailure.empty()) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  StartupFailure = text;
}

void game_system::ReportFailure(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Console.Print(0, "Error: %s", text);
  std::fprintf(stderr, "Zarvo: %s\n", text);
  ++FailuresReported;
}

uint8_t game_system::Init() {
  const std::string exe = ExecutablePathOverride.empty() ? ExecutablePath() : ExecutablePathOverride;
  ExeDirectory = ExecutableDirectoryOf(exe);
  // Without a usable folder in the path, the folder the program was started in.
  if (ExeDirectory.empty() || !SetCurrentDirectory(ExeDirectory.c_str())) ExeDirectory = GetCurrentDirectory();

  Config.SetDefaults();
  Config.Load("system.ini");
  Console.Init(Config.ConsoleFlags & CONSOLE_LOG_FILE);

  Console.Print(0, "Loading text strings");
  if (LoadTextStrings() != 0) {
    NoteStartupFailure("loading the interface texts: there is no text table for Language %d of system.ini",
                       static_cast<int>(Config.Language));
    return 255;
  }
  Console.Print(0, "Check DirectX Version");
  if (CheckDirectXVersion() != 0) {
    NoteStartupFailure("the graphics check: the player chose not to go on");
    return 255;
  }
  if (CreateMainWindow() != 0) {
    // Most often a screen size in "system.ini" that no window can have.
    const char* why = window::LastError();
    Console.Print(0, "Error: game_system::CreateMainWindow() : %s", why);
    NoteStartupFailure(
        "creating the main window of %d x %d pixels (Video.ScreenWidth and Video.ScreenHeight of "
        "system.ini): %s",
        static_cast<int>(Config.ScreenWidth), static_cast<int>(Config.ScreenHeight), why);
    return 255;
  }

  const uint8_t windowed = (Config.VideoFlags & VIDEO_WINDOW_MODE) ? 1 : 0;
  Console.Print(0, "Initializing video system");
  if (Video.Init(&Window, Config.ScreenWidth, Config.ScreenHeight, windowed) != 0) {
    const char* why = window::LastError();
    Console.Print(0, "Error: video_system::Init() : %s", why);
    NoteStartupFailure("starting the video system (the drawing device for the window): %s", why);
    return 255;
  }
  Console.Print(0, "Intializing input system");
  if (Input.Init(&Window, 0, Video.Width - 1, 0, Video.Height - 1, 0, 1920, windowed) != 0) {
    NoteStartupFailure("starting the input system");
    return 255;
  }

  Console.Print(0, "Initializing audio system");
  Audio.Init(&Window);  // a failed start leaves the game silent
  Audio.SetSoundVolume(Config.SoundVolume);
  Audio.SetMusicVolume(Config.MusicVolume);
  Audio.SetSearchDirectory(ExeDirectory.c_str());
  Audio.SetPackagePath((ExeDirectory + "/game.dat").c_str());
  return 0;
}

uint8_t game_system::CreateMainWindow() {
  const bool windowed = (Config.VideoFlags & VIDEO_WINDOW_MODE) != 0;
  return Window.Open("Zarvo", Config.ScreenWidth, Config.ScreenHeight, windowed) == 0 ? 0 : 255;
}

void game_system::DestroyMainWindow() {
  QuitRequested = 1;
  Window.Hide();
}

void game_system::Frame() {
  if (!Active) return;
  Input.Update();
  // Full screen has no system pointer: the device draws it at the input's position.
  if (!Video.Windowed && Video.Device) Video.Device->SetCursorPosition(Input.CursorX, Input.CursorY);
  Widgets.DispatchInput(Input);
  Widgets.Update();
  Widgets.Animate();
  if (Video.BeginFrame() == 0) {
    Widgets.Draw(&Video);
    Video.EndFrame();
    return;
  }
  RecoverVideo();
}

void game_system::RecoverVideo() {
  // Lost: nothing is drawn until a reset succeeds; the next frame tries again.
  if (Video.ReInit() == 0 && CursorImage && Video.Device) Video.Device->SetCursorImage(CursorImage, 32, 32);
}

uint8_t game_system::Deinit() {
  SetCurrentDirectory(ExeDirectory.c_str());
  Console.Print(0, "Saving configuration");
  if (Config.Save("system.ini") != 0)
    ReportFailure("cannot save the settings to %s/system.ini; the file there is kept as it was", ExeDirectory.c_str());
  Console.Print(0, "Deintializing video system");
  Video.Deinit();
  Console.Print(0, "Deintializing input system");
  Input.Deinit();
  Console.Print(0, "Deintializing audio system");
  Audio.Deinit();
  // The window outlives the device drawn into it.
  Window.Close();
  return 0;
}
