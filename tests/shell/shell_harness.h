#pragma once
// The engine and the shell that the screen tests build their screens on: a
// started-looking engine of the given screen size with the English texts and
// a font of 10 x 20 glyphs (no pictures, no device), pointed at by
// g_game_system, and the shell over it with its game on an empty world,
// pointed at by g_game_shell. Fixtures take it as a second base beside their
// gtest base, Start it in SetUp and Stop it in TearDown; the helpers read the
// widget system the way the tests look at screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "platform/files.h"
#include "shell/game_shell.h"
#include "world/game.h"
#include "world/world.h"

class shell_harness {
 protected:
  // `game_dir` becomes the shell's game directory; the current one is kept
  // for Stop. Fails the test when the game cannot be made.
  void Start(int32_t width, int32_t height, const std::string& game_dir) {
    Cwd = GetCurrentDirectory();
    g_game_system = &System;
    g_game_shell = &Shell;
    System.Config.SetDefaults();
    System.Config.ScreenWidth = System.Video.Width = width;
    System.Config.ScreenHeight = System.Video.Height = height;
    System.LoadTextStrings();
    System.Widgets.Services = &Services;
    Shell.GameDir = game_dir;
    Shell.CreateGame();
    ASSERT_NE(Shell.Game, nullptr);
    Shell.Game->World->ClearObjects();
  }
  // Every widget gone, the globals cleared, the old current directory back.
  void Stop() {
    System.Widgets.RemoveAll();
    System.Widgets.Services = nullptr;
    System.FileDialog = nullptr;
    g_game_shell = nullptr;
    g_game_system = nullptr;
    if (!Cwd.empty()) SetCurrentDirectory(Cwd.c_str());
  }

  widget* W(uint32_t id) const { return System.Widgets.Find(id); }
  bool Has(uint32_t id) const { return W(id) != nullptr; }
  // The text of a text or edit widget; "<none>" for any other id.
  std::u16string Text(uint32_t id) const {
    const widget* w = W(id);
    if (!w || (w->GetType() != WIDGET_TYPE_TEXT && w->GetType() != WIDGET_TYPE_EDIT)) return u"<none>";
    return static_cast<const text_widget*>(w)->Text;
  }
  // The ids of the live widgets in list order.
  std::vector<uint32_t> ListIds() const {
    std::vector<uint32_t> ids;
    for (widget* w = System.Widgets.List.Begin(); w != System.Widgets.List.End(); w = System.Widgets.List.Next(w))
      if (!(w->Flags & WIDGET_DELETED)) ids.push_back(w->Id);
    return ids;
  }
  void ExpectAt(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h) const {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    const widget* p = W(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->X, x);
    EXPECT_EQ(p->Y, y);
    EXPECT_EQ(p->Width, w);
    EXPECT_EQ(p->Height, h);
  }

  std::string Cwd;
  game_system System;
  game_shell Shell;
  widget_test::fake_services Services;
};
