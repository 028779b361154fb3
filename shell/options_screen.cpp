// The options screen: the sound-effect and music volumes in 3 dB steps from
// -30 dB to full volume. Each arrow click stores the setting in the
// configuration (written at exit), applies it to the audio system at once,
// redraws the level bar and plays the click at the new volume. A new setting
// always starts from the audio system's volume, not from the stored one.
#include "engine/game_system.h"
#include "engine/input_system.h"
#include "engine/widget_system.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/screens.h"

namespace {

constexpr uint32_t kFrame = 0x701;
constexpr uint32_t kBack = 0x702;
constexpr uint32_t kHighlight = 0x703;
constexpr uint32_t kSoundLabel = 0x704;
constexpr uint32_t kSoundUp = 0x705;
constexpr uint32_t kSoundDown = 0x706;
constexpr uint32_t kSoundBar = 0x707;
constexpr uint32_t kMusicLabel = 0x708;
constexpr uint32_t kMusicUp = 0x709;
constexpr uint32_t kMusicDown = 0x70a;
constexpr uint32_t kMusicBar = 0x70b;
constexpr uint32_t kView = 0x70c;
constexpr uint32_t kBadge = 0x70d;
// The decoration's 24 pieces take the ids from here up to 0x72B; new ids must stay outside that
// run.
constexpr uint32_t kDecoration = 0x714;

constexpr int32_t IMAGE_ARROW_LEFT = 179;
constexpr int32_t IMAGE_ARROW_RIGHT = 180;
constexpr int32_t kTextSound = 33;
constexpr int32_t kTextMusic = 34;
constexpr int32_t kTextBack = 35;
constexpr uint32_t kBarColour = 0x28FFFFFF;

// Volumes are counted in hundredths of a decibel, so 300 is the 3 dB step. From -3000 to 0 there
// are ten steps, hence eleven levels.
constexpr int32_t kVolumeStep = 300;
constexpr int32_t kVolumeLowest = -3000;
constexpr int32_t kVolumeHighest = 0;

widget_system& Widgets() { return g_game_system->Widgets; }

// "system.ini" can hold any number; the screen only shows and sets what its
// arrows can reach, so a bar stays on its track.
int32_t OnTrack(int64_t volume) {
  if (volume > kVolumeHighest) return kVolumeHighest;
  if (volume < kVolumeLowest) return kVolumeLowest;
  return static_cast<int32_t>(volume);
}

// Full volume gives 3000 * 0.045 = 135 pixels and the lowest gives 0. One step is 13.5 pixels and
// fractions are cut off, so -300 gives 121. Because OnTrack clamps first, the width can be neither
// negative nor above 135.
int32_t BarWidth(int32_t volume) {
  const float scale = 0.045f;
  return static_cast<int32_t>(static_cast<float>(OnTrack(volume) - kVolumeLowest) * scale);
}

void AddArrow(uint32_t id, int32_t image, int32_t x, int32_t y) {
  image_widget arrow;
  arrow.Id = id;
  arrow.ParentId = kFrame;
  arrow.Proc = ImageWidgetProc;
  arrow.Texture = g_game_shell->Images[image];
  arrow.Colour = 0xFFFFFFFF;
  arrow.Flags = WIDGET_ENABLED | WIDGET_VISIBLE;
  arrow.X = x;
  arrow.Y = y;
  arrow.Width = 16;
  arrow.Height = 48;
  Widgets().Add(arrow);
}

void AddLabel(uint32_t id, int32_t row, int32_t x, int32_t y) {
  text_widget label;
  label.Id = id;
  label.ParentId = kFrame;
  label.Proc = TextWidgetProc;
  label.Font = 0;
  label.Scale = 1.0f;
  label.Colour = 0xFFFFFFFF;
  label.Flags = WIDGET_VISIBLE;
  label.SetText(g_game_system->TextStrings.Get(row));
  label.X = x;
  label.Y = y;
  // Position and size follow SetText so that the fixed size replaces the measured one.
  label.Width = MENU_BUTTON_WIDTH;
  label.Height = MENU_BUTTON_HEIGHT;
  Widgets().Add(label);
}

void SetBar(uint32_t id, int32_t volume) {
  widget* w = Widgets().Find(id);
  if (!w || w->GetType() != WIDGET_TYPE_FRAME) return;
  // X is left alone, so the bar grows and shrinks at its right end. The new width needs the
  // geometry rebuilt.
  w->Width = BarWidth(volume);
  static_cast<frame_widget*>(w)->BuildGeometry();
}

// The sum is formed in 64 bits, so a volume near the limits of int32_t cannot overflow before
// OnTrack clamps it.
int32_t Stepped(int32_t volume, int32_t step) { return OnTrack(static_cast<int64_t>(volume) + step); }

// Expects one of the four arrow ids: anything else would count as music down, which is why
// OptionsProc asks IsArrow first. A volume between the usual levels keeps its offset, -1000 going
// up to -700, until a step is clamped at an end of the range.
void ChangeVolume(uint32_t arrow) {
  game_system& sys = *g_game_system;
  const int32_t step = (arrow == kSoundUp || arrow == kMusicUp) ? kVolumeStep : -kVolumeStep;
  if (arrow == kSoundUp || arrow == kSoundDown) {
    sys.Config.SoundVolume = Stepped(sys.Audio.SoundVolume, step);
    sys.Audio.SetSoundVolume(sys.Config.SoundVolume);
    SetBar(kSoundBar, sys.Config.SoundVolume);
  } else {
    sys.Config.MusicVolume = Stepped(sys.Audio.MusicVolume, step);
    sys.Audio.SetMusicVolume(sys.Config.MusicVolume);
    SetBar(kMusicBar, sys.Config.MusicVolume);
  }
  // Stays after SetSoundVolume, or the click would be heard at the old volume. The music arrows
  // click too.
  sys.Audio.PlaySound(g_game_shell->Sounds[SOUND_CLICK], 1);
}

bool IsArrow(uint32_t id) { return id == kSoundUp || id == kSoundDown || id == kMusicUp || id == kMusicDown; }

// An arrow lights up its whole row: the highlight keeps its x.
void ShowRowHighlight(uint32_t id) {
  widget* h = Widgets().Find(kHighlight);
  const widget* choice = Widgets().Find(id);
  if (!h || !choice || h->GetType() != WIDGET_TYPE_FRAME) return;
  // Arrows are 48 high and share their top with the 50-pixel highlight, at cy - 142 for sound. The
  // back button at cy + 25 gets the 5-pixel lift ShowHighlight uses by default, which puts the
  // highlight at cy + 20.
  h->Y = id == kBack ? choice->Y - 5 : choice->Y;
  static_cast<frame_widget*>(h)->BuildGeometry();
  h->Flags = WIDGET_VISIBLE;
}

int32_t OptionsProc(widget* w, uint32_t message, intptr_t p1, intptr_t p2) {
  switch (message) {
    case WIDGET_NOTIFY: {
      const uint32_t sender = static_cast<uint32_t>(p2);
      if (p1 == WIDGET_LBUTTONDOWN && IsArrow(sender)) {
        ChangeVolume(sender);
      } else if (p1 == WIDGET_LBUTTONDOWN && sender == kBack) {
        ReturnToMainMenu(SCREEN_OPTIONS);
      } else if (p1 == WIDGET_MOUSEENTER && (IsArrow(sender) || sender == kBack)) {
        ShowRowHighlight(sender);
      } else if (p1 == WIDGET_MOUSELEAVE) {
        // No check of the sender is needed: hiding only clears the flags, and a highlight that is
        // already hidden stays as it is.
        HideHighlight(kHighlight);
      }
      break;
    }
    case WIDGET_KEYUP:
      if (static_cast<uint32_t>(p1) == SCAN_ESCAPE) {
        ReturnToMainMenu(SCREEN_OPTIONS);
      }
      break;
    default: break;
  }
  // Creation and destruction have no case above; MenuRootProc handles them. It also gives the root
  // the key focus, which the Escape case relies on.
  return MenuRootProc(w, message, p1, p2);
}

}  // namespace

uint8_t game_shell::CreateOptionsDialog() {
  game_system& sys = *g_game_system;
  sys.Console.Print(1, "Options dialog initialisation");
  sys.Video.CursorVisible = 1;
  const int32_t cx = sys.Config.ScreenWidth / 2;
  const int32_t cy = sys.Config.ScreenHeight / 2;

  AddMenuBackground(kView, SCREEN_OPTIONS);
  AddScreenRoot(SCREEN_OPTIONS, OptionsProc);
  AddMenuFrame(kFrame, SCREEN_OPTIONS, cx - 100, cy - 195, 200, 270, MENU_FRAME_COLOUR,
               WIDGET_ENABLED | WIDGET_VISIBLE);
  // The y of 0 is a placeholder, as the frame starts hidden and ShowRowHighlight sets Y before
  // showing it. The x is final, because nothing here changes it later.
  AddMenuFrame(kHighlight, kFrame, cx - 100, 0, 200, 50, MENU_HIGHLIGHT_COLOUR, 0);
  AddLabel(kSoundLabel, kTextSound, cx - 90, cy - 185);
  AddArrow(kSoundDown, IMAGE_ARROW_LEFT, cx - 90, cy - 142);
  AddArrow(kSoundUp, IMAGE_ARROW_RIGHT, cx + 71, cy - 142);
  // At full volume the bar runs from cx - 69 to cx + 66, which leaves 5 pixels to the arrow on
  // either side. Changing the scale in BarWidth means moving the right arrow as well.
  AddMenuFrame(kSoundBar, kFrame, cx - 69, cy - 142, BarWidth(sys.Audio.SoundVolume), 48, kBarColour, WIDGET_VISIBLE);
  // The music row repeats the sound row 100 pixels lower.
  AddLabel(kMusicLabel, kTextMusic, cx - 90, cy - 85);
  AddArrow(kMusicDown, IMAGE_ARROW_LEFT, cx - 90, cy - 42);
  AddArrow(kMusicUp, IMAGE_ARROW_RIGHT, cx + 71, cy - 42);
  AddMenuFrame(kMusicBar, kFrame, cx - 69, cy - 42, BarWidth(sys.Audio.MusicVolume), 48, kBarColour, WIDGET_VISIBLE);
  AddMenuButton(kBack, kFrame, cx - 90, cy + 25, kTextBack);
  AddFrameDecoration(kDecoration, kFrame, cx - 100, cy - 194, 200, 270);
  AddBadge(kBadge, SCREEN_OPTIONS);
  return 0;
}
