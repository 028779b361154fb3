/*
 * Drives menu screens without a frame loop. A test fills the shell's episode and player lists,
 * sends clicks or keys straight to the widget system and reads back which widgets exist. The
 * engine and shell come from shell_harness, started before each test and stopped after it.
 */
#pragma once
// An 800 x 600 engine with the shell, its game, the English texts and a font
// of 10 x 20 glyphs, for the menu screens; episodes are made by the test,
// without pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "platform/files.h"
#include "shell/game_shell.h"
#include "shell/screens.h"
#include "shell_harness.h"
#include "world/game.h"
#include "world/world.h"

inline constexpr uint32_t kKeyEscape = 1;
inline constexpr uint32_t kKeyEnter = 0x1C;
inline constexpr uint32_t kKeyA = 0x1E;
inline constexpr uint32_t kKeyB = 0x30;

class MenuScreens : public ::testing::Test, protected shell_harness {
 protected:
  void SetUp() override { Start(800, 600, ZARVO_GAME_DIR); }
  void TearDown() override {
    Stop();
    // Scratch stays empty unless MakeScratchGameDir ran, so the generated game directory is never
    // removed.
    if (!Scratch.empty()) files_test::RemoveTree(Scratch);
  }
  void AddEpisodes(int n) {
    for (int i = 0; i < n; ++i) {
      episode e;
      std::snprintf(e.Name, sizeof e.Name, "Ep%d.epi", i);
      Shell.Episodes.PushBack(e);
    }
    // Set after the list is filled, so both the selection and the page start at the first episode.
    Shell.CurrentEpisode = Shell.EpisodePage = Shell.Episodes.Begin();
  }
  std::vector<uint32_t> Pictures() const {
    std::vector<uint32_t> ids;
    for (uint32_t id : ListIds())
      if (id >= 0x664 && (id - 0x664) % 100 == 0) ids.push_back(id);
    return ids;
  }
  void Click(uint32_t root, uint32_t id) {
    System.Widgets.Send(root, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, id);
    // Widgets the click removed are gone before the test looks.
    System.Widgets.Update();
  }
  void Key(uint32_t message, uint32_t code) {
    System.Widgets.DispatchKey(message, code);
    System.Widgets.Update();
  }
  void MakeScratchGameDir() {
    char dir[] = "/tmp/zarvo_menus_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Scratch = dir;
    Shell.GameDir = Scratch;
  }
  void AddScore(const char* episode, const char16_t* name, uint32_t score) {
    player_record r;
    // Takes at most 23 units, cutting a longer name.
    for (int i = 0; name[i] && i < 23; ++i) r.Name[i] = name[i];
    std::strcpy(r.Episode, episode);
    r.Score = score;
    Shell.Players.PushBack(r);
  }

  std::string Scratch;
};
