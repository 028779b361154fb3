#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/game_system.h"
#include "engine/widget_fakes.h"
#include "engine/widget_system.h"
#include "platform/files.h"
#include "platform/input_source.h"
#include "platform/render_device.h"
#include "program_fixture.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/play_screen.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "shell_harness.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/object_handles.h"
#include "world/world.h"

namespace {

// Literal positions in the tests rest on this size: a text 90 wide is centred at (800 - 90) / 2 =
// 355, for example. Changing it means working those numbers out again.
constexpr int32_t kWidth = 800, kHeight = 600;

// An 800 x 600 engine with the English texts and a font of 10 x 20 glyphs,
// the shell over the generated game directory and an episode of two levels.
class PlayScreen : public ::testing::Test, protected shell_harness {
 protected:
  // The shell gets a pointer to Episode and a position in its list, so the list is filled before
  // Begin() is taken. TearDown calls Stop while the Episode member still exists.
  void SetUp() override {
    Start(kWidth, kHeight, ZARVO_GAME_DIR);
    std::strcpy(Episode.Name, "FirstLight.epi");
    for (const char* name : {"fl01.lev", "fl02.lev"}) {
      level_entry e;
      std::strcpy(e.File, name);
      std::strcpy(e.Package, Episode.Name);
      Episode.LevelList.PushBack(e);
    }
    Shell.CurrentEpisode = &Episode;
    Shell.CurrentLevel = Episode.LevelList.Begin();
  }
  void TearDown() override { Stop(); }
  play_state* State() const { return FindPlayState(); }
  // One update is one frame of a countdown. The mode changes in the update that finds the
  // countdown at 0, so a countdown of n takes n + 1 updates to have its effect.
  void Updates(int n) {
    for (int i = 0; i < n; ++i) System.Widgets.Update();
  }
  // Sends the release alone, which is the edge the screens answer here. Tests that need other keys
  // down at the same time set System.Input.Keys themselves.
  void KeyUp(uint32_t scan) { System.Widgets.DispatchKey(WIDGET_KEYUP, scan); }
  void Click(int32_t x, int32_t y) { System.Widgets.DispatchMouse(x, y, WIDGET_LBUTTONDOWN); }
  // Opens the play screen and skips the Get Ready banner into play.
  void OpenAndPlay() {
    // Escape works from the first frame, unlike a click, and two updates are then enough to reach
    // play. Play begins with Countdown at 20, which the calling test inherits. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(Shell.CreateGameDialogs(0), 0);
    KeyUp(1);
    Updates(2);
    ASSERT_EQ(State()->Mode, PLAY_MODE_PLAY);
  }
  // The handle is looked up at each call, since the bat can go away within a test, as after
  // ClearObjects. The cast does not check that the object is a bat.
  bat* Bat() const { return static_cast<bat*>(object_handles::Resolve(Shell.Game->BatHandle)); }

  episode Episode;
};

}  // namespace

TEST_F(PlayScreen, WidgetsInTheirOrderAndPlaces) {
  // The game is set running and the cursor visible so that the checks after opening show
  // CreateGameDialogs changing both, not finding them that way.
  Shell.Game->SetState(GAME_RUNNING);
  System.Video.CursorVisible = 1;
  ASSERT_EQ(Shell.CreateGameDialogs(0), 0);
  EXPECT_EQ(System.Video.CursorVisible, 0);
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);

  std::vector<uint32_t> ids = ListIds();
  // Nine covers four ids at the front, the one at index 4 and four at the back. With fewer, the
  // iterator arithmetic below would overlap or leave the list. How many widgets the decoration
  // adds in between is left open.
  ASSERT_GE(ids.size(), 9u);
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 4), (std::vector<uint32_t>{0x201, 0x200, 0x206, 0x207}));
  EXPECT_EQ(ids[4], 0x20au);  // the banner's decoration follows its text
  EXPECT_EQ(std::vector<uint32_t>(ids.end() - 4, ids.end()), (std::vector<uint32_t>{0x202, 0x204, 0x203, 0x205}));
  EXPECT_EQ(W(0x208), nullptr);

  EXPECT_EQ(W(0x201)->GetType(), WIDGET_TYPE_WORLD_VIEW);
  EXPECT_EQ(static_cast<world_view_widget*>(W(0x201))->World, Shell.Game->World);
  EXPECT_EQ(W(0x200)->Flags, WIDGET_ENABLED | WIDGET_VISIBLE);
  EXPECT_EQ(System.Widgets.Focus, 0x200u);
  ASSERT_NE(State(), nullptr);
  EXPECT_EQ(State()->Owner, W(0x200));
  EXPECT_EQ(State()->Mode, PLAY_MODE_GET_READY);
  EXPECT_EQ(State()->Countdown, 1000);
  EXPECT_EQ(State()->TestPlay, 0u);

  // "Score" is 50 wide, "Balls" 50, "0000" 40.
  EXPECT_EQ(Text(0x202), u"Score");
  EXPECT_EQ(W(0x202)->X, 10);
  // 10 + 50 for "Score" + a gap of 10 gives 70. On the right, "Balls" starts at 670 and ends at
  // 720, and the same gap puts its number at 730.
  EXPECT_EQ(W(0x204)->X, 70);
  EXPECT_EQ(Text(0x204), u"0000");
  EXPECT_EQ(W(0x203)->X, kWidth - 130);
  EXPECT_EQ(W(0x205)->X, kWidth - 70);
  for (uint32_t id : {0x202u, 0x203u, 0x204u, 0x205u}) {
    EXPECT_EQ(W(id)->Flags, WIDGET_VISIBLE);
    EXPECT_EQ(W(id)->Y, 10);
    EXPECT_EQ(static_cast<text_widget*>(W(id))->Colour, 0x96FFFFFFu);
  }
  // "Get Ready": 90 x 20, at (355, 200); the frame (150 x 70, widened to 156,
  // where its decoration closes) centred on it.
  EXPECT_EQ(Text(0x207), u"Get Ready");
  EXPECT_EQ(W(0x207)->X, 355);
  EXPECT_EQ(W(0x207)->Y, 200);
  EXPECT_EQ(W(0x207)->ParentId, 0x206u);
  // The text's centre is (355 + 45, 200 + 10) = (400, 210). Taking half of 156 x 70 from it gives
  // (322, 175).
  EXPECT_EQ(W(0x206)->X, 322);
  EXPECT_EQ(W(0x206)->Y, 175);
  EXPECT_EQ(W(0x206)->Width, 156);
  EXPECT_EQ(W(0x206)->Height, 70);
  EXPECT_EQ(W(0x206)->Flags, WIDGET_VISIBLE);
}

TEST_F(PlayScreen, FrameRateLabelOnlyWhenConfigured) {
  // The flag has to be set before the dialogs are created, because that is when the label is made.
  // An update then writes the rate with two decimals, 59.5 as 59.50.
  System.Config.VideoFlags |= VIDEO_FRAME_RATE;
  System.Video.Fps = 59.5f;
  Shell.CreateGameDialogs(0);
  ASSERT_NE(W(0x208), nullptr);
  EXPECT_EQ(static_cast<text_widget*>(W(0x208))->Scale, 0.7f);
  Updates(1);
  EXPECT_EQ(Text(0x208), u"FPS: 59.50");
}

TEST_F(PlayScreen, GetReadyRunsItsFramesThenPlayStarts) {
  Shell.CreateGameDialogs(0);
  // These updates bring the countdown from 1000 to 0 with the banner still up. The next one makes
  // the whole change at once: mode, new countdown, running game and removal of the banner's
  // widgets.
  Updates(1000);
  EXPECT_EQ(State()->Mode, PLAY_MODE_GET_READY);
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
  EXPECT_NE(W(0x207), nullptr);
  Updates(1);
  EXPECT_EQ(State()->Mode, PLAY_MODE_PLAY);
  EXPECT_EQ(State()->Countdown, 20);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  EXPECT_NE(Bat(), nullptr);
  EXPECT_EQ(W(0x206), nullptr);
  EXPECT_EQ(W(0x207), nullptr);
  EXPECT_EQ(W(0x20a), nullptr);
}

TEST_F(PlayScreen, ClickEndsTheBannerOnlyAfterItsFirstHundredFrames) {
  Shell.CreateGameDialogs(0);
  // 1000 - 100 leaves 900, where a click is still ignored; at 899 it cuts the countdown to 1. One
  // update then reaches 0 and another changes the mode, so the switch comes from an update and not
  // from the click.
  Updates(100);
  Click(400, 500);
  EXPECT_EQ(State()->Countdown, 900);  // too early: nothing
  Updates(1);
  Click(400, 500);
  EXPECT_EQ(State()->Countdown, 1);
  Updates(1);
  EXPECT_EQ(State()->Mode, PLAY_MODE_GET_READY);
  Updates(1);
  EXPECT_EQ(State()->Mode, PLAY_MODE_PLAY);
}

TEST_F(PlayScreen, HudFollowsScoreAndSpareBalls) {
  OpenAndPlay();
  // The score is padded to six digits but not cut when it is longer, and the ball count is not
  // padded. The zero case comes last, so both texts have to shrink again after longer ones.
  struct {
    int32_t Score, Balls;
    const char16_t* ScoreText;
    const char16_t* BallsText;
  } const cases[] = {{150, 3, u"000150", u"3"}, {1234567, 12, u"1234567", u"12"}, {0, 0, u"000000", u"0"}};
  for (const auto& c : cases) {
    Shell.Game->Score = c.Score;
    Shell.Game->SpareBalls = c.Balls;
    Updates(1);
    EXPECT_EQ(Text(0x204), c.ScoreText);
    EXPECT_EQ(Text(0x205), c.BallsText);
  }
  EXPECT_EQ(W(0x204)->X, 70);  // new texts do not move the widgets
}

TEST_F(PlayScreen, PauseStopsTheGameAndResumeRunsIt) {
  OpenAndPlay();
  KeyUp(1);
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
  ASSERT_NE(W(SCREEN_GAME_MENU), nullptr);
  EXPECT_EQ(System.Video.CursorVisible, 1);
  EXPECT_EQ(Text(0xa02), u"Resume");
  EXPECT_EQ(W(0xa01)->X, 300);
  EXPECT_EQ(W(0xa01)->Y, 178);
  // The items stand 50 apart, so the clicks at y 210 for Resume and, in the next test, 260 for
  // Exit both land 17 below the top of their item.
  EXPECT_EQ(W(0xa02)->Y, 193);
  EXPECT_EQ(W(0xa03)->Y, 243);
  KeyUp(1);  // Escape does nothing while the menu is open
  EXPECT_NE(W(SCREEN_GAME_MENU), nullptr);
  Click(400, 210);  // Resume
  EXPECT_EQ(W(SCREEN_GAME_MENU), nullptr);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  Updates(1);  // the removed menu is destroyed at the next frame, hiding the cursor
  EXPECT_EQ(System.Video.CursorVisible, 0);
  EXPECT_EQ(State()->Mode, PLAY_MODE_PLAY);
}

TEST_F(PlayScreen, PauseExitEndsTheEpisodeLikeAGameOver) {
  OpenAndPlay();
  Shell.Game->Score = 4321;
  KeyUp(1);
  // Exit does not close the screen itself. It sets the game-over mode with a countdown of 1: the
  // first update brings that to 0, the second ends the episode and files the score. Ranks count
  // from 0.
  Click(400, 260);  // Exit
  EXPECT_EQ(W(SCREEN_GAME_MENU), nullptr);
  EXPECT_EQ(State()->Mode, PLAY_MODE_GAME_OVER);
  EXPECT_EQ(State()->Countdown, 1);
  EXPECT_EQ(W(0x207), nullptr);  // no banner
  Updates(1);
  EXPECT_NE(W(SCREEN_PLAY), nullptr);
  Updates(1);
  EXPECT_EQ(W(SCREEN_PLAY), nullptr);  // the episode is over
  EXPECT_EQ(Shell.LastRank, 0);
  ASSERT_NE(Shell.Players.Begin(), Shell.Players.End());
  EXPECT_EQ(Shell.Players.Begin()->Value.Score, 4321u);
}

TEST_F(PlayScreen, BatFollowsTheMouseAcrossTheInnerWalls) {
  OpenAndPlay();
  ASSERT_NE(Bat(), nullptr);
  // box[3] - box[0] is the width W between the walls, and the target keeps 1.28 from either one,
  // together 2.56. The left screen edge gives 1.28, and the middle gives 1.28 + 0.5 * (W - 2.56) =
  // W / 2.
  const float* box = Shell.Game->World->Box;
  System.Widgets.DispatchMouse(0, 300, WIDGET_MOUSEMOVE);
  EXPECT_FLOAT_EQ(Bat()->TargetX, 1.28f);
  System.Widgets.DispatchMouse(kWidth / 2, 300, WIDGET_MOUSEMOVE);
  EXPECT_FLOAT_EQ(Bat()->TargetX, 1.28f + 0.5f * ((box[3] - box[0]) - 2.56f));
}

TEST_F(PlayScreen, ClickWhileTheBallIsLostServesTheNextOne) {
  OpenAndPlay();
  Shell.Game->SpareBalls = 4;
  Shell.Game->SetState(GAME_BALL_LOST);
  // OpenAndPlay already left 20 here, so without this 0 the check below could not show that
  // serving sets the countdown again. SizeLevel is raised for the same reason.
  State()->Countdown = 0;
  Bat()->SizeLevel = 2;
  Click(400, 500);
  EXPECT_EQ(Shell.Game->SpareBalls, 3);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  EXPECT_EQ(State()->Countdown, 20);
  EXPECT_EQ(Bat()->SizeLevel, 0);
}

TEST_F(PlayScreen, ClickWhileTheBallIsLostWithTheBatGoneForgetsIt) {
  OpenAndPlay();
  Shell.Game->SpareBalls = 4;
  Shell.Game->SetState(GAME_BALL_LOST);
  // BatHandle still holds its number after this, but the object behind it is gone. The click then
  // zeroes the handle and sets the game running without taking a spare ball.
  Shell.Game->World->ClearObjects();
  Click(400, 500);
  EXPECT_EQ(Shell.Game->BatHandle, 0u);
  EXPECT_EQ(Shell.Game->SpareBalls, 4);
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
}

TEST_F(PlayScreen, LevelCompletedAddsTheBonusAndLeadsToTheNextLevel) {
  // The bonus is 10000000 / PlayTime in whole numbers plus 300 for each ball in play: 500 + 600 =
  // 1100 in the first case. A PlayTime of 0 counts as 1.
  struct {
    uint32_t PlayTime;
    int32_t Balls;
    int32_t Bonus;
  } const cases[] = {{20000, 2, 1100}, {0, 1, 10000300}, {1, 0, 10000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PlayTime);
    // The round before moved CurrentLevel on, and its RemoveAll closed the screen, so each case
    // starts from the first level with a new screen.
    Shell.CurrentLevel = Episode.LevelList.Begin();
    OpenAndPlay();
    Shell.Game->Score = 10;
    Shell.Game->PlayTime = c.PlayTime;
    Shell.Game->BallsInPlay = c.Balls;
    Shell.Game->State = GAME_LEVEL_COMPLETED;
    Updates(1);
    EXPECT_EQ(State()->Mode, PLAY_MODE_LEVEL_COMPLETED);
    EXPECT_EQ(Shell.Game->Score, 10 + c.Bonus);
    EXPECT_EQ(Text(0x207), u"Level Completed");
    // Enough updates for the banner to run out and the next level to open, but too few to carry
    // the new Get Ready, which needs 1001 of its own, on into play.
    Updates(1001);
    EXPECT_EQ(Shell.CurrentLevel, Episode.LevelList.Begin() + 1);
    EXPECT_EQ(State()->Mode, PLAY_MODE_GET_READY);
    EXPECT_EQ(Text(0x207), u"Get Ready");
    EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
    System.Widgets.RemoveAll();
  }
}

TEST_F(PlayScreen, GameOverShowsItsBannerThenEndsTheEpisode) {
  OpenAndPlay();
  Shell.Game->Score = 777;
  Shell.Game->State = GAME_OVER;
  Updates(1);
  EXPECT_EQ(State()->Mode, PLAY_MODE_GAME_OVER);
  EXPECT_EQ(State()->Countdown, 1500);
  EXPECT_EQ(Text(0x207), u"Game Over");
  EXPECT_EQ(Shell.Game->Score, 777);  // no bonus
  KeyUp(1);                           // Escape skips the banner, never pauses it
  EXPECT_EQ(W(SCREEN_GAME_MENU), nullptr);
  Updates(2);
  EXPECT_EQ(W(SCREEN_PLAY), nullptr);
  // The episode ends here although its second level was not played: a game over moves CurrentLevel
  // to the end of the list, not one step on.
  EXPECT_EQ(Shell.CurrentLevel, Episode.LevelList.End());
  EXPECT_EQ(Shell.LastRank, 0);
}

TEST_F(PlayScreen, DeveloperKeysNeedShiftAndControlHeld) {
  OpenAndPlay();
  Shell.Game->SpareBalls = 5;
  // 0x2A and 0x1D are the scan codes of left Shift and left Control. Both must read KEY_HELD, so
  // the first release of B leaves the count at 5 and the second raises it to 6.
  System.Input.Keys[0x2A] = KEY_HELD;
  System.Input.Keys[0x1D] = KEY_PRESSED;  // pressed in this very frame: not yet
  KeyUp(0x30);
  EXPECT_EQ(Shell.Game->SpareBalls, 5);
  System.Input.Keys[0x1D] = KEY_HELD;
  KeyUp(0x30);  // B
  EXPECT_EQ(Shell.Game->SpareBalls, 6);
  const int32_t score = Shell.Game->Score;
  KeyUp(0x31);  // N: on to the next level without banner or bonus
  EXPECT_EQ(State()->Mode, PLAY_MODE_LEVEL_COMPLETED);
  EXPECT_EQ(W(0x207), nullptr);
  Updates(2);
  EXPECT_EQ(Shell.Game->Score, score);
  EXPECT_EQ(Shell.CurrentLevel, Episode.LevelList.Begin() + 1);
  EXPECT_EQ(State()->Mode, PLAY_MODE_GET_READY);
}

TEST(LevelBonusTest, TimeAndBalls) {
  EXPECT_EQ(LevelBonus(20000, 2), 1100u);
  EXPECT_EQ(LevelBonus(0, 0), 10000000u);  // a level won within its first step does not trap
  // One more than 10000000 makes the whole-number division give 0, which leaves 3 * 300 = 900 for
  // the balls.
  EXPECT_EQ(LevelBonus(10000001, 3), 900u);
}

namespace {

class PlayProgram : public program_fixture {};

}  // namespace

// The whole program on the generated data: the first level of the first
// episode opens with Get Ready, Escape skips the banner, a click launches the
// ball and the ball scores within a bounded number of frames.
TEST_F(PlayProgram, FirstLevelIsPlayedWithMouseAndKeys) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  // The gaps let one input take effect before the next. Escape is released at pass 10, so the
  // updates that end the banner have run by pass 14, where the mode is sampled just before the
  // button goes down.
  constexpr uint64_t kStart = 5, kEscapeDown = 8, kEscapeUp = 10, kPress = 14, kRelease = 16;
  int32_t mode_after_get_ready = 0, state_after_get_ready = -1;
  // Both start below any score expected here, so a press that was not reached fails the check for
  // 0 at launch.
  int32_t score_at_launch = -1, best_score = -1;
  uint64_t scored_at = 0;
  bool had_banner = false, had_bat = false;
  const program_report r = Run(400, [&](uint64_t pass) {
    // Passes without a shell or game are skipped. An ASSERT in this callback leaves the callback
    // alone, so results go into locals that are checked after Run.
    if (!g_game_shell || !g_game_shell->Game) return;
    game* g = g_game_shell->Game;
    if (pass == kStart) {
      ASSERT_NE(g_game_shell->CurrentEpisode, nullptr);
      RemoveScreen(SCREEN_MAIN_MENU);
      g_game_shell->StartEpisode();
      had_banner = g_game_system->Widgets.Find(0x207) != nullptr;
    } else if (pass == kEscapeDown) {
      source.MoveCursor(320, 400);
      source.KeyEdge(1, true);
    } else if (pass == kEscapeUp) {
      source.KeyEdge(1, false);
    } else if (pass == kPress) {
      if (play_state* s = FindPlayState()) mode_after_get_ready = s->Mode;
      state_after_get_ready = g->State;
      had_bat = object_handles::Resolve(g->BatHandle) != nullptr;
      score_at_launch = g->Score;
      source.Button(0, true);
    } else if (pass == kRelease) {
      source.Button(0, false);
    } else if (pass > kRelease && g->Score > best_score) {
      best_score = g->Score;
      if (!scored_at && best_score > score_at_launch) scored_at = pass;
    }
  });
  EXPECT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(had_banner);
  EXPECT_EQ(mode_after_get_ready, PLAY_MODE_PLAY);
  EXPECT_EQ(state_after_get_ready, GAME_RUNNING);
  EXPECT_TRUE(had_bat);
  EXPECT_EQ(score_at_launch, 0);
  EXPECT_GT(best_score, 0);
  EXPECT_NE(scored_at, 0u);
  RecordProperty("FirstScoreAtPass", static_cast<int>(scored_at));
  EXPECT_TRUE(Logged("Game dialogs initialisation"));
}

namespace {

size_t ObjectCount(const world* w) {
  size_t n = 0;
  for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o)) ++n;
  return n;
}

}  // namespace

TEST_F(PlayScreen, HeldButtonFiresOnlyAfterTheHoldOff) {
  OpenAndPlay();
  bat* b = Bat();
  ASSERT_NE(b, nullptr);
  world* w = Shell.Game->World;
  b->WeaponA = b->WeaponB = WEAPON_CANNON;
  System.Input.Buttons[0] = KEY_PRESSED;  // pressed this frame: the click fires, the hold does not
  Updates(1);
  // Counted after the first update, so what the click fired is not taken for the hold's. That
  // update brought the countdown from 20 to 19; the 19 held ones bring it to 0 without a new
  // object, and the one after them fires.
  const size_t before = ObjectCount(w);
  System.Input.Buttons[0] = KEY_HELD;
  Updates(19);
  EXPECT_EQ(ObjectCount(w), before);
  EXPECT_EQ(State()->Countdown, 0);
  Updates(1);
  EXPECT_GT(ObjectCount(w), before);
}

TEST_F(PlayScreen, CapsuleKeysSpawnAtTheBat) {
  OpenAndPlay();
  world* w = Shell.Game->World;
  System.Input.Keys[0x2A] = System.Input.Keys[0x1D] = KEY_HELD;
  const size_t before = ObjectCount(w);
  KeyUp(0x02);  // 1: increase ball speed
  ASSERT_EQ(ObjectCount(w), before + 1);
  // Prev of End() is the last object in the list, which is where the spawned capsule is expected.
  game_object* capsule = w->Objects.Prev(w->Objects.End());
  ASSERT_NE(capsule->Template, nullptr);
  EXPECT_EQ(capsule->Template->KindId, 0x501u);
  EXPECT_NEAR(capsule->GetPosition()[0], Bat()->GetPosition()[0], 1e-4);
  KeyUp(0x14);  // T: no developer key
  EXPECT_EQ(ObjectCount(w), before + 1);
  w->ClearObjects();  // the bat is gone: nothing is spawned
  KeyUp(0x32);
  EXPECT_EQ(ObjectCount(w), 0u);
}

TEST_F(PlayScreen, TestPlayReturnsWithTheLevelAsSaved) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/zarvo_play_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  world* w = Shell.Game->World;
  SetCurrentDirectory(dir);
  ASSERT_EQ(Shell.Game->SaveLevel("!test!.lev", nullptr), 0);  // the empty level
  Shell.GameDir = dir;
  Shell.Game->Score = 55;
  ASSERT_EQ(Shell.CreateGameDialogs(1), 0);
  EXPECT_EQ(State()->TestPlay, 1u);
  KeyUp(1);
  Updates(2);
  ASSERT_NE(Bat(), nullptr);
  EXPECT_GT(ObjectCount(w), 0u);
  // Leaving the folder makes the later check of the current directory mean something: the return
  // from the test play has to go back to GameDir by itself.
  SetCurrentDirectory("/");
  Shell.Game->State = GAME_OVER;
  Updates(1);
  KeyUp(1);
  Updates(2);
  EXPECT_EQ(W(SCREEN_PLAY), nullptr);
  EXPECT_NE(W(SCREEN_EDITOR), nullptr);  // back in the level editor
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
  EXPECT_EQ(ObjectCount(w), 0u);  // the world holds the level as it was before the test play
  EXPECT_EQ(GetCurrentDirectory(), std::string(dir));
  EXPECT_EQ(Shell.Players.Begin(), Shell.Players.End());  // no score is filed
  unlink((std::string(dir) + "/!test!.lev").c_str());
  rmdir(dir);
}

// The test level gone before the test play ends: the editor still opens on
// what the world holds, and the failed load is said in the log and on stderr.
TEST_F(PlayScreen, TestPlayWhoseLevelIsGoneSaysSo) {
  char dir[] = "/tmp/zarvo_play_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  SetCurrentDirectory(dir);
  ASSERT_EQ(Shell.Game->SaveLevel("!test!.lev", nullptr), 0);
  Shell.GameDir = dir;
  ASSERT_EQ(Shell.CreateGameDialogs(1), 0);
  KeyUp(1);
  Updates(2);
  ASSERT_EQ(unlink((std::string(dir) + "/!test!.lev").c_str()), 0);
  Shell.Game->State = GAME_OVER;
  Updates(1);
  testing::internal::CaptureStderr();
  KeyUp(1);
  Updates(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zarvo: Cannot load level !test!.lev\n");
  EXPECT_NE(W(SCREEN_EDITOR), nullptr);
  SetCurrentDirectory("/");
  rmdir(dir);
}

namespace {

// One read-back frame of the 640 x 480 screen of the running program, alpha dropped.
std::vector<uint32_t> ReadScreen() {
  // An empty result stands for a missing device or a failed read. Callers must test for it before
  // DarkStrips, which indexes the full 640 x 480 pixels.
  std::vector<uint32_t> pixels(640 * 480, 0);
  render_device* d = g_game_system->Video.Device;
  if (!d || d->ReadPixels(render_rect{0, 0, 640, 480}, pixels.data()) != 0) pixels.clear();
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// Black with some tolerance: all three channels below 24. Red is tested without a mask, so the
// alpha must already be cleared, as ReadScreen does; 0xFF000000 would not count as dark.
bool Dark(uint32_t rgb) { return (rgb & 0xFF) < 24 && ((rgb >> 8) & 0xFF) < 24 && (rgb >> 16) < 24; }

// Walks out of the frame `f` over its fill colour from 12 pixels inside each
// edge, on every row and column; the first other pixel must be the lit
// decoration, never the dark screen behind. The walks that met the dark.
std::vector<std::string> DarkStrips(const std::vector<uint32_t>& screen, const widget& f) {
  std::vector<std::string> found;
  // A walk ends at the first pixel that is not fill, at the screen's edge or after 60 steps, and
  // just a dark pixel is recorded. With X 242 and Width 156 the left walk starts at 254 and the
  // right one at 386, so each can reach about 47 pixels beyond the frame.
  auto walk = [&](int32_t x, int32_t y, int32_t dx, int32_t dy) {
    for (int step = 0; step < 60 && x >= 0 && y >= 0 && x < 640 && y < 480; ++step, x += dx, y += dy) {
      const uint32_t p = screen[static_cast<size_t>(y) * 640 + x];
      if (p == (MENU_FRAME_COLOUR & 0xFFFFFF)) continue;
      if (Dark(p)) found.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
      return;
    }
  };
  for (int32_t y = f.Y; y < f.Y + f.Height; ++y) {
    walk(f.X + 12, y, -1, 0);
    walk(f.X + f.Width - 12, y, 1, 0);
  }
  for (int32_t x = f.X; x < f.X + f.Width; ++x) {
    walk(x, f.Y + 12, 0, -1);
    walk(x, f.Y + f.Height - 12, 0, 1);
  }
  return found;
}

}  // namespace

// Over a black screen, each menu frame and banner in both languages shows its
// fill up to its decoration's rails: no strip of the screen behind between them.
TEST_F(PlayProgram, FramesCloseOnTheirDecorationInBothLanguages) {
  LinkGameData();
  for (const char* language : {"english", "german"}) {
    WriteConfig(language);
    struct seen {
      std::string Name;
      int32_t Width = 0;
      std::vector<std::string> Strips;
    };
    std::vector<seen> frames;
    // Copies the width and the strips, since the checks come after the run. A failed ASSERT ends
    // this lambda alone; the count of five frames below then shows that a look was cut short.
    auto look = [&](const char* name, uint32_t id) {
      const widget* f = g_game_system->Widgets.Find(id);
      ASSERT_NE(f, nullptr) << name;
      const std::vector<uint32_t> screen = ReadScreen();
      ASSERT_FALSE(screen.empty());
      frames.push_back({name, f->Width, DarkStrips(screen, *f)});
    };
    const program_report r = Run(12, [&](uint64_t pass) {
      game_shell& shell = *g_game_shell;
      if (pass == 1) shell.Game->World->ClearObjects();  // the world behind is black
      // Each look comes two passes after the change it checks, so the picture read back was drawn
      // since then. The steps build on each other: pass 5 needs the play screen opened at pass 3,
      // and pass 11 the menu opened at pass 9.
      if (pass == 3) {
        look("main menu", 0x801);
        RemoveScreen(SCREEN_MAIN_MENU);
        shell.CreateGameDialogs(0);
      }
      if (pass == 5) {
        look("Get Ready", 0x206);
        FindPlayState()->SetMode(PLAY_MODE_GAME_OVER);
      }
      if (pass == 7) {
        look("Game Over", 0x206);
        FindPlayState()->SetMode(PLAY_MODE_LEVEL_COMPLETED);
      }
      if (pass == 9) {
        look("Level Completed", 0x206);
        RemoveScreen(SCREEN_PLAY);
        shell.CreateGameMenu();
      }
      if (pass == 11) look("pause menu", 0xa01);
    });
    ASSERT_EQ(r.Outcome, PROGRAM_RAN);
    ASSERT_EQ(frames.size(), 5u) << language;
    for (const seen& s : frames) {
      // gtest evaluates the streamed message only when the check fails, so Strips[0] is not
      // touched while the vector is empty.
      EXPECT_TRUE(s.Strips.empty()) << language << ", " << s.Name << " (" << s.Width << " wide): " << s.Strips.size()
                                    << " walks meet the dark, the first at " << s.Strips[0];
    }
  }
}
