// The play screen: turns the mouse and the keys into actions on the game and
// its bat, keeps the heads-up display current, counts the banners down in
// rendered frames, adds the level-end bonus and leads on to the next level,
// the end of the episode or back to the level editor after a test play.
#include "shell/play_screen.h"

#include <cstdio>
#include <new>

#include "engine/files.h"
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/editor_view.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"
#include "shell/world_view.h"
#include "world/bat.h"
#include "world/game.h"
#include "world/object_handles.h"
#include "world/object_template.h"
#include "world/object_types.h"
#include "world/world.h"

namespace {

constexpr uint32_t kView = 0x201;
constexpr uint32_t kScoreLabel = 0x202;
constexpr uint32_t kBallsLabel = 0x203;
constexpr uint32_t kScore = 0x204;
constexpr uint32_t kBalls = 0x205;
constexpr uint32_t kBannerFrame = 0x206;
constexpr uint32_t kBannerText = 0x207;
constexpr uint32_t kFps = 0x208;
constexpr uint32_t kBannerDecoration = 0x20a;

constexpr uint32_t kHudColour = 0x96FFFFFF;
constexpr uint32_t kVisibleOnly = WIDGET_VISIBLE;  // drawn, never hit: clicks reach the root

constexpr int32_t kHoldOff = 20;  // frames after play starts or a ball is served without held fire
constexpr int32_t kClickableBelow = 900;

// The developer keys that hand the bat a capsule.
struct capsule_key {
  uint32_t Scan;
  uint32_t Kind;
};
constexpr capsule_key kCapsuleKeys[] = {
    {SCAN_1, KIND_MODIFIER_INCREASE_BALL_SPEED}, {SCAN_2, KIND_MODIFIER_DECREASE_BALL_SPEED},
    {SCAN_3, KIND_MODIFIER_INCREASE_BAT_SIZE},   {SCAN_4, KIND_MODIFIER_DECREASE_BAT_SIZE},
    {SCAN_5, KIND_MODIFIER_BALL_BLADE},          {SCAN_6, KIND_MODIFIER_BIG_BALL},
    {SCAN_7, KIND_MODIFIER_SMALL_BALL},          {SCAN_8, KIND_MODIFIER_BALL_CUBE},
    {SCAN_9, KIND_MODIFIER_BALL_SPLIT},          {SCAN_0, KIND_MODIFIER_BALL_COMET},
    {SCAN_R, KIND_MODIFIER_BAT_LAUNCHER},        {SCAN_S, KIND_MODIFIER_BALL_SATELLITE},
    {SCAN_F, KIND_MODIFIER_BAT_FLAMETHROWER},    {SCAN_C, KIND_MODIFIER_BAT_CANNON},
    {SCAN_M, KIND_MODIFIER_BAT_MAGNET},
};

// The banner of each mode: text row, extra frame width, frames shown, music.
struct banner_look {
  int32_t Row;
  int32_t ExtraWidth;
  int32_t Frames;
  int32_t Music;
};
const banner_look* BannerOf(int32_t mode) {
  static const banner_look kGetReady{30, 60, 1000, SOUND_GET_READY_MUSIC};
  static const banner_look kGameOver{29, 50, 1500, SOUND_GAME_OVER_MUSIC};
  static const banner_look kLevelCompleted{28, 50, 1000, SOUND_LEVEL_COMPLETED_MUSIC};
  switch (mode) {
    case PLAY_MODE_GET_READY: return &kGetReady;
    case PLAY_MODE_GAME_OVER: return &kGameOver;
    case PLAY_MODE_LEVEL_COMPLETED: return &kLevelCompleted;
    default: return nullptr;
  }
}

widget_system& Widgets() { return g_game_system->Widgets; }
game* Game() { return g_game_shell ? g_game_shell->Game : nullptr; }

// The live bat of the game, or null; a handle whose object is gone is cleared when `forget`.
bat* LiveBat(game* g, bool forget) {
  if (!g) return nullptr;
  game_object* o = object_handles::Resolve(g->BatHandle);
  if (!o || o->GetType() != kTypeBat) {
    if (forget) g->BatHandle = 0;
    return nullptr;
  }
  return static_cast<bat*>(o);
}

// A text of font 0 and `colour`, drawn but never hit, measured for its text.
void MakeText(text_widget& t, uint32_t id, uint32_t parent, const char16_t* text, uint32_t colour, float scale) {
  SetUpText(t, id, parent, 0, 0, text, scale, colour, kVisibleOnly);
}

const char16_t* Row(int32_t row) { return g_game_system->TextStrings.Get(row); }

void AddBanner(const banner_look& look) {
  const int32_t sw = g_game_system->Config.ScreenWidth;
  const int32_t sh = g_game_system->Config.ScreenHeight;
  text_widget text;
  MakeText(text, kBannerText, kBannerFrame, Row(look.Row), 0xFFFFFFFF, 1.0f);
  const int32_t tw = text.Width, th = text.Height;
  text.X = sw / 2 - tw / 2;
  text.Y = sh / 3;
  // Widened to where the decoration's right rail stands, or the fill would
  // stop short of it for most texts.
  const int32_t fw = DecoratedFrameWidth(tw + look.ExtraWidth), fh = th + 50;
  const int32_t fx = text.X + tw / 2 - fw / 2, fy = text.Y + th / 2 - fh / 2;
  AddMenuFrame(kBannerFrame, SCREEN_PLAY, fx, fy, fw, fh, MENU_FRAME_COLOUR, kVisibleOnly);
  Widgets().Add(text);
  if (g_game_shell) g_game_shell->AddFrameDecoration(kBannerDecoration, kBannerFrame, fx + 1, fy + 1, fw, fh);
}

void SpawnCapsule(uint32_t kind) {
  game* g = Game();
  bat* b = LiveBat(g, false);
  if (!b) return;
  const dReal* p = b->GetPosition();
  if (!p) return;
  world* w = g->World;
  w->Spawn(w->Templates.Find(kind), static_cast<float>(p[0]), static_cast<float>(p[1]), kPlayPlaneZ, 0);
}

void DeveloperKey(play_state* s, uint32_t scan) {
  for (const capsule_key& k : kCapsuleKeys) {
    if (k.Scan == scan) {
      SpawnCapsule(k.Kind);
      return;
    }
  }
  if (scan == SCAN_B) {
    if (game* g = Game()) ++g->SpareBalls;
  } else if (scan == SCAN_N) {
    s->Mode = PLAY_MODE_LEVEL_COMPLETED;
    s->Countdown = 1;
  }
}

// Back to the level editor with the level as it was saved for the test play.
// Should the test level have gone meanwhile, the editor opens on what the
// world holds.
void EndTestPlay() {
  RemoveScreen(SCREEN_PLAY);
  game* g = Game();
  if (!g) return;
  g->SetState(GAME_STOPPED);
  ChangeDirectory(g_game_shell->GameDir.c_str());
  if (LoadLevelWhole(*g, "!test!.lev") != 0) {
    g_game_system->Console.Print(1, "Cannot load level %s", "!test!.lev");
    std::fprintf(stderr, "Zarvo: Cannot load level %s\n", "!test!.lev");
  }
  g_game_shell->CreateEditorDialogs();
}

// The banner's time is over: on to what follows the mode. The play state may be gone afterwards.
void EndBanner(play_state* s) {
  game_shell* shell = g_game_shell;
  switch (s->Mode) {
    case PLAY_MODE_GET_READY: s->SetMode(PLAY_MODE_PLAY); break;
    case PLAY_MODE_LEVEL_COMPLETED:
      if (s->TestPlay) {
        EndTestPlay();
      } else if (shell && shell->NextLevel() == 0) {
        s->SetMode(PLAY_MODE_GET_READY);
      }
      break;
    case PLAY_MODE_GAME_OVER:
      if (s->TestPlay) {
        EndTestPlay();
      } else if (shell) {
        // A lost game ends the episode as if its last level had been played.
        if (shell->CurrentEpisode && shell->CurrentEpisode->LevelList.Begin() != shell->CurrentEpisode->LevelList.End())
          shell->CurrentLevel = shell->CurrentEpisode->LevelList.End() - 1;
        shell->NextLevel();
      }
      break;
    default: break;
  }
}

void OnUpdate(play_state* s) {
  game* g = Game();
  char text[32];
  std::snprintf(text, sizeof text, "%.6i", g ? g->Score : 0);
  SetNarrowText(kScore, text);
  std::snprintf(text, sizeof text, "%i", g ? g->SpareBalls : 0);
  SetNarrowText(kBalls, text);
  if (Widgets().Find(kFps)) {
    std::snprintf(text, sizeof text, "FPS: %.2f", static_cast<double>(g_game_system->Video.Fps));
    SetNarrowText(kFps, text);
  }

  if (s->Mode == PLAY_MODE_PLAY) {
    if (!g) return;
    switch (g->State) {
      case GAME_RUNNING:
        if (s->Countdown > 0) {
          --s->Countdown;
        } else if (bat* b = LiveBat(g, true)) {
          if (g_game_system->Input.Buttons[0] == KEY_HELD) b->OnMessage(OBJECT_FIRE_HELD, 0, 0);
        }
        break;
      case GAME_LEVEL_COMPLETED: s->SetMode(PLAY_MODE_LEVEL_COMPLETED); break;
      case GAME_OVER: s->SetMode(PLAY_MODE_GAME_OVER); break;
      default: break;
    }
    return;
  }
  if (s->Countdown-- == 0) EndBanner(s);
}

void OnLeftButton(play_state* s) {
  if (s->Mode != PLAY_MODE_PLAY) {
    if (s->Countdown < kClickableBelow) s->Countdown = 1;
    return;
  }
  game* g = Game();
  if (!g) return;
  if (g->State == GAME_RUNNING) {
    if (bat* b = LiveBat(g, true)) b->OnMessage(OBJECT_FIRE, 0, 0);
  } else if (g->State == GAME_BALL_LOST) {
    // Serving needs a live bat: the ball is held on it.
    if (bat* b = LiveBat(g, true)) {
      if (g->SpareBalls > 0) g->ServeBall();
      b->Reset();
    }
    s->Countdown = kHoldOff;
    g->SetState(GAME_RUNNING);
  }
}

void OnMouseMove(play_state* s, intptr_t x) {
  if (s->Mode != PLAY_MODE_PLAY && s->Mode != PLAY_MODE_LEVEL_COMPLETED) return;
  game* g = Game();
  bat* b = LiveBat(g, false);
  if (!b) return;
  const float* box = g->World->Box;
  const double span = static_cast<double>(box[3] - box[0]) - 2.0 * kWallThickness;
  b->TargetX = static_cast<float>(kWallThickness + static_cast<double>(x) * span / g_game_system->Video.Width);
}

void OnKeyUp(play_state* s, uint32_t scan) {
  if (scan == SCAN_ESCAPE) {
    if (s->Mode == PLAY_MODE_PLAY) {
      if (game* g = Game()) g->SetState(GAME_STOPPED);
      if (g_game_shell) g_game_shell->CreateGameMenu();
    } else {
      s->Countdown = 1;
    }
  }
  const uint8_t* keys = g_game_system->Input.Keys;
  if (keys[SCAN_LEFT_SHIFT] == KEY_HELD && keys[SCAN_LEFT_CTRL] == KEY_HELD) DeveloperKey(s, scan);
}

}  // namespace

uint32_t LevelBonus(uint32_t play_time_ms, int32_t balls_in_play) {
  const uint32_t time = play_time_ms ? play_time_ms : 1;  // a level won within its first step
  return 10000000u / time + 300u * static_cast<uint32_t>(balls_in_play);
}

play_state* FindPlayState() {
  if (!g_game_system) return nullptr;
  widget* root = g_game_system->Widgets.Find(SCREEN_PLAY);
  return root ? reinterpret_cast<play_state*>(root->UserData) : nullptr;
}

void play_state::SetMode(int32_t mode) {
  if (BannerOf(Mode)) {
    // The frame takes its decoration with it.
    if (widget* text = Widgets().Find(kBannerText)) Widgets().Remove(text);
    if (widget* frame = Widgets().Find(kBannerFrame)) Widgets().Remove(frame);
  }
  Mode = mode;
  game* g = Game();
  if (mode == PLAY_MODE_PLAY) {
    Countdown = kHoldOff;
    if (g) {
      g->Start(g_game_shell->ChosenBat);
      g->SetState(GAME_RUNNING);
    }
    return;
  }
  const banner_look* look = BannerOf(mode);
  if (!look) return;
  AddBanner(*look);
  Countdown = look->Frames;
  if (g_game_shell) g_game_system->Audio.PlayMusic(g_game_shell->Sounds[look->Music], static_cast<uint32_t>(-1));
  if (mode == PLAY_MODE_GET_READY && g) g->SetState(GAME_STOPPED);
  if (mode == PLAY_MODE_LEVEL_COMPLETED && g)
    g->Score = static_cast<int32_t>(static_cast<uint32_t>(g->Score) + LevelBonus(g->PlayTime, g->BallsInPlay));
}

int32_t PlayScreenProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  auto* s = reinterpret_cast<play_state*>(w->UserData);
  switch (message) {
    case WIDGET_CREATE:
      s = new (std::nothrow) play_state(w);
      w->UserData = reinterpret_cast<uintptr_t>(s);
      w->SetFocus();
      if (s) {
        s->TestPlay = static_cast<uint32_t>(p1);
        s->SetMode(PLAY_MODE_GET_READY);
      }
      break;
    case WIDGET_DESTROY:
      w->KillFocus();
      delete s;
      w->UserData = 0;
      break;
    case WIDGET_UPDATE:
      if (s) OnUpdate(s);
      break;
    case WIDGET_LBUTTONDOWN:
      if (s) OnLeftButton(s);
      break;
    case WIDGET_MOUSEMOVE:
      if (s) OnMouseMove(s, p1);
      break;
    case WIDGET_KEYUP:
      if (s) OnKeyUp(s, static_cast<uint32_t>(p1));
      break;
    default: break;
  }
  return WidgetProc(w, message, p1, p2);
}

uint8_t game_shell::CreateGameDialogs(uint32_t test_play) {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Game dialogs initialisation");
  sys.Video.CursorVisible = 0;
  const int32_t vw = sys.Video.Width;

  world_view_widget view(Game ? Game->World : nullptr, sys.Config.PerspectiveEffect);
  view.Id = kView;
  view.ParentId = SCREEN_PLAY;
  view.Width = vw;
  view.Height = sys.Video.Height;
  sys.Widgets.Add(view);

  widget root;
  root.Id = SCREEN_PLAY;
  root.Proc = PlayScreenProc;
  root.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  root.Width = vw;
  root.Height = sys.Video.Height;
  sys.Widgets.Add(root, static_cast<intptr_t>(test_play));

  char16_t buffer[16];
  text_widget score_label;
  MakeText(score_label, kScoreLabel, SCREEN_PLAY, Row(41), kHudColour, 1.0f);
  score_label.X = 10;
  score_label.Y = 10;
  sys.Widgets.Add(score_label);
  text_widget score;
  MakeText(score, kScore, SCREEN_PLAY, WidenText("0000", buffer, 16), kHudColour, 1.0f);
  score.X = 20 + score_label.Width;
  score.Y = 10;
  sys.Widgets.Add(score);
  text_widget balls_label;
  MakeText(balls_label, kBallsLabel, SCREEN_PLAY, Row(7), kHudColour, 1.0f);
  balls_label.X = vw - 130;
  balls_label.Y = 10;
  sys.Widgets.Add(balls_label);
  text_widget balls;
  MakeText(balls, kBalls, SCREEN_PLAY, WidenText("0", buffer, 16), kHudColour, 1.0f);
  balls.X = vw - 120 + balls_label.Width;
  balls.Y = 10;
  sys.Widgets.Add(balls);
  if (sys.Config.VideoFlags & VIDEO_FRAME_RATE) {
    text_widget fps;
    MakeText(fps, kFps, SCREEN_PLAY, WidenText("FPS: 00.00", buffer, 16), kHudColour, 0.7f);
    fps.X = vw / 2 - fps.Width / 2;
    fps.Y = 10;
    sys.Widgets.Add(fps);
  }
  return 0;
}
