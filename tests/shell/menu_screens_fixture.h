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
#include "world/game.h"
#include "world/world.h"

inline constexpr uint32_t kKeyEscape = 1;
inline constexpr uint32_t kKeyEnter = 0x1C;
inline constexpr uint32_t kKeyA = 0x1E;
inline constexpr uint32_t kKeyB = 0x30;

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    Cwd = GetCurrentDirectory();
    g_game_system = &System;
    g_game_shell = &Shell;
    System.Config.SetDefaults();
    System.Config.ScreenWidth = System.Video.Width = 800;
    System.Config.ScreenHeight = System.Video.Height = 600;
    System.LoadTextStrings();
    System.Widgets.Services = &Services;
    Shell.GameDir = ZARVO_GAME_DIR;
    Shell.CreateGame();
    ASSERT_NE(Shell.Game, nullptr);
    Shell.Game->World->ClearObjects();
  }
  void TearDown() override {
    System.Widgets.RemoveAll();
    System.Widgets.Services = nullptr;
    g_game_shell = nullptr;
    g_game_system = nullptr;
    SetCurrentDirectory(Cwd.c_str());
    if (!Scratch.empty()) files_test::RemoveTree(Scratch);
  }
  void AddEpisodes(int n) {
    for (int i = 0; i < n; ++i) {
      episode e;
      std::snprintf(e.Name, sizeof e.Name, "Ep%d.epi", i);
      Shell.Episodes.PushBack(e);
    }
    Shell.CurrentEpisode = Shell.EpisodePage = Shell.Episodes.Begin();
  }
  widget* W(uint32_t id) const { return System.Widgets.Find(id); }
  void ExpectAt(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h) const {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    const widget* p = W(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->X, x);
    EXPECT_EQ(p->Y, y);
    EXPECT_EQ(p->Width, w);
    EXPECT_EQ(p->Height, h);
  }
  // The ids of the live widgets in list order, from `from` on, below `below` only (0 any).
  std::vector<uint32_t> ListIds() const {
    std::vector<uint32_t> ids;
    for (widget* w = System.Widgets.List.Begin(); w != System.Widgets.List.End(); w = System.Widgets.List.Next(w))
      if (!(w->Flags & WIDGET_DELETED)) ids.push_back(w->Id);
    return ids;
  }
  bool Has(uint32_t id) const { return W(id) != nullptr; }
  std::vector<uint32_t> Pictures() const {
    std::vector<uint32_t> ids;
    for (uint32_t id : ListIds())
      if (id >= 0x664 && (id - 0x664) % 100 == 0) ids.push_back(id);
    return ids;
  }
  void Click(uint32_t root, uint32_t id) {
    System.Widgets.Send(root, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, id);
    System.Widgets.Update();
  }
  void Key(uint32_t message, uint32_t code) {
    System.Widgets.DispatchKey(message, code);
    System.Widgets.Update();
  }
  std::u16string TextOf(uint32_t id) const {
    const widget* w = W(id);
    if (!w || (w->GetType() != WIDGET_TYPE_TEXT && w->GetType() != WIDGET_TYPE_EDIT)) return u"<none>";
    return static_cast<const text_widget*>(w)->Text;
  }
  void MakeScratchGameDir() {
    char dir[] = "/tmp/zarvo_menus_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Scratch = dir;
    Shell.GameDir = Scratch;
  }
  void AddScore(const char* episode, const char16_t* name, uint32_t score) {
    player_record r;
    for (int i = 0; name[i] && i < 23; ++i) r.Name[i] = name[i];
    std::strcpy(r.Episode, episode);
    r.Score = score;
    Shell.Players.PushBack(r);
  }

  std::string Cwd, Scratch;
  game_system System;
  game_shell Shell;
  widget_test::fake_services Services;
};
