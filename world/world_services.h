#pragma once
// What a world's objects reach outside the world: where their sounds go,
// where a caught capsule's floating label goes, and the game whose score they
// add to. Each world has its own record, so that two worlds in one process
// (the shell's game and the editor's scratch copy, or two tests) never play,
// show or score through each other. The game that owns a world names itself
// here; the shell fills in the sinks for the world it plays. A world left as
// constructed is silent, shows no labels and scores nowhere. Nothing here is
// owned, and whoever fills a pointer in keeps its target alive as long as
// the world.
class game;
class label_sink;
class sound_sink;

struct world_services {
  sound_sink* Sounds = nullptr;  // null: the world is silent
  label_sink* Labels = nullptr;  // null: no floating labels
  game* Game = nullptr;          // the game that owns the world; null: points go nowhere
};
