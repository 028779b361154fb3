// The start-up assets of the shell: pointer image, font, sounds and the image
// table with its palette icons, loaded in a fixed order from "game.dat" (a
// plain file beside the program replaces the package member of its name).
#include <vector>

#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/picture_fit.h"
#include "engine/sound_segment.h"
#include "engine/whole_file.h"
#include "shell/game_shell.h"

namespace {

constexpr uint32_t COLOUR_KEY_BLACK = 0xFF000000;
constexpr int32_t ICON_SIZE = 48;
constexpr int32_t FIRST_FRAGMENT_CELL = 194;
constexpr int32_t LAST_FRAGMENT_CELL = 205;

sprite_rect SpriteRect(const asset_rect& r) { return sprite_rect{r.Left, r.Top, r.Right, r.Bottom}; }

// Notes the start-up step that failed on `file` for the line the program
// prints as it ends; 255.
uint8_t Failed(const char* what, const char* file) {
  g_game_system->NoteStartupFailure(
      "loading the %s: cannot load \"%s\" from %s/%s or from a file of that name beside it", what, file,
      g_game_system->ExeDirectory.c_str(), GAME_PACKAGE);
  return 255;
}

}  // namespace

uint8_t game_shell::InitSurfaces() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Start surfaces initialisation");
  whole_file file;
  if (file.Read(CURSOR_FILE, GAME_PACKAGE) != 0) return Failed("pointer image", CURSOR_FILE);
  std::vector<uint32_t> pixels;
  if (FitPicture(file.Data(), file.Size(), CURSOR_SIZE, CURSOR_SIZE, COLOUR_KEY_BLACK, &pixels) != 0)
    return Failed("pointer image", CURSOR_FILE);
  CursorSurface = std::move(pixels);
  return 0;
}

uint8_t game_shell::InitFonts() {
  g_game_system->Console.Print(1, "Start fonts initialisation");
  ChangeDirectory(GameDir.c_str());
  return Fonts[0].CreateSymbols(FONT_FILE, GAME_PACKAGE, FONT_COLUMNS, FONT_ROWS, FONT_CELL_WIDTH, FONT_CELL_HEIGHT,
                                g_font_characters) != 0
             ? Failed("font", FONT_FILE)
             : 0;
}

uint8_t game_shell::InitSounds() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Start sounds initialisation");
  for (const uint8_t slot : g_sound_load_order)
    if (sys.Audio.LoadSegment(g_sound_files[slot], &Sounds[slot]) != 0)
      return Failed("sounds and music", g_sound_files[slot]);
  return 0;
}

uint8_t game_shell::MakeIcon(int32_t source, int32_t icon) {
  video_system& video = g_game_system->Video;
  if (source < 0 || source >= IMAGE_COUNT || icon < 0 || icon >= IMAGE_COUNT) return 255;
  const texture* image = Images[source];
  if (!image || !video.Device || !video.Sprite) return 255;
  texture* target = nullptr;
  if (video.CreateTexture(ICON_SIZE, ICON_SIZE, 1, TEXTURE_USAGE_RENDER_TARGET, TEXTURE_FORMAT_A8R8G8B8,
                          TEXTURE_POOL_MANAGED, &target) != 0)
    return 255;
  if (video.Device->SetTarget(target) != 0) {
    video_system::ReleaseTexture(target);
    return 255;
  }
  Images[icon] = target;
  // A black square with a transparent border of two pixels.
  video.Device->Clear(0x00000000);
  video.Device->ClearRect(render_rect{2, 2, ICON_SIZE - 4, ICON_SIZE - 4}, 0xFF000000);
  // Narrow pictures keep their own size; wide ones are drawn 48 pixels wide.
  float scale = static_cast<float>(ICON_SIZE) / static_cast<float>(image->Width());
  if (scale > 0.8f) scale = 1.0f;
  video.Sprite->Begin();
  video.Sprite->Draw(image, nullptr, sprite_vector{scale, scale}, nullptr, 0.0f, sprite_vector{5, 5}, 0xFFFFFFFF);
  video.Sprite->End();
  video.Device->SetTarget(nullptr);
  return 0;
}

uint8_t game_shell::LoadFragmentCells(size_t* order_index) {
  video_system& video = g_game_system->Video;
  // A cell that fails ends its row of three; the next row goes on in the next
  // unfilled entry, so the entries left over at the end stay empty.
  int32_t next = FIRST_FRAGMENT_CELL;
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      const image_entry* cell = FindImageEntry(FIRST_FRAGMENT_CELL + row * 3 + column);
      if (!cell) break;
      if (video.LoadTexture(cell->File, GAME_PACKAGE, SpriteRect(cell->Rect), TEXTURE_FORMAT_A8R8G8B8,
                            cell->ColourKey ? COLOUR_KEY_BLACK : 0, &Images[next]) != 0)
        break;
      ++next;
    }
  }
  while (*order_index + 1 < g_image_load_order_count && g_image_load_order[*order_index + 1] >= FIRST_FRAGMENT_CELL &&
         g_image_load_order[*order_index + 1] <= LAST_FRAGMENT_CELL)
    ++*order_index;
  return 0;
}

uint8_t game_shell::InitTextures() {
  game_system& sys = *g_game_system;
  loading_dialog& dialog = sys.LoadingDialog;
  dialog.PushRange(100);
  sys.Console.Print(1, "Start textures initialisation");
  for (size_t i = 0; i < g_image_load_order_count; ++i) {
    const int32_t index = g_image_load_order[i];
    if (index == FIRST_FRAGMENT_CELL) {
      LoadFragmentCells(&i);
      continue;
    }
    const image_entry* entry = FindImageEntry(index);
    const bool loaded =
        entry != nullptr &&
        sys.Video.LoadTexture(entry->File, GAME_PACKAGE, SpriteRect(entry->Rect), TEXTURE_FORMAT_A8R8G8B8,
                              entry->ColourKey ? COLOUR_KEY_BLACK : 0, &Images[index]) == 0;
    if (!loaded) Failed("images", entry ? entry->File : "?");
    const bool ok = loaded && (index == 0 || !IsIconEntry(index - 1) || MakeIcon(index, index - 1) == 0);
    if (loaded && !ok) {
      sys.NoteStartupFailure("making the editor's icon of \"%s\": the drawing device cannot draw into a picture",
                             entry->File);
    }
    if (!ok) {
      dialog.PopRange();
      return 255;
    }
    if (index == 66) dialog.SetProgress(25);
    if (index == 126) dialog.SetProgress(50);
    if (index == 219) dialog.SetProgress(75);
  }
  dialog.PopRange();
  return 0;
}
