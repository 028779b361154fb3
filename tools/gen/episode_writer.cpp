/*
 * Builds levels in one shared world, saves them to bytes and packs them with a list and a picture
 * into episode packages. WriteLevels drives the work: for each episode BuildLevelBytes fills the
 * world, PaintEpisodePicture draws it while the first level is still there, and
 * BuildEpisodePackage zips the results. Failure travels up as an empty byte vector, which
 * WriteLevels turns into a message and -1.
 */
#include "tools/gen/episode_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>

#include "engine/random.h"
#include "shell/asset_table.h"
#include "tools/gen/art.h"
#include "tools/gen/image_files.h"
#include "tools/gen/level_designs.h"
#include "tools/gen/level_maker.h"
#include "tools/gen/media_files.h"
#include "tools/gen/text_render.h"
#include "tools/gen/zip_writer.h"
#include "world/game_object.h"
#include "world/level_builder.h"
#include "world/level_file.h"
#include "world/ode_setup.h"
#include "world/record_io.h"
#include "world/world.h"

bool IsListableLevelName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (char ch : name)
    if (ch <= ' ' || ch > '~' || ch == ';' || ch == '=' || ch == '{' || ch == '}') return false;
  // "Levels" is refused anywhere in the name, in that exact case, so "MyLevels.lev" fails while
  // "levels1.lev" passes.
  return name.find("//") == std::string::npos && name.find("Levels") == std::string::npos;
}

std::vector<uint8_t> EncodeLevelsIni(const std::vector<std::string>& level_files) {
  std::string text = "Levels {\r\n";
  for (const std::string& f : level_files) {
    // One bad name voids the whole list; no partial list is returned.
    if (!IsListableLevelName(f)) return {};
    text += "  " + f + "\r\n";
  }
  text += "}\r\n";
  // The bytes FF FE are the little-endian byte-order mark and must come first.
  std::vector<uint8_t> out = {0xff, 0xfe};
  // A zero high byte is a correct UTF-16 unit only because the text is pure ASCII, which the name
  // check above ensures.
  for (char ch : text) {
    out.push_back(uint8_t(ch));
    out.push_back(0);
  }
  return out;
}

void PaintLevelPreview(canvas& c, const world& w) {
  // The screen shows the field inside the walls: x 1.28 .. 11.52, y up to 8.96.
  const float unit = float(c.Width()) / 10.24f;
  // unit is canvas pixels per world unit and scale is canvas pixels per picture pixel. A 160-pixel
  // canvas gives 15.625 and 0.2, so sprites shrink to a fifth.
  const float scale = unit / 78.125f;
  // Each image is painted once and reused by later objects that show it; tinting works on a copy
  // so the cached picture keeps its own colours.
  std::map<int32_t, canvas> pictures;
  // Decorations are drawn in the first pass and everything else in the second, so scenery cannot
  // cover the pieces whatever the list order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
      const object_template* t = o->Template;
      if (t == nullptr || !t->IsDrawn()) continue;
      if ((t->Category() == CATEGORY_DECORATION) != (pass == 0)) continue;
      auto it = pictures.find(o->Image);
      if (it == pictures.end()) {
        const image_entry* e = FindImageEntry(o->Image);
        canvas picture(e != nullptr ? e->Rect.Width() : 1, e != nullptr ? e->Rect.Height() : 1);
        // An image with no table entry or no painter becomes one clear pixel, which draws nothing
        // but is still cached.
        if (e == nullptr || !PaintEntry(o->Image, picture)) picture = canvas(1, 1);
        it = pictures.emplace(o->Image, std::move(picture)).first;
      }
      const canvas* shown = &it->second;
      canvas tinted;
      if (o->Colour != 0xFFFFFFFFu) {
        // The sprite's colour multiplies the picture, alpha included.
        tinted = it->second;
        const float a = float(o->Colour >> 24) / 255.0f, r = float((o->Colour >> 16) & 0xFF) / 255.0f;
        const float g = float((o->Colour >> 8) & 0xFF) / 255.0f, b = float(o->Colour & 0xFF) / 255.0f;
        for (int y = 0; y < tinted.Height(); ++y)
          for (int x = 0; x < tinted.Width(); ++x) {
            rgba& px = tinted.At(x, y);
            px = {px.R * r, px.G * g, px.B * b, px.A * a};
          }
        shown = &tinted;
      }
      const dReal* p = o->GetPosition();
      const float s = scale * o->Scale;
      const float x = (float(p[0]) - 1.28f) * unit - float(t->HalfWidth) * s;
      // World y points up and canvas y down, hence the subtraction from the top edge. On a 160 x
      // 120 canvas an object at (6.4, 5.12) has its centre at (80, 60); half the scaled size then
      // moves from the centre to the top-left corner that BlitScaled expects.
      const float y = (8.96f - float(p[1])) * unit - float(t->HalfHeight) * s;
      c.BlitScaled(*shown, x, y, s);
    }
  }
}

canvas PaintEpisodePicture(const std::string& title, uint32_t seed, const world* preview) {
  canvas c(EPISODE_PICTURE_WIDTH, EPISODE_PICTURE_HEIGHT);
  PaintSpaceBackground(c, seed);
  if (preview != nullptr) {
    PaintLevelPreview(c, *preview);
  } else {
    canvas planet(100, 100);
    // The remainder stays in 0..5, the six planet variants of the art table.
    PaintPlanet(planet, int(seed % 6));
    c.BlitScaled(planet, 70, 8, 0.75f);
    for (int k = 0; k < 4; ++k) {
      canvas brick(34, 14);
      PaintColourBrick(brick, int(seed + k) % 7);
      // The bricks start at x 8, 45, 82 and 119, so the last one ends at 153, inside the 160-pixel
      // picture.
      c.Blit(brick, 8 + k * 37, 86);
    }
  }
  // Over a level the title goes to the foot, where the bat would play.
  if (g_art_text) PaintTextCentred(c, *g_art_text, title, 16, 80, preview != nullptr ? 104 : 24, Hex(0xf0f8ff));
  // Done last, since blending may leave alpha below 1 and the picture must be opaque.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.At(x, y).A = 1;
  return c;
}

std::vector<uint8_t> BuildEpisodePackage(const std::string& title, uint32_t seed, const std::vector<level_file>& levels,
                                         const canvas* picture) {
  std::vector<std::string> names;
  for (const level_file& l : levels) names.push_back(l.Name);
  const std::vector<uint8_t> list = EncodeLevelsIni(names);
  // An encoded list holds at least its mark and braces, so empty can only mean a refused name.
  if (list.empty()) return {};
  zip_writer zip;
  zip.Add("levels.ini", list);
  zip.Add("episode.tga", EncodeTga(picture != nullptr ? *picture : PaintEpisodePicture(title, seed), false));
  for (const level_file& l : levels)
    if (!zip.Add(l.Name, l.Bytes)) return {};
  return zip.Finish();
}

std::vector<uint8_t> BuildLevelBytes(world& w, uint32_t seed, void (*design)(level_maker&)) {
  BeginLevel(w, true, seed);
  // Seeding again after BeginLevel makes the design's random draws start from the seed, however
  // many were used for the background.
  SRand(seed);
  level_maker maker(w);
  design(maker);
  // Checked before saving, so a level lacking a piece is never written out.
  if (maker.Failed) return {};
  memory_writer out;
  if (SaveLevel(w, out) != 0) return {};
  return std::vector<uint8_t>(out.Bytes.Begin(), out.Bytes.End());
}

int WriteLevels(const std::string& game_dir, zip_writer& game_package) {
  if (!OdeStart()) return -1;
  world w(DefaultWorldSizeX(), DefaultWorldSizeY(), DefaultWorldSizeY());
  if (!w.BuildTemplates()) return -1;
  const std::vector<uint8_t> back = BuildLevelBytes(w, kMenuBackgroundSeed, &BuildMenuBackground);
  if (back.empty() || !game_package.Add("back.lev", back)) {
    std::fprintf(stderr, "zarvo_gen: cannot build back.lev\n");
    return -1;
  }
  const std::string dir = game_dir + "/Levels";
  // The result is ignored because the directory may already exist; if it cannot be made, writing
  // the first package fails and reports it.
  mkdir(dir.c_str(), 0755);
  int written = 0;
  for (const episode_design& e : EpisodeDesigns()) {
    std::vector<level_file> levels;
    canvas picture;
    for (size_t i = 0; i < e.Levels.size(); ++i) {
      const level_design& d = e.Levels[i];
      level_file f{d.File, BuildLevelBytes(w, d.Seed, d.Build)};
      if (f.Bytes.empty()) {
        std::fprintf(stderr, "zarvo_gen: cannot build %s of %s\n", d.File, e.Package);
        // Episodes written before this point stay on disk.
        return -1;
      }
      // The picture shows the first level while the world still holds it.
      if (i == 0) picture = PaintEpisodePicture(e.Title, e.Seed, &w);
      levels.push_back(std::move(f));
    }
    const std::vector<uint8_t> package = BuildEpisodePackage(e.Title, e.Seed, levels, &picture);
    if (package.empty() || !WriteFileWhole(dir + "/" + e.Package, package)) {
      std::fprintf(stderr, "zarvo_gen: cannot write %s/%s\n", dir.c_str(), e.Package);
      return -1;
    }
    ++written;
  }
  w.ClearObjects();
  return written;
}
