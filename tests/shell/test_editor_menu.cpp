#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "editor_fixture.h"
#include "platform/clock.h"
#include "shell/play_screen.h"
#include "world/brick.h"
#include "world/object_handles.h"

using namespace editor_test;

namespace {

// The ids do not follow the screen order: Play, the top item, is 0x907, while Resume, the seventh,
// is 0x902. kHighlight is the widget moved to the hovered item, not an item itself.
constexpr uint32_t kPlay = 0x907, kSave = 0x903, kLoad = 0x904, kClear = 0x905, kBackground = 0x908,
                   kPerspective = 0x909, kResume = 0x902, kExit = 0x906, kHighlight = 0x910;

// What a level holds, object by object: kind, place, colour.
using object_row = std::tuple<uint32_t, float, float, float, uint32_t>;
// Rows come in list order, so two snapshots match only when the objects also stand in the same
// sequence. Rotation, scale, image and joints are left out; a test that cares about them has to
// look at the objects.
std::vector<object_row> Rows(const world& w) {
  std::vector<object_row> rows;
  for (const game_object* o = w.Objects.Begin(); o != w.Objects.End(); o = o->Next) {
    const dReal* p = o->GetPosition();
    rows.emplace_back(o->Template ? o->Template->KindId : 0, static_cast<float>(p[0]), static_cast<float>(p[1]),
                      static_cast<float>(p[2]), o->Colour);
  }
  return rows;
}

// The editor with a brick, a pendulum and a backdrop picture placed, and its menu open.
class EditorMenu : public editor_fixture {
 protected:
  void SetUp() override {
    editor_fixture::SetUp();
    StartLog();
    Open();
    Brick = Spawn(0x111, 5.05f, 6.05f);
    Spawn(0x116, 7.05f, 6.05f);
    Spawn(0x731, 9.05f, 3.05f, 7.0f);
    Before = Rows(World());
    Key(WIDGET_KEYUP, kKeyEscape);
    // A fatal failure in SetUp keeps googletest from running the test body, so no test clicks in a
    // menu that did not open.
    ASSERT_TRUE(Has(SCREEN_EDITOR_MENU));
  }
  // The item's click where it stands; the proc's answer.
  int32_t Click(uint32_t item) {
    // The item is named by its id in a notification to the menu's proc, not found from the cursor,
    // which is only set to agree with it. A missing widget records a failure and gives -2 instead
    // of following a null pointer.
    const widget* w = W(item);
    EXPECT_NE(w, nullptr) << std::hex << item;
    if (!w) return -2;
    System.Input.CursorX = w->X + 20;
    System.Input.CursorY = w->Y + 20;
    return System.Widgets.Send(SCREEN_EDITOR_MENU, WIDGET_NOTIFY, WIDGET_LBUTTONDOWN, item);
  }
  // The menu again after a command closed it: the editor has the keys back
  // from its next mouse message on.
  void Reopen() {
    Update();
    MoveTo(700, 500);
    Key(WIDGET_KEYUP, kKeyEscape);
    ASSERT_TRUE(Has(SCREEN_EDITOR_MENU));
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : LogLines())
      if (l == line) return true;
    return false;
  }
  // A level other than the edited one, written to `name` in the scratch folder.
  std::string WriteOtherLevel(const char* name) {
    // A second game with its own world leaves the edited level alone. The fixture places no 0x142,
    // so counting that kind tells which level is loaded.
    game other;
    other.World->Spawn(other.World->Templates.Find(0x142), 3.05f, 7.05f, 3.84f, 0);
    const std::string path = Scratch / name;
    EXPECT_EQ(other.SaveLevel(path.c_str(), nullptr), 0);
    return path;
  }

  // Points into the edited world, so it must not be followed once a command has cleared or
  // reloaded the objects.
  game_object* Brick = nullptr;
  std::vector<object_row> Before;
};

}  // namespace

TEST_F(EditorMenu, ItemsInTheirOrderWithTheHighlight) {
  EXPECT_TRUE(Logged("Editor menu dialogs initialisation"));
  EXPECT_EQ(System.Widgets.Focus, SCREEN_EDITOR_MENU);
  const auto* frame = static_cast<frame_widget*>(W(0x901));
  EXPECT_EQ(frame->X, 300);
  EXPECT_EQ(frame->Y, 55);
  EXPECT_EQ(frame->Width, 200);
  EXPECT_EQ(frame->Height, 430);
  EXPECT_EQ(frame->BorderColour, 0xFFFFFFFFu);
  EXPECT_EQ(frame->BorderWidth, 2);
  const std::pair<uint32_t, const char16_t*> items[] = {{kPlay, u"Play"},
                                                        {kSave, u"Save"},
                                                        {kLoad, u"Load"},
                                                        {kClear, u"Clear"},
                                                        {kBackground, u"Background"},
                                                        {kPerspective, u"Perspective"},
                                                        {kResume, u"Resume"},
                                                        {kExit, u"Exit"}};
  // Items stand 50 pixels apart: Play at 65, Exit at 65 + 50 * 7 = 415, inside the frame that ends
  // at 55 + 430 = 485.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(items[i].first), items[i].second);
    EXPECT_EQ(W(items[i].first)->X, 310);
    EXPECT_EQ(W(items[i].first)->Y, 65 + 50 * i);
    EXPECT_EQ(W(items[i].first)->Width, 200);
  }
  // Entering an item moves the highlight there and shows it; leaving clears its flags. Load is the
  // third item, so y is 65 + 50 * 2 = 165, and x is the frame's 300, not the text's 310.
  System.Widgets.Send(SCREEN_EDITOR_MENU, WIDGET_NOTIFY, WIDGET_MOUSEENTER, kLoad);
  EXPECT_EQ(W(kHighlight)->X, 300);
  EXPECT_EQ(W(kHighlight)->Y, 165);
  EXPECT_EQ(W(kHighlight)->Flags, static_cast<uint32_t>(WIDGET_VISIBLE));
  System.Widgets.Send(SCREEN_EDITOR_MENU, WIDGET_NOTIFY, WIDGET_MOUSELEAVE, kLoad);
  EXPECT_EQ(W(kHighlight)->Flags, 0u);
  Click(kResume);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_TRUE(Has(SCREEN_EDITOR));
  EXPECT_EQ(Rows(World()), Before);
}

TEST_F(EditorMenu, CancelledChoicesKeepTheMenuAndTheLevel) {
  // One cancel for each of the two dialogs that the clicks below open.
  Chooser.Cancel();
  Chooser.Cancel();
  EXPECT_EQ(Click(kSave), 0);
  EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
  EXPECT_EQ(Click(kLoad), 0);
  EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
  ASSERT_EQ(Chooser.Requests.size(), 2u);
  EXPECT_EQ(Chooser.Requests[0].Kind, FILE_DIALOG_SAVE);
  EXPECT_EQ(Chooser.Requests[0].Title, "Save Level");
  EXPECT_EQ(Chooser.Requests[0].Pattern, "*.lev");
  EXPECT_EQ(Chooser.Requests[1].Kind, FILE_DIALOG_OPEN);
  EXPECT_EQ(Chooser.Requests[1].Title, "Load Level");
  EXPECT_EQ(Rows(World()), Before);
  // Escape still closes it.
  Key(WIDGET_KEYUP, kKeyEscape);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
}

TEST_F(EditorMenu, SavePutsTheExtensionOnAndLoadBringsTheLevelBack) {
  ASSERT_EQ(mkdir((Scratch / "a.b").c_str(), 0755), 0);
  // The extension is looked for only after the last slash: "a.b/foo" has none and gets ".lev"
  // added, "notes.txt" has its ending replaced, and "again.lev" stays as it is.
  const std::pair<const char*, const char*> names[] = {
      {"level1", "level1.lev"}, {"a.b/foo", "a.b/foo.lev"}, {"notes.txt", "notes.lev"}, {"again.lev", "again.lev"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.first);
    if (!Has(SCREEN_EDITOR_MENU)) Reopen();
    Chooser.Answer(Scratch / n.first);
    EXPECT_EQ(Click(kSave), 0);
    EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
    ASSERT_TRUE(files_test::Exists(Scratch / n.second));
    // A separate game reads the file, so the comparison rests on what was written and not on the
    // world being edited.
    game back;
    ASSERT_EQ(back.LoadLevel((Scratch / n.second).c_str(), nullptr), 0);
    EXPECT_EQ(Rows(*back.World), Before);
  }
  // This file would exist if the dot in the folder name "a.b" had been taken for the start of an
  // extension.
  EXPECT_FALSE(files_test::Exists(Scratch / "a.lev"));

  // Clear, then Load: the level as saved, its images as its kinds have them.
  Reopen();
  // An image set by hand does not survive save and load: afterwards each object has its template's
  // image. Rows holds no images, hence the loop at the end.
  Brick->Image = 30;
  Chooser.Answer(Scratch / "level1.lev");
  Click(kSave);
  Reopen();
  Click(kClear);
  EXPECT_NE(Rows(World()), Before);
  Reopen();
  Chooser.Answer(Scratch / "level1.lev");
  EXPECT_EQ(Click(kLoad), 0);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_EQ(Rows(World()), Before);
  for (const game_object* o = World().Objects.Begin(); o != World().Objects.End(); o = o->Next)
    EXPECT_EQ(o->Image, o->Template->Image);
}

TEST_F(EditorMenu, SavesThatCannotBeWrittenAreSaidAndChangeNothing) {
  ASSERT_EQ(mkdir((Scratch / "taken.lev").c_str(), 0755), 0);
  ASSERT_TRUE(files_test::WriteAll(Scratch / "taken.lev/inside", files_test::bytes{1, 2, 3}));
  const std::string long_name = Scratch / std::string(300, 'n');
  struct bad_save {
    const char* Name;
    std::string Chosen;
    std::string Line;  // the log line
  };
  const bad_save cases[] = {
      {"missing folder", Scratch / "nowhere/level", "Cannot save level " + (Scratch / "nowhere/level.lev")},
      {"read-only place", "/proc/zarvo-level", "Cannot save level /proc/zarvo-level.lev"},
      {"too long a name", long_name, "Cannot save level " + long_name + ".lev"},
      {"a folder of that name", Scratch / "taken", "Cannot save level " + (Scratch / "taken.lev")},
      {"no characters", "", "Cannot save level without a file name: ''"},
      {"a folder, no file", Scratch.Path + "/", "Cannot save level without a file name: '" + Scratch.Path + "/'"},
      {"the folder above", Scratch / "..", "Cannot save level without a file name: '" + (Scratch / "..") + "'"},
  };
  for (const bad_save& c : cases) {
    SCOPED_TRACE(c.Name);
    Chooser.Answer(c.Chosen);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Click(kSave), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zarvo: " + c.Line + "\n");
    EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
    EXPECT_TRUE(Logged(c.Line));
    EXPECT_EQ(Rows(World()), Before);
  }
  files_test::bytes inside;
  ASSERT_TRUE(files_test::ReadAll(Scratch / "taken.lev/inside", &inside));
  EXPECT_EQ(inside, (files_test::bytes{1, 2, 3}));
  EXPECT_FALSE(files_test::Exists(Scratch / "nowhere"));
  EXPECT_FALSE(files_test::Exists(Scratch / ".lev"));
}

// A level the writer refuses (here a brick grown past what a level holds, as
// no editor gesture makes it) is said with the writer's reason, and no file
// is left behind.
TEST_F(EditorMenu, ARefusedSaveSaysWhyOnStderr) {
  Brick->Scale = 500.0f;
  const std::string path = Scratch / "refused.lev";
  Chooser.Answer(path);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Click(kSave), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("Zarvo: Cannot save level " + path + " (Cannot save level: object of kind 0x111", 0), 0u)
      << said;
  EXPECT_NE(said.find("its scale lies outside 0 to 100)\n"), std::string::npos) << said;
  EXPECT_TRUE(Logged("Cannot save level " + path));
  EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
  EXPECT_FALSE(files_test::Exists(path));
  EXPECT_EQ(files_test::Names(Scratch.Path), std::vector<std::string>{"console.log"});
}

TEST_F(EditorMenu, BrokenLevelsAreRefusedAndTheEditedLevelStays) {
  const std::string good = WriteOtherLevel("good.lev");
  files_test::bytes level;
  ASSERT_TRUE(files_test::ReadAll(good, &level));
  // Cut in the grid, or in the objects, which a load empties the world for.
  files_test::bytes cut_early(level.begin(), level.begin() + 300);
  files_test::bytes cut_late(level.begin(), level.end() - 10);
  files_test::bytes other_version = level;
  other_version[0] = 2;
  // The right version words, then noise where the objects should be.
  files_test::bytes garbage = level;
  for (size_t i = level.size() - 100; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  struct bad_load {
    const char* Name;
    files_test::bytes Bytes;
  };
  const bad_load cases[] = {{"cut_early.lev", cut_early},
                            {"cut_late.lev", cut_late},
                            {"version2.lev", other_version},
                            {"garbage.lev", garbage},
                            {"empty.lev", {}}};
  for (const bad_load& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(files_test::WriteAll(Scratch / c.Name, c.Bytes));
    Chooser.Answer(Scratch / c.Name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Click(kLoad), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zarvo: Cannot load level " + (Scratch / c.Name) + "\n");
    EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
    EXPECT_TRUE(Logged("Cannot load level " + (Scratch / c.Name)));
    EXPECT_EQ(Rows(World()), Before);
    files_test::bytes after;
    ASSERT_TRUE(files_test::ReadAll(Scratch / c.Name, &after));
    EXPECT_EQ(after, c.Bytes);
  }
  // A file that cannot be opened at all is refused the same way.
  for (const std::string& missing : {Scratch / "missing.lev", Scratch.Path}) {
    Chooser.Answer(missing);
    Click(kLoad);
    EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
    EXPECT_TRUE(Logged("Cannot load level " + missing));
    EXPECT_EQ(Rows(World()), Before);
  }
  // The good one replaces the edited level.
  Chooser.Answer(good);
  Click(kLoad);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_EQ(CountKind(0x142), 1u);
  EXPECT_EQ(CountKind(0x111), 0u);
}

TEST_F(EditorMenu, PlayStartsFromTheSavedTestLevelInTheGameDirectory) {
  // The pendulum was hung where it was made; the editor moved it since.
  Key(WIDGET_KEYUP, kKeyEscape);
  Update();
  // The three walls come first in the list, then the brick, then the pendulum, so four steps lead
  // to it. The assertion below catches a changed order before the wrong object is grabbed.
  game_object* pendulum = World().Objects.Begin()->Next->Next->Next->Next;
  ASSERT_EQ(pendulum->Template->KindId, 0x116u);
  Grab(pendulum);
  MoveTo(PixelX(8.0), PixelY(4.0));
  Mouse(WIDGET_LBUTTONUP, PixelX(8.0), PixelY(4.0));
  Key(WIDGET_KEYUP, kKeyEscape);
  ASSERT_TRUE(Has(SCREEN_EDITOR_MENU));
  dVector3 a1, a2;
  // ODE reports the joint's point as seen from each of its two sides, and they coincide while the
  // joint holds. The drag carried one side along by about one unit in x and two in y.
  dJointGetBallAnchor(dBodyGetJoint(pendulum->Body, 0), a1);
  dJointGetBallAnchor2(dBodyGetJoint(pendulum->Body, 0), a2);
  ASSERT_GT(std::fabs(a1[0] - a2[0]) + std::fabs(a1[1] - a2[1]), 0.5);  // the far anchor stayed behind

  // The pendulum has moved since SetUp, so this snapshot and not Before is the level to expect
  // from here on.
  const std::vector<object_row> edited = Rows(World());
  // The test level still has to appear in the scratch folder; a name taken relative to the current
  // folder would miss it.
  SetCurrentDirectory("/");  // wherever the chooser left the current folder
  Click(kPlay);
  ASSERT_TRUE(files_test::Exists(Scratch / "!test!.lev"));
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_FALSE(Has(SCREEN_EDITOR));
  ASSERT_NE(FindPlayState(), nullptr);
  EXPECT_EQ(FindPlayState()->TestPlay, 1u);
  EXPECT_EQ(Rows(World()), edited);
  // The world plays the level as a load gives it: both anchors where the pendulum hangs now.
  game_object* played = World().Objects.Begin()->Next->Next->Next->Next;
  // Looked up again by its place in the list, because the play runs on loaded objects and the
  // earlier pointer does not stand for them.
  ASSERT_EQ(played->Template->KindId, 0x116u);
  ASSERT_EQ(dBodyGetNumJoints(played->Body), 1);
  dJointGetBallAnchor(dBodyGetJoint(played->Body, 0), a1);
  dJointGetBallAnchor2(dBodyGetJoint(played->Body, 0), a2);
  EXPECT_NEAR(a1[0], a2[0], 1e-4);
  EXPECT_NEAR(a1[1], a2[1], 1e-4);

  // The end of the test play brings the editor back with the level as saved.
  Update();
  Key(WIDGET_KEYUP, kKeyEscape);  // past Get Ready
  Update();
  Update();
  ASSERT_EQ(FindPlayState()->Mode, PLAY_MODE_PLAY);
  // Set by hand in place of playing to the end; the updates and the Escape that follow lead back
  // to the editor.
  Shell.Game->State = GAME_OVER;
  Update();
  Key(WIDGET_KEYUP, kKeyEscape);
  Update();
  Update();
  EXPECT_FALSE(Has(SCREEN_PLAY));
  ASSERT_TRUE(Has(SCREEN_EDITOR));
  EXPECT_EQ(Shell.Game->State, GAME_STOPPED);
  EXPECT_EQ(Rows(World()), edited);
}

TEST_F(EditorMenu, PlayThatCannotSaveItsTestLevelStaysInTheMenu) {
  // A read-only game directory: nothing can be made there.
  Shell.GameDir = "/proc";
  Click(kPlay);
  EXPECT_TRUE(Logged("Cannot save level !test!.lev"));
  EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
  EXPECT_FALSE(Has(SCREEN_PLAY));
  EXPECT_EQ(Rows(World()), Before);

  // A full disk: the old test level stays, and is not played in place of the edited one.
  Shell.GameDir = Scratch.Path;
  const std::string stale = WriteOtherLevel("!test!.lev");
  files_test::bytes old;
  ASSERT_TRUE(files_test::ReadAll(stale, &old));
  Shell.Game->CreateStars();  // a level of some size
  Before = Rows(World());
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error the save can notice.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; with the hard limit unchanged the old value can be set again
  // without special rights.
  small.rlim_cur = 4096;  // room for the log, not for the level
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Click(kPlay);
  // Limit and signal handler are put back before the checks, so that the test program's own output
  // is not held to 4096 bytes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(Has(SCREEN_EDITOR_MENU));
  EXPECT_FALSE(Has(SCREEN_PLAY));
  EXPECT_EQ(Rows(World()), Before);
  files_test::bytes after;
  ASSERT_TRUE(files_test::ReadAll(stale, &after));
  EXPECT_EQ(after, old);
}

TEST_F(EditorMenu, ClearBackgroundAndPerspectiveActThenClose) {
  const auto stars = [this] {
    std::vector<uint32_t> handles;
    for (const game_object* o = World().Objects.Begin(); o != World().Objects.End(); o = o->Next)
      if (o->Template->KindId >= 0x701 && o->Template->KindId <= 0x703) handles.push_back(o->Handle);
    return handles;
  };
  Click(kBackground);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  const std::vector<uint32_t> first = stars();
  EXPECT_EQ(first.size(), 60u);
  EXPECT_EQ(CountKind(0x111), 1u);  // placed objects stay
  Reopen();
  Click(kBackground);
  // The second click replaces the stars and does not add to them: the count stays at 60 while the
  // handles differ.
  EXPECT_EQ(stars().size(), 60u);
  EXPECT_NE(stars(), first);

  Reopen();
  game_object* backdrop = World().Objects.Begin();
  while (backdrop->Template->KindId != 0x731) backdrop = backdrop->Next;
  const double z = backdrop->GetPosition()[2];
  Click(kPerspective);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_NE(backdrop->GetPosition()[2], z);
  EXPECT_GT(backdrop->GetPosition()[2], 3.84);  // behind the play plane

  Reopen();
  Click(kClear);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_EQ(World().Objects.Count(), 63u);  // three walls and the stars
  EXPECT_EQ(CountKind(0x111), 0u);
  EXPECT_TRUE(Has(SCREEN_EDITOR));
}

TEST_F(EditorMenu, ExitLeavesForTheMainMenuOverTheMenuLevel) {
  // The main menu's level has to be read from the real game directory; the scratch folder does not
  // hold it.
  Shell.GameDir = ZARVO_GAME_DIR;
  // The handle is kept because it can still be asked about after the object is gone, which the
  // Brick pointer cannot.
  const uint32_t brick = Brick->Handle;
  Click(kExit);
  EXPECT_FALSE(Has(SCREEN_EDITOR_MENU));
  EXPECT_FALSE(Has(SCREEN_EDITOR));
  EXPECT_TRUE(Has(SCREEN_MAIN_MENU));
  EXPECT_EQ(object_handles::Resolve(brick), nullptr);
  EXPECT_GT(World().Objects.Count(), 3u);  // "back.lev"
  EXPECT_EQ(Shell.Game->State, GAME_RUNNING);
  Update();
  EXPECT_EQ(FindEditorView(), nullptr);
}

namespace {

// A chooser that takes its time: two seconds pass while it is open.
class slow_chooser : public file_dialog {
 public:
  explicit slow_chooser(manual_time_source& clock) : Clock(clock) {}
  // False stands for a cancel, so the menu stays open and the Load click can follow the Save click
  // directly.
  bool Choose(uint8_t, const char*, const char*, std::string*) override {
    Clock.AdvanceSeconds(2.0);
    return false;
  }
  manual_time_source& Clock;
};

}  // namespace

TEST_F(EditorMenu, TimeInTheChooserIsNotReplayedAsWorldSteps) {
  manual_time_source clock;
  scoped_time_source installed(clock);
  // The counters are made anew so that they count from the manual clock installed just above.
  Shell.CreateSyncCounters();
  slow_chooser chooser(clock);
  System.FileDialog = &chooser;
  clock.AdvanceMilliseconds(40);
  Click(kSave);
  // Both the 40 ms before the click and the chooser's 2 s are dropped, so no step is due.
  EXPECT_EQ(Shell.FrameCounter.GetDelta(), 0);
  clock.AdvanceMilliseconds(40);
  Click(kLoad);
  clock.AdvanceMilliseconds(20);
  // Only the 20 ms since the second dialog count, and they give one step; the 40 ms before it are
  // gone.
  EXPECT_EQ(Shell.FrameCounter.GetDelta(), 1);
  // The local chooser ends with this test, so the system gets the fixture's chooser back first.
  System.FileDialog = &Chooser;
}
