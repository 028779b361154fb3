// Episode one, "First Light": each level brings in one family of pieces, from
// plain one-hit bricks to a carrier that launches scouts, with the number of
// bricks and their strength growing along the way.
#include "tools/gen/level_designs.h"
#include "tools/gen/level_maker.h"

namespace {

// The first row of a map; rows count down from just under the top wall.
constexpr float kTop = 1.0f;

// Each row is one brick wider on both sides, from 4 to 16 bricks over seven rows, while the kind
// in the middle falls from 7 to 1. The map starts at row 3, y 7.98.
void Welcome(level_maker& m) {
  m.Map(
      {
          "........7777........",
          ".......766667.......",
          "......76555567......",
          ".....7654444567.....",
          "....765433334567....",
          "...76543222234567...",
          "..7654321111234567..",
      },
      kTop + 2);
  m.Decoration(0x711, 9.6f, 7.4f, 6.5f, 1.6f, 0xFFFFFFFF);
  m.Decoration(0x704, 3.2f, 6.0f, 5.5f, 4.0f, 0x604080FF);
}

// The a, b and c pieces are tall: Map sets their first row at y 8.09 instead of 8.2, and the empty
// row under each of their rows keeps them clear of what follows.
void Squares(level_maker& m) {
  m.Map(
      {
          "..a.b.c.a..a.c.b.a..",
          "",
          "...c.a.b.c..c.b.a.c.",
          "",
          "..8888888888888888..",
          "..9999999999999999..",
          "",
          "..1.2.3.4..4.3.2.1..",
      },
      kTop + 1);
  m.Decoration(0x712, 2.8f, 7.8f, 6.8f, 1.3f, 0xFFFFE0C0);
  m.Decoration(0x705, 8.8f, 5.2f, 5.6f, 5.0f, 0x50FF8060);
}

// Six boxes meet six capsules, so each is used once: 0x505 and 0x503 go to the upper pair, the
// other four from left to right to the block below.
void TwoHits(level_maker& m) {
  m.Map(
      {
          ".HHHHHH......HHHHHH.",
          ".H9999k......k9999H.",
          ".H8888........8888H.",
          "",
          "......99999999......",
          "......88kkkk88......",
          "......99999999......",
          "",
          "..3333333333333333..",
      },
      kTop + 1, {0x505, 0x503, 0x504, 0x507, 0x502, 0x50f});
  m.Decoration(0x713, 6.4f, 6.6f, 6.9f, 2.2f, 0xFFC0D0FF);
  m.Decoration(0x706, 3.0f, 4.6f, 5.0f, 2.4f, 0x70A0C0FF);
}

// The x bricks have an empty row above and below and share their own row with no other kind. The
// two y bricks stand at the outermost columns, x 1.84 and 10.96.
void Patrol(level_maker& m) {
  m.Map(
      {
          "..5555555555555555..",
          "..4444444444444444..",
          "",
          "...x.........x......",
          "",
          "..3333333333333333..",
          "..2222222222222222..",
          "",
          ".........x..........",
          "",
          "..1111111111111111..",
          "",
          "y..................y",
      },
      kTop);
  m.Decoration(0x714, 10.2f, 3.6f, 6.2f, 1.8f, 0xFFFFFFFF);
  m.Decoration(0x721, 2.6f, 7.6f, 5.2f, 0.8f, 0xFFFFFFFF, 0.6f);
}

// Map makes no joint calls, so p and q are placed just like plain bricks. The left s box gets
// 0x509 and the right one 0x508.
void Pendulums(level_maker& m) {
  m.Map(
      {
          "..p.p.p.p..p.p.p.p..",
          "",
          "....q..q..q..q..q...",
          "",
          "..6666666666666666..",
          "",
          "...s....O..O....s...",
          "",
          "",
          "..7777777777777777..",
          ".......PPPPPP.......",
      },
      kTop + 1, {0x509, 0x508});
  m.Decoration(0x715, 3.0f, 3.4f, 6.6f, 2.0f, 0xFFFFFFFF);
  m.Decoration(0x707, 9.0f, 7.0f, 5.4f, 2.6f, 0x80FFC0A0);
}

void LooseEnds(level_maker& m) {
  m.Map(
      {
          "..1111111111111111..",
          "..2222222222222222..",
          "",
          "",
          "",
          "",
          "",
          "..o.o.o.o..o.o.o.o..",
          "",
          "..LLLLLLL..LLLLLLL..",
      },
      kTop + 1);
  // The map leaves rows 4 to 8 free for the chains. The outer two start at row 5, y 7.54, and the
  // middle one lower at y 7.21; its three bricks centre on 6.39, close to the field's middle of
  // 6.4.
  m.Chain(0x118, 4, 1.6f, GridY(kTop + 4), 0.7f);
  m.Chain(0x119, 3, 5.71f, GridY(kTop + 5.5f), 0.5f);
  m.Chain(0x118, 4, 9.0f, GridY(kTop + 4), 0.7f);
  m.Decoration(0x716, 9.4f, 4.0f, 6.8f, 1.5f, 0xFFE0FFE0);
  m.Decoration(0x722, 2.4f, 5.6f, 5.3f, 0.9f, 0xFFFFFFFF, 1.9f);
}

// Every * has a dot under it, because a tall piece reaches into the next row; a brick in place of
// that dot would overlap it.
void PowderKeg(level_maker& m) {
  m.Map(
      {
          ".GGGGGGGGGGGGGGGGGG.",
          ".G1111111111111111G.",
          ".G333*3333333*333.G.",
          ".G333.3333333.333.G.",
          ".G4444444444444444G.",
          ".G.......**.......G.",
          ".G................G.",
          ".G5555555555555555G.",
          "",
          "...Q....Q..Q....Q...",
      },
      kTop);
  m.Decoration(0x731, 3.4f, 6.8f, 6.4f, 1.2f, 0xFFFFD080);
  m.Decoration(0x732, 9.8f, 3.4f, 6.0f, 0.9f, 0xFFFFFFFF);
  m.Decoration(0x708, 6.4f, 5.0f, 5.8f, 3.5f, 0x60FF9040);
}

void Mothership(level_maker& m) {
  // The map characters include no 0x80x kind, so the carrier needs its own call. It stands at row
  // 2, y 8.2, and the three empty rows that open the map keep its place free.
  m.Pinned(0x803, 6.4f, GridY(kTop + 1.0f));
  m.Map(
      {
          "",
          "",
          "",
          "..6666666..6666666..",
          "..5555555kk5555555..",
          "",
          "....X.........X.....",
          "",
          "..4444444444444444..",
          "..3333333333333333..",
          "",
          "......W......W......",
          "",
          "..2222222222222222..",
          "",
          "Y..................V",
      },
      kTop, {0x50d, 0x510});
  m.Decoration(0x733, 2.6f, 7.6f, 6.6f, 1.0f, 0xFFFFFFFF);
  m.Decoration(0x734, 10.0f, 7.0f, 6.2f, 0.8f, 0xFFFFE0E0);
  m.Decoration(0x709, 6.4f, 4.4f, 5.6f, 4.0f, 0x6080A0FF);
}

}  // namespace

// Defined outside the unnamed namespace because EpisodeDesigns calls it from levels_menu.cpp; the
// list order is the order of play.
episode_design FirstLightEpisode() {
  return {"FirstLight.epi",
          "First Light",
          101,
          {
              {"fl01.lev", 1101, &Welcome},
              {"fl02.lev", 1102, &Squares},
              {"fl03.lev", 1103, &TwoHits},
              {"fl04.lev", 1104, &Patrol},
              {"fl05.lev", 1105, &Pendulums},
              {"fl06.lev", 1106, &LooseEnds},
              {"fl07.lev", 1107, &PowderKeg},
              {"fl08.lev", 1108, &Mothership},
          }};
}
