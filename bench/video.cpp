// Frame drawing and picture loading on the headless software renderer, at
// the game's 800 x 600: a busy frame (300 sprites of mixed sizes with colour
// modulation, 20 lines of text, 12 frame quads) and the loading of 66
// picture files into textures, and of the shell's image table from the game's
// own package.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/game_system.h"
#include "platform/window.h"
#include "shell/asset_table.h"
#include "support/frame_quads.h"

namespace {

// Low byte first, as TGA stores its header fields: 416 (0x01A0) becomes A0 01. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// An uncompressed 32-bit top-down TGA.
std::vector<uint8_t> Tga(int w, int h, uint32_t seed) {
  // These 12 bytes, width, height, depth and descriptor make the 18-byte header. The 2 means
  // uncompressed true colour; the 0x28 below means 8 alpha bits and rows stored from the top,
  // which is why the loop can write y = 0 first.
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(out, w);
  Put16(out, h);
  out.push_back(32);
  out.push_back(0x28);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Blocks of 4 x 4 pixels form diagonal stripes, every third one opaque black, the colour key
      // the loaders here pass, so that keying has pixels to work on. With seed 0, pixel (0, 0) is
      // black and pixel (4, 0) is 0xFF000000 | 124 = 0xFF00007C.
      const uint32_t p =
          ((x / 4 + y / 4 + seed) % 3 == 0) ? 0xFF000000u : 0xFF000000u | (seed * 2654435761u ^ (x * 31 + y));
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(p >> (8 * b)));
    }
  return out;
}

// A failure is not reported; a caller can notice it only through the load that follows.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The headless window, video system, font and nine pictures that the benchmarks share. Ready is
// true only if every step of the set-up succeeded, and must be checked before anything else is
// used. The object has to stay where it is, since g_game_system and the video system are given
// addresses inside it.
struct scene {
  scene() {
    // The last argument 0 keeps a value already set in the environment. Both must be set before
    // the window opens for SDL to pick them up.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    g_game_system = &System;
    char dir[] = "/tmp/zarvo_bench_video_XXXXXX";
    // mkdtemp replaces the X's in dir itself, so dir has to be a writable array and is copied into
    // Folder only afterwards.
    Folder = mkdtemp(dir) ? dir : "/tmp";
    Ready = Window.Open("Zarvo", 800, 600, true) == 0 && System.Video.Init(&Window, 800, 600, 1) == 0;
    if (!Ready) return;
    // With pacing on, waiting between frames would count as drawing time.
    System.Video.Device->Pacer().Enable(false);
    // A font picture of the game's layout with blocky glyphs.
    std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(file, 416);
    Put16(file, 280);
    file.push_back(32);
    file.push_back(0x28);
    for (int y = 0; y < 280; ++y)
      for (int x = 0; x < 416; ++x) {
        // The sheet has 16 columns of 26 pixels and 7 rows of 40, the same figures CreateSymbols
        // gets below. Pixel (30, 50) is in cell 1 * 16 + 1 = 17 at (4, 10). Its glyph ends before
        // column 6 + 119 % 16 = 13, and (4 + 10) % 3 is not 0, so it is ink. Cell 0 stays blank
        // for the space.
        const int cx = x % 26, cy = y % 40, cell = (y / 40) * 16 + x / 26;
        const bool ink = cell > 0 && cy > 6 && cy < 32 && cx > 1 && cx < 6 + (cell * 7) % 16 && (cx + cy) % 3;
        const uint32_t p = ink ? 0xFFFFFFFF : 0xFF000000;
        for (int b = 0; b < 4; ++b) file.push_back(static_cast<uint8_t>(p >> (8 * b)));
      }
    Write(Folder + "/font.tga", file);
    // One character for each cell: 96 from 0x20 to 0x7F, 7 German letters and 9 from 0x87 to 0x8F
    // make 112 = 16 * 7. Adding or removing one means changing the sheet too.
    std::u16string chars;
    for (char16_t c = 0x20; c < 0x80; ++c) chars += c;
    chars += u"ÄäÜüÖöß";
    for (char16_t c = 0x87; c <= 0x8F; ++c) chars += c;
    Ready = Font.CreateSymbols((Folder + "/font.tga").c_str(), nullptr, 16, 7, 26, 40, chars.c_str()) == 0;
    // Pictures of the sizes the world draws: balls, particles, bricks, flares, craft.
    const int sizes[] = {12, 16, 20, 24, 32, 34, 36, 48, 64};
    for (int i = 0; i < 9 && Ready; ++i) {
      const std::string name = Folder + "/pic" + std::to_string(i) + ".tga";
      Write(name, Tga(sizes[i], sizes[i], i));
      texture* t = nullptr;
      Ready = System.Video.LoadTexture(name.c_str(), nullptr, sprite_rect{0, 0, sizes[i], sizes[i]},
                                       TEXTURE_FORMAT_A8R8G8B8, 0xFF000000, &t) == 0;
      Pictures.push_back(t);
    }
  }
  ~scene() {
    // The textures go first, while System and its device still exist: members are destroyed only
    // after this body.
    for (texture* t : Pictures) video_system::ReleaseTexture(t);
    std::remove((Folder + "/font.tga").c_str());
    for (int i = 0; i < 9; ++i) std::remove((Folder + "/pic" + std::to_string(i) + ".tga").c_str());
    // rmdir removes only an empty directory, so the files have to be gone by now, including the
    // sheets that Load66Pictures removes itself.
    rmdir(Folder.c_str());
  }
  game_system System;
  window Window;
  font Font;
  std::vector<texture*> Pictures;
  std::string Folder;
  bool Ready = false;
};

// Built on the first call and kept until the program exits, so repeated runs of a benchmark do not
// set it up again. Callers ask for it before their timed loop.
scene& Scene() {
  static scene s;
  return s;
}

void BusyFrame(benchmark::State& state) {
  scene& s = Scene();
  if (!s.Ready) {
    state.SkipWithError("no headless video");
    return;
  }
  video_system& v = s.System.Video;
  for (auto _ : state) {
    v.BeginFrame();
    // Four columns by three rows, from (20, 20) to (590, 400).
    for (int q = 0; q < 12; ++q) {
      render_vertex vx[12];
      FrameQuads(20.0f + (q % 4) * 190, 20.0f + (q / 4) * 190, 170, 60, 0xFFC0A040, 0x80203060, vx);
      v.Device->DrawTriangles(vx, 12);
    }
    v.Sprite->Begin();
    for (int i = 0; i < 300; ++i) {
      // Pictures holds nine textures whenever Ready is true; if it were empty, this remainder
      // would divide by zero.
      texture* t = s.Pictures[i % s.Pictures.size()];
      const float scale = 0.5f + (i % 5) * 0.25f;
      // Half the scaled size, so that the sprite turns about its middle: a texture 32 wide and
      // high at scale 1.5 gives (24, 24).
      const sprite_vector centre{t->Width() * scale / 2, t->Height() * scale / 2};
      // The multipliers 53 and 97 scatter the sprites over the frame. The additions in the colour
      // carry between bytes, giving 0x80FFFFFF, 0xC000FEFF and 0xFF01FDFF in turn, so three
      // different alphas are blended.
      v.Sprite->Draw(t, nullptr, {scale, scale}, &centre, (i % 7) * 0.4f,
                     {static_cast<float>((i * 53) % 760), static_cast<float>((i * 97) % 560)},
                     0x80FFFFFFu + static_cast<uint32_t>(i % 3) * 0x3F00FF00u);
    }
    v.Sprite->End();
    for (int line = 0; line < 20; ++line)
      s.Font.Draw(u"Score 0012345  Level 07  Balls 3", 10, 10 + line * 29, line % 2 ? 0.5f : 0.75f, 0xFFFFFFFF);
    v.EndFrame();
  }
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Load66Pictures(benchmark::State& state) {
  scene& s = Scene();
  if (!s.Ready) {
    state.SkipWithError("no headless video");
    return;
  }
  // Sheets of the sizes the start-up table reads (many small, a few large).
  std::vector<std::string> names;
  std::vector<int> sides;
  for (int i = 0; i < 66; ++i) {
    // This makes 6 sheets of 512, 20 of 256 and 40 of 128. Multiples of 33 satisfy both tests and
    // count as 512.
    const int side = i % 11 == 0 ? 512 : (i % 3 == 0 ? 256 : 128);
    names.push_back(s.Folder + "/sheet" + std::to_string(i) + ".tga");
    sides.push_back(side);
    Write(names.back(), Tga(side, side, i));
  }
  for (auto _ : state) {
    for (int i = 0; i < 66; ++i) {
      texture* t = nullptr;
      const int side = sides[i];
      // The rectangle is left, top, right, bottom, so a part is cut out rather than the whole
      // picture taken: a side of 128 gives 32 to 128, or 96 x 96.
      s.System.Video.LoadTexture(names[i].c_str(), nullptr, sprite_rect{side / 4, side / 4, side, side},
                                 TEXTURE_FORMAT_A8R8G8B8, 0xFF000000, &t);
      state.PauseTiming();
      video_system::ReleaseTexture(t);
      state.ResumeTiming();
    }
  }
  for (const std::string& n : names) std::remove(n.c_str());
}
BENCHMARK(Load66Pictures)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shell's start-up image table cut from the game's own "game.dat" (every
// entry reads its picture file anew from the package), when the build made it.
void LoadImageTableFromGameDat(benchmark::State& state) {
  scene& s = Scene();
  const std::string package = std::string(ZARVO_GAME_DIR) + "/game.dat";
  if (!s.Ready || access(package.c_str(), R_OK) != 0) {
    state.SkipWithError(s.Ready ? "the build has no game.dat" : "no headless video");
    return;
  }
  std::vector<texture*> loaded;
  for (auto _ : state) {
    for (size_t i = 0; i < g_image_entry_count; ++i) {
      const image_entry& e = g_image_entries[i];
      texture* t = nullptr;
      const sprite_rect rect{e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom};
      // Entries without ColourKey pass 0 instead of opaque black.
      if (s.System.Video.LoadTexture(e.File, package.c_str(), rect, TEXTURE_FORMAT_A8R8G8B8,
                                     e.ColourKey ? 0xFF000000 : 0, &t) != 0) {
        state.SkipWithError("an entry did not load");
        break;
      }
      loaded.push_back(t);
    }
    state.PauseTiming();
    // Textures are held until the whole table is loaded, so that releasing them stays untimed. The
    // clear keeps the next pass from releasing them twice.
    for (texture* t : loaded) video_system::ReleaseTexture(t);
    loaded.clear();
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(g_image_entry_count);
}
BENCHMARK(LoadImageTableFromGameDat)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
