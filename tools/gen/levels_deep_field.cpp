// Episode two, "Deep Field": the pieces of the first episode mixed, with
// craft in the field, fortresses to breach and stronger bricks throughout.
#include "tools/gen/level_designs.h"
#include "tools/gen/level_maker.h"

namespace {

constexpr float kTop = 1.0f;
constexpr float kPi = 3.14159265f;

// The diamond starts at row 2 (y 8.2) and is widest at row 6, where it fills columns 5 to 14. The
// last map row holds tall pieces, which Map lowers by half a row to y 5.89.
void Nebula(level_maker& m) {
  m.Map(
      {
          ".........88.........",
          "........8998........",
          ".......899998.......",
          "......89955998......",
          ".....8995775998.....",
          "......89955998......",
          ".......899998.......",
          "........8998........",
          ".........88.........",
          "",
          "..a..b..c....c..b..a",
      },
      kTop + 1);
  m.Decoration(0x704, 3.0f, 6.8f, 5.2f, 5.5f, 0x70FF60C0);
  m.Decoration(0x705, 9.6f, 5.6f, 5.6f, 6.0f, 0x6060C0FF);
  m.Decoration(0x706, 6.4f, 4.0f, 6.0f, 3.0f, 0x80C080FF);
  m.Decoration(0x735, 10.4f, 7.8f, 6.8f, 1.1f, 0xFFFFFFFF);
  m.Decoration(0x73a, 2.0f, 3.8f, 6.5f, 0.9f, 0xFFE0E0FF);
}

// Columns 8 to 11 stay empty in every row above the two full ones, which leaves a lane up the
// middle. The tall * pieces sit at y 7.21 and reach into the next row, so that row has only its G
// walls. The left k gets capsule 0x50a, the right one 0x50e.
void Fortress(level_maker& m) {
  m.Map(
      {
          "",
          "..QQQQQQ....QQQQQQ..",
          "",
          "..G8888k....k8888G..",
          "..G9999......9999G..",
          "..G*..*......*..*G..",
          "..G..............G..",
          "..G66666....66666G..",
          "",
          "....HHHH....HHHH....",
          "",
          "..2222222222222222..",
          "..1111111111111111..",
      },
      kTop, {0x50a, 0x50e});
  m.Decoration(0x736, 6.4f, 7.0f, 5.0f, 1.6f, 0xFFFFFFFF);
  m.Decoration(0x737, 3.6f, 4.2f, 5.4f, 1.2f, 0xC0FFFFFF);
  m.Decoration(0x711, 9.8f, 3.2f, 6.9f, 1.1f, 0xFFFFD0D0);
}

void Swinging(level_maker& m) {
  m.Map(
      {
          "..q.q.q.q.q.q.q.q...",
          "",
          "..8888888888888888..",
          "",
          "",
          "",
          "",
          "..p..p..p..p..p..p..",
          "",
          "..9999999999999999..",
          "...O.....PP.....O...",
      },
      kTop + 1);
  // The map leaves rows 5 to 8 free for the two chains, which start at row 6, y 7.32. Four bricks
  // at 0.46 spacing put the centres of the first at 1.72 to 3.10 and of the second at 6.82 to
  // 8.20.
  m.Chain(0x111, 4, 1.5f, GridY(kTop + 5), 0.8f);
  m.Chain(0x119, 4, 6.6f, GridY(kTop + 5), 0.6f);
  m.Decoration(0x738, 2.8f, 7.2f, 5.2f, 1.4f, 0xFFFFFFFF);
  m.Decoration(0x739, 9.8f, 4.6f, 5.6f, 1.6f, 0xD0FFFFFF);
  m.Decoration(0x712, 6.4f, 3.6f, 6.9f, 2.4f, 0xFFFFFFFF);
}

void Convoy(level_maker& m) {
  m.Map(
      {
          "..7777777777777777..",
          "..6666666666666666..",
          "..5555555555555555..",
          "",
          "",
          "",
          "",
          "",
          "..9999999999999999..",
          "..4444444444444444..",
      },
      kTop + 1);
  // Fighters bring boxes in from both sides; a hunting scout helps the player.
  m.Convoy(0x805, 2.0f, GridY(kTop + 5), kPi, -0.6f, 0x503);
  // The offset changes sign with the side, so each box lies on the outer side of its fighter: at
  // 1.4 with a hinge at 1.7 for the first pair, at 11.4 with a hinge at 11.1 here.
  m.Convoy(0x805, 10.8f, GridY(kTop + 7), 0.0f, 0.6f, 0x50f);
  m.Craft(0x801, 6.4f, GridY(kTop + 6), kPi / 2);
  m.Decoration(0x73b, 9.6f, 7.6f, 5.5f, 1.5f, 0xFFFFFFFF);
  m.Decoration(0x713, 3.0f, 4.0f, 6.7f, 1.6f, 0xFFFFFFFF);
  m.Decoration(0x707, 6.4f, 6.0f, 5.8f, 4.0f, 0x5080FFC0);
}

void Crossfire(level_maker& m) {
  // Both stand 3.8 from the centre line x 6.4, at row 4, which the map leaves empty.
  m.Pinned(0x804, 2.6f, GridY(kTop + 3));
  m.Pinned(0x804, 10.2f, GridY(kTop + 3));
  m.Map(
      {
          ".......GGGGGG.......",
          ".......G8888G.......",
          ".......G9999G.......",
          "",
          "......88888888......",
          "....888899998888....",
          "",
          "..5555555555555555..",
          "..O.O..........O.O..",
          "",
          "..3333333333333333..",
      },
      kTop);
  m.Craft(0x802, 6.4f, GridY(kTop + 12), -kPi / 2);
  m.Decoration(0x714, 9.0f, 4.6f, 6.8f, 2.0f, 0xFFFFFFFF);
  m.Decoration(0x731, 3.0f, 5.0f, 6.0f, 1.4f, 0xFFFFC0A0);
}

// The map holds 21 boxes for 16 capsules. In reading order the top row takes 0x501 to 0x508, the s
// boxes 0x509 to 0x50d, and the lower k row 0x50e to 0x510, then 0x501 to 0x505 again. Adding a
// box shifts the capsules of the later ones.
void CargoBay(level_maker& m) {
  m.Map(
      {
          "..k.k.k.k..k.k.k.k..",
          "..8888888888888888..",
          "",
          "..s...s...s...s...s.",
          "",
          "",
          "..9999999999999999..",
          "..k.k.k.k..k.k.k.k..",
          "",
          "..2222222222222222..",
      },
      kTop + 1,
      {0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x507, 0x508, 0x509, 0x50a, 0x50b, 0x50c, 0x50d, 0x50e, 0x50f, 0x510});
  m.Convoy(0x806, 10.8f, GridY(kTop + 12.5f), 0.0f, 0.6f, 0x50b);
  m.Decoration(0x715, 10.0f, 7.4f, 6.6f, 1.4f, 0xFFFFFFFF);
  m.Decoration(0x732, 2.8f, 3.8f, 5.8f, 1.2f, 0xFFFFFFFF);
  m.Decoration(0x708, 6.4f, 6.0f, 5.4f, 4.5f, 0x50FFFF80);
}

// No character here is tall, so pieces sit exactly on their rows: filled and empty ones alternate
// from row 1 (y 8.42) to row 15 (y 5.34). Case matters in the map: y and Y, like x and X, are
// different kinds.
void Clockwork(level_maker& m) {
  m.Map(
      {
          "..LLLLLLLLLLLLLLLL..",
          "",
          "...X..........X.....",
          "",
          "..p.q.p.q..q.p.q.p..",
          "",
          "........W...........",
          "",
          "..8888888888888888..",
          "",
          ".....x........x.....",
          "",
          "..9999999999999999..",
          "",
          "Y.y..............V.Y",
      },
      kTop);
  m.Decoration(0x716, 3.0f, 6.6f, 6.8f, 1.8f, 0xFFFFE0FF);
  m.Decoration(0x733, 9.8f, 4.0f, 6.0f, 1.1f, 0xFFFFFFFF);
  m.Decoration(0x709, 6.4f, 5.0f, 5.6f, 5.0f, 0x6090FF90);
}

void Finale(level_maker& m) {
  m.Pinned(0x803, 2.4f, GridY(kTop + 1));
  m.Pinned(0x804, 10.4f, GridY(kTop + 1));
  // Each * at columns 7 and 12 reaches into the row below, which has a dot at the same columns; a
  // brick there would overlap it.
  m.Map(
      {
          "",
          ".....GGGGGGGGGG.....",
          ".....G88888888G.....",
          ".....G9*9999*9G.....",
          ".....G9.9kk9.9G.....",
          "",
          "..QQ....PPPP....QQ..",
          "",
          "..LLLLLLLLLLLLLLLL..",
          "..8888888888888888..",
          "",
          "...X...........X....",
          "",
          "..9999999999999999..",
      },
      kTop, {0x50c, 0x504});
  m.Chain(0x118, 3, 1.6f, GridY(kTop + 11.5f + 3), 0.6f);
  m.Chain(0x118, 3, 9.4f, GridY(kTop + 11.5f + 3), 0.6f);
  m.Decoration(0x734, 6.4f, 7.2f, 6.9f, 1.8f, 0xFFFFB0B0);
  m.Decoration(0x735, 2.6f, 4.0f, 6.0f, 1.0f, 0xFFFFFFFF);
  m.Decoration(0x721, 10.0f, 3.2f, 5.4f, 0.7f, 0xFFFFFFFF, 2.4f);
  m.Decoration(0x722, 8.4f, 5.8f, 5.0f, 0.6f, 0xFFFFFFFF, 0.8f);
}

}  // namespace

// levels_menu.cpp declares this function itself instead of through a header, so its name and
// signature must change in both places.
episode_design DeepFieldEpisode() {
  return {"DeepField.epi",
          "Deep Field",
          202,
          {
              {"df01.lev", 2201, &Nebula},
              {"df02.lev", 2202, &Fortress},
              {"df03.lev", 2203, &Swinging},
              {"df04.lev", 2204, &Convoy},
              {"df05.lev", 2205, &Crossfire},
              {"df06.lev", 2206, &CargoBay},
              {"df07.lev", 2207, &Clockwork},
              {"df08.lev", 2208, &Finale},
          }};
}
