// The menu background "back.lev" and the list of episodes. Behind the menus
// the world runs without a bat: a ball kicked off by a patrolling brick
// bounces between the walls and a floor wall, pendulums turn when it strikes
// them, and the menu's scouts find bricks to shoot at. Two strong bricks sit
// in a vault of metal under the top wall, so that the field stays open (and
// the ball in motion) for many minutes after the loose bricks are gone. The
// menus stand in the middle of the screen, so the pieces keep to the top band
// and the sides.
#include "tools/gen/level_designs.h"
#include "tools/gen/level_maker.h"
#include "world/game_object.h"
#include "world/level_builder.h"
#include "world/world.h"

episode_design FirstLightEpisode();
episode_design DeepFieldEpisode();

void BuildMenuBackground(level_maker& m) {
  m.Map(
      {
          "7.6.5.4.HHHH.4.5.6.7",
          ".2.2.2.2H88H.2.2.2.2",
          "........HHHH........",
          "..q...q.HHHH...q...q",
          "",
          "........x...........",
          "",
          "99................99",
          "",
          "O..................O",
          "",
          "",
          "aa................aa",
          "",
          "",
          "k.................kk",
          "",
          "...................y",
      },
      0.0f, {0x503, 0x50f, 0x509});
  // A floor keeps the ball in the field; a bat never comes behind the menus.
  PlaceObject(m.W, 0x1001, 6.4f, 0.64f, 5.12f, 0.0f);
  // The ball waits beside the lane of the patrolling brick, a little above
  // its line, so the first push sends it off at a slant.
  m.Put(0x300, GridX(12.0f), GridY(5.0f) + 0.1f);
  m.Decoration(0x711, 10.2f, 3.0f, 6.8f, 2.6f, 0xFFFFFFFF);
  m.Decoration(0x721, 2.6f, 3.4f, 5.6f, 1.0f, 0xFFFFFFFF, 0.7f);
  m.Decoration(0x722, 4.8f, 7.8f, 6.2f, 0.6f, 0xFFFFE0C0, 2.2f);
  m.Decoration(0x706, 3.6f, 5.2f, 5.2f, 4.0f, 0x604080FF);
  m.Decoration(0x707, 9.0f, 6.6f, 5.8f, 3.2f, 0x50FF80C0);
  m.Decoration(0x736, 7.4f, 8.2f, 6.0f, 1.2f, 0xC0FFFFFF);
  m.Decoration(0x731, 1.9f, 8.0f, 6.6f, 0.8f, 0xFFFFD080);
}

const std::vector<episode_design>& EpisodeDesigns() {
  static const std::vector<episode_design> episodes = {FirstLightEpisode(), DeepFieldEpisode()};
  return episodes;
}
