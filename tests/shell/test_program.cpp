#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/file_handle.h"
#include "engine/game_system.h"
#include "engine/math3d.h"
#include "engine/package_file.h"
#include "platform/events.h"
#include "platform/input_source.h"
#include "platform/instance_lock.h"
#include "platform/render_device.h"
#include "shell/best_scores.h"
#include "shell/game_shell.h"
#include "shell/menu_parts.h"
#include "shell/program_fixture.h"
#include "shell/screens.h"
#include "support/png_bmp.h"
#include "support/tga.h"
#include "world/game.h"
#include "world/game_object.h"
#include "world/object_template.h"
#include "world/world.h"

using files_test::bytes;

namespace {

// The generated package without the named members, stored uncompressed.
bytes PackageWithout(const std::vector<std::string>& left_out) {
  const std::string path = std::string(ZARVO_GAME_DIR) + "/game.dat";
  package_file package(path.c_str(), true);
  std::vector<files_test::zip_member> members;
  for (size_t i = 0; i < package.EntryCount(); ++i) {
    const std::string name = package.EntryAt(i).Name;
    bool skip = false;
    for (const std::string& l : left_out) skip = skip || l == name;
    if (skip) continue;
    // The package-only mode makes the bytes come from the archive at path. Failures are reported
    // with EXPECT because gtest's ASSERT macros need a function that returns void; a member that
    // does not open is then passed over.
    file_handle* f = FileOpenRead(name.c_str(), path.c_str(), FILE_MODE_PACKAGE_ONLY);
    EXPECT_NE(f, nullptr) << name;
    if (!f) continue;
    bytes data(FileGetSize(f));
    EXPECT_TRUE(FileRead(f, data.data(), static_cast<uint32_t>(data.size()), nullptr));
    FileClose(f);
    members.push_back({name, data, 0, "", ""});
  }
  return files_test::BuildZip(members);
}

}  // namespace

using Program = program_fixture;

TEST_F(Program, StartsRunsAndShutsDownInOrder) {
  LinkGameData();
  WriteConfig();
  const program_report r = Run(30);
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(r.Frames, 30u);
  EXPECT_TRUE(Exists("system.ini"));
  EXPECT_TRUE(Exists("players.dat"));
  bytes players;
  ASSERT_TRUE(files_test::ReadAll(Path("players.dat"), &players));
  // A saved list without records is just its count, a 32-bit zero.
  EXPECT_EQ(players, bytes({0, 0, 0, 0}));

  // Log lines are compared whole, so each string has to match the program's spelling letter for
  // letter. The order is part of the check: the shell is taken down before the video, input and
  // audio systems.
  const std::vector<std::string> wanted = {
      "Loading text strings",          "Check DirectX Version",      "Initializing video system",
      "Intializing input system",      "Initializing audio system",  "Start game shell initialisation",
      "Start surfaces initialisation", "Start fonts initialisation", "Start sounds initialisation",
      "Create sync counters",          "Init players list",          "Start textures initialisation",
      "Start deinit game shell",       "Save players list",          "Destroy game",
      "Destroy sync counters",         "Release surfaces",           "Saving configuration",
      "Deintializing video system",    "Deintializing input system", "Deintializing audio system"};
  const std::vector<std::string> log = Log();
  // Looks for the wanted lines in this order while letting other lines stand between them. If
  // "Save players list" were absent or came too early, at would stop at 13 and the message would
  // name that line.
  size_t at = 0;
  for (const std::string& line : log)
    if (at < wanted.size() && line == wanted[at]) ++at;
  EXPECT_EQ(at, wanted.size()) << "missing or out of order: " << (at < wanted.size() ? wanted[at] : "");
  fprintf(stderr, "start-up to the end of the shell's start-up: %.3f s\n", r.StartupSeconds);
}

TEST_F(Program, StateDuringTheRun) {
  LinkGameData();
  WriteConfig();
  // Plain files beside the program replace the package's: all black, to
  // tell which entries keep black opaque.
  const std::vector<uint32_t> black(160 * 120, 0xFF000000);
  ASSERT_TRUE(files_test::WriteAll(Path("baticon01.tga"), test_tga::Encode(160, 120, black)));
  ASSERT_TRUE(files_test::WriteAll(Path("logo.tga"), test_tga::Encode(160, 120, black)));
  // 1 is neither of the two expected pixels, 0xFF000000 and 0, so the checks fail if the callback
  // did not get as far as reading them.
  uint32_t unkeyed = 1, keyed = 1;
  uint32_t ticks_seen = 0;
  size_t images = 0, icons = 0;
  bool services = false, has_game = false;
  size_t episodes = 0, levels = 0;
  const program_report r = Run(12, [&](uint64_t pass) {
    // Pass 11 is the last of the 12, so the counts are taken once, with start-up long finished and
    // the shell still alive.
    if (pass != 11) return;
    ASSERT_NE(g_game_shell, nullptr);
    ticks_seen = g_game_shell->TickCount;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
      if (!g_game_shell->Images[i]) continue;
      ++images;
      if (IsIconEntry(i)) {
        ++icons;
        EXPECT_EQ(g_game_shell->Images[i]->Width(), 48);
      }
    }
    services = g_game_system->Widgets.Services != nullptr;
    has_game = g_game_shell->Game != nullptr;
    episodes = g_game_shell->Episodes.Size();
    for (const episode& e : g_game_shell->Episodes) levels += e.LevelList.Size();
    EXPECT_EQ(g_game_shell->CurrentEpisode, g_game_shell->Episodes.Begin());
    unkeyed = g_game_shell->Images[220]->Pixels()[0];
    keyed = g_game_shell->Images[185]->Pixels()[0];
    EXPECT_EQ(g_game_system->ExeDirectory, Dir);
    EXPECT_EQ(g_game_system->Video.Width, 640);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  // One 20 ms tick before each of the 11 frames that ran by then.
  EXPECT_EQ(ticks_seen, 11u);
  EXPECT_EQ(images, static_cast<size_t>(IMAGE_COUNT));
  EXPECT_EQ(icons, g_icon_entry_count);
  EXPECT_TRUE(services);
  EXPECT_TRUE(has_game);
  // The generated episodes, once the data has them: at least two of eight levels.
  if (PathExists((std::string(ZARVO_GAME_DIR) + "/Levels").c_str())) {
    EXPECT_GE(episodes, 2u);
    EXPECT_GE(levels, 16u);
  }
  EXPECT_EQ(unkeyed, 0xFF000000u);
  EXPECT_EQ(keyed, 0u);
}

TEST_F(Program, CloseBoxEndsTheLoopThroughTheShutdown) {
  LinkGameData();
  WriteConfig();
  // A limit of 0 lets the loop go on until something ends it, here the close event. It arrives
  // before the frame of pass 4, so passes 0 to 3 give the 4 frames expected.
  const program_report r = Run(0, [](uint64_t pass) {
    if (pass == 4) HandleProgramEvent(platform_event{EVENT_CLOSE});
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(r.Frames, 4u);
  EXPECT_TRUE(Exists("system.ini"));
  EXPECT_TRUE(Exists("players.dat"));
}

// The window leaves the screen as the game ends, before shutdown waits for
// the last sounds to fade, whether the close box or the exit screen ends it.
TEST_F(Program, WindowIsOffTheScreenWhenShutdownWaitsForTheSounds) {
  LinkGameData();
  WriteConfig();
  scripted_input_source source;
  Input = &source;
  const struct {
    const char* Name;
    std::function<void(uint64_t)> End;
  } ways[] = {
      {"close box",
       [](uint64_t pass) {
         if (pass == 4) HandleProgramEvent(platform_event{EVENT_CLOSE});
       }},
      {"exit screen",
       [&source](uint64_t pass) {
         if (pass == 3) {
           RemoveScreen(SCREEN_MAIN_MENU);
           g_game_shell->CreateOutroScreen();
         }
         if (pass == 6) source.KeyEdge(0x39, true), source.KeyEdge(0x39, false);  // a tap of Space
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    // The start values are the opposite of what the checks want, so a hook or pass that did not
    // run cannot make them succeed. They are declared inside the loop so that the second way does
    // not inherit results from the first.
    bool shown_while_running = false, silent = true, waited = false, shown_at_wait = true, open_at_wait = false;
    // Called at the point where shutdown would wait for the sounds, the one moment when the window
    // can be seen hidden but still open.
    AtShutdownWait = [&] {
      waited = true;
      shown_at_wait = g_game_system->Window.IsShown();
      open_at_wait = g_game_system->Window.IsOpen();
    };
    const program_report r = Run(40, [&](uint64_t pass) {
      if (pass == 2) {
        shown_while_running = g_game_system->Window.IsShown();
        silent = g_game_system->Audio.Disabled != 0;
      }
      way.End(pass);
    });
    ASSERT_EQ(r.Outcome, PROGRAM_RAN);
    // Both ways act by pass 6, well under the limit of 40, so a count below 10 tells an early end
    // from a run that merely used up its passes.
    EXPECT_LT(r.Passes, 10u) << "the game ended by the way tried, not by the pass limit";
    EXPECT_TRUE(shown_while_running);
    EXPECT_EQ(waited, !silent) << "the wait belongs to a game with sound";
    if (waited) {
      EXPECT_FALSE(shown_at_wait);
      EXPECT_TRUE(open_at_wait) << "the drawing device still needs it";
    }
    EXPECT_TRUE(Exists("players.dat"));
    EXPECT_TRUE(Exists("system.ini"));
  }
  // The source is a local of this test, so the fixture's pointer to it is cleared before it goes
  // out of scope.
  Input = nullptr;
}

TEST_F(Program, InactiveRunsNoFrameAndDoesNotReplayTheTime) {
  LinkGameData();
  WriteConfig();
  uint32_t before = 0, after = 0;
  int32_t music_inactive = 1;
  const program_report r = Run(40, [&](uint64_t pass) {
    if (pass == 5) {
      HandleProgramEvent(platform_event{EVENT_DEACTIVATE});
      // Without sound there is no volume to compare, so the expected value is put in and the later
      // check passes by itself.
      music_inactive = g_game_system->Audio.Disabled ? MUSIC_VOLUME_INACTIVE : g_game_system->Audio.MusicVolume;
      before = g_game_shell->TickCount;
    }
    if (pass == 30) {
      EXPECT_EQ(g_game_shell->TickCount, before);
      HandleProgramEvent(platform_event{EVENT_ACTIVATE});
    }
    if (pass == 31) after = g_game_shell->TickCount;
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  // Passes 5 to 29 are inactive, 25 in all, and run no frame. Passes 0 to 4 and 30 to 39 make up
  // the 15 that do.
  EXPECT_EQ(r.Frames, 40u - 25u);
  EXPECT_EQ(music_inactive, MUSIC_VOLUME_INACTIVE);
  EXPECT_EQ(after, before);  // 500 ms inactive, none of it stepped
}

TEST_F(Program, LostDeviceSkipsDrawingUntilTheResetAndGoesOn) {
  LinkGameData();
  WriteConfig();
  uint8_t status_after = 99;
  int32_t max_x = 0, max_y = 0;
  const program_report r = Run(8, [&](uint64_t pass) {
    // The loss is set before pass 3 draws, and the status is read two passes later, which leaves
    // the loop time to reset the device. Frames still reach 8, so a frame counts even when its
    // drawing is skipped.
    if (pass == 3) g_game_system->Video.Device->SimulateLoss(DEVICE_NOT_RESET);
    if (pass == 5) status_after = g_game_system->Video.Device->Status();
    max_x = g_game_system->Input.Bounds[3];
    max_y = g_game_system->Input.Bounds[4];
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(r.Frames, 8u);
  EXPECT_EQ(status_after, DEVICE_READY);
  // The cursor is bounded by the configured screen size.
  EXPECT_EQ(max_x, 639);
  EXPECT_EQ(max_y, 479);
}

TEST_F(Program, PathWithoutFolderRunsInTheCurrentDirectory) {
  LinkGameData();
  WriteConfig();
  ASSERT_TRUE(SetCurrentDirectory(Dir.c_str()));
  // The options are filled in by hand so that ExecutablePath can be a bare name without a folder.
  // The program then has to take the current directory, set to Dir above, as its own.
  program_options o;
  o.LockName = Lock.c_str();
  o.ExecutablePath = "zarvo";
  o.Clock = &Clock;
  o.MaxPasses = 2;
  o.WaitWhileInactive = false;
  o.ShutdownWait = 0;
  std::string exe_dir;
  o.BeforePass = [&](uint64_t) { exe_dir = g_game_system->ExeDirectory; };
  EXPECT_EQ(RunProgram(kGameHooks, o).Outcome, PROGRAM_RAN);
  // The directory belongs to the whole process, so it is put back for the tests that follow. The
  // check above is an EXPECT, which does not leave the test, so this line runs even after a
  // failure.
  SetCurrentDirectory(Cwd.c_str());
  EXPECT_EQ(exe_dir, Dir);
  EXPECT_TRUE(Exists("players.dat"));
  EXPECT_TRUE(Exists("system.ini"));
}

TEST_F(Program, SecondCopyEndsAtOnce) {
  LinkGameData();
  WriteConfig();
  instance_lock first;
  ASSERT_TRUE(first.Acquire(Lock.c_str()));
  testing::internal::CaptureStderr();
  const program_report r = Run(5);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.Outcome, PROGRAM_ANOTHER_COPY_RUNS);
  EXPECT_EQ(r.Passes, 0u) << "no window, no loop";
  EXPECT_EQ(said, "Zarvo is already running.\n");
  EXPECT_EQ(ProgramExitStatus(r), 1);
  EXPECT_FALSE(Exists("console.log"));
  EXPECT_FALSE(Exists("players.dat"));
}

TEST_F(Program, LockIsHeldForTheRunAndFreedAfter) {
  LinkGameData();
  WriteConfig();
  bool locked_during = false;
  Run(3, [&](uint64_t) {
    // A new lock object tries the name before each pass and has to be turned away. The value is
    // overwritten each time, so the last pass decides.
    instance_lock probe;
    locked_during = !probe.Acquire(Lock.c_str());
  });
  EXPECT_TRUE(locked_during);
  instance_lock after;
  EXPECT_TRUE(after.Acquire(Lock.c_str()));
}

// Broken start-up files: each ends or goes on as the game defines, and a
// best-scores file is never lost.
TEST_F(Program, MissingPackageEndsStartUpAndKeepsTheScores) {
  WriteConfig();
  bytes ini_before;
  ASSERT_TRUE(files_test::ReadAll(Path("system.ini"), &ini_before));
  const bytes scores = {1, 0, 0, 0, 1, 0, 0, 0};  // a count of 1 and a cut record
  ASSERT_TRUE(files_test::WriteAll(Path("players.dat"), scores));
  const program_report r = Run(5);
  EXPECT_EQ(r.Outcome, PROGRAM_SHELL_FAILED);
  EXPECT_EQ(Log().back(), "Start surfaces initialisation");
  EXPECT_EQ(r.StartupFailure, "loading the pointer image: cannot load \"NormalCursor.tga\" from " + Dir +
                                  "/game.dat or from a file of that name beside it");
  EXPECT_EQ(ProgramExitStatus(r), 1);
  bytes after;
  ASSERT_TRUE(files_test::ReadAll(Path("players.dat"), &after));
  EXPECT_EQ(after, scores);
  // Start-up failures save nothing.
  bytes ini;
  ASSERT_TRUE(files_test::ReadAll(Path("system.ini"), &ini));
  EXPECT_EQ(ini, ini_before);
}

TEST_F(Program, MissingSoundEndsStartUp) {
  WriteConfig();
  ASSERT_TRUE(files_test::WriteAll(Path("game.dat"), PackageWithout({"click.wav"})));
  const program_report r = Run(5);
  EXPECT_EQ(r.Outcome, PROGRAM_SHELL_FAILED);
  EXPECT_EQ(Log().back(), "Start sounds initialisation");
  EXPECT_NE(r.StartupFailure.find("loading the sounds and music: cannot load \"click.wav\""), std::string::npos);
  EXPECT_FALSE(Logged("Create sync counters"));
  EXPECT_FALSE(Exists("players.dat"));
}

TEST_F(Program, MissingPictureEndsStartUpAfterTheEntriesBeforeIt) {
  WriteConfig();
  ASSERT_TRUE(files_test::WriteAll(Path("game.dat"), PackageWithout({"modifiers.tga"})));
  const program_report r = Run(5);
  EXPECT_EQ(r.Outcome, PROGRAM_SHELL_FAILED);
  EXPECT_EQ(Log().back(), "Start textures initialisation");
  EXPECT_NE(r.StartupFailure.find("loading the images: cannot load \"modifiers.tga\""), std::string::npos);
}

// A game picture replaced by a plain file in another format: start-up goes on
// and the entries cut from it hold its pixels, black keyed as in a TGA.
TEST_F(Program, GamePicturesInPngOrBmpReplaceThePackagedOnes) {
  LinkGameData();
  WriteConfig();
  std::vector<uint32_t> capsules(141 * 141, 0xFF3060C0), balls(442 * 342, 0xFFC06030);
  capsules[0] = balls[385 + 285 * 442] = 0xFF000000;
  ASSERT_TRUE(files_test::WriteAll(Path("modifiers.tga"), test_png::Encode(141, 141, capsules)));
  ASSERT_TRUE(files_test::WriteAll(Path("ball.tga"), test_bmp::Encode(442, 342, balls)));
  std::vector<uint32_t> seen;
  const program_report r = Run(3, [&](uint64_t) {
    seen.clear();
    for (const int entry : {149, 148, 161})
      for (const int at : {0, 1}) seen.push_back(g_game_shell->Images[entry]->Pixels()[at]);
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0xFF3060C0, 0xFF3060C0, 0xFF3060C0, 0, 0xFFC06030}));
}

TEST_F(Program, TruncatedScoresFileKeepsWhatItHeld) {
  LinkGameData();
  WriteConfig();
  players_list list;
  for (uint32_t i = 0; i < 3; ++i) {
    // Names A, B, C with scores 100, 99, 98 make each record recognisable, already in descending
    // order.
    player_record rec;
    rec.Name[0] = u'A' + i;
    std::snprintf(rec.Episode, sizeof rec.Episode, "e%u.epi", i);
    rec.Score = 100 - i;
    list.PushBack(rec);
  }
  ASSERT_EQ(list.Save(Path("players.dat").c_str(), nullptr), 0);
  bytes file;
  ASSERT_TRUE(files_test::ReadAll(Path("players.dat"), &file));
  // The file is a count of 4 bytes and 184 for each record, so this cuts it from 556 to 374 bytes
  // while the count still says 3.
  file.resize(4 + 2 * 184 + 2);  // two records and two bytes of the third
  ASSERT_TRUE(files_test::WriteAll(Path("players.dat"), file));
  // The run loads the cut file and writes its list back at the end. Reading that again has to give
  // the two whole records, the second with 100 - 1 = 99.
  ASSERT_EQ(Run(3).Outcome, PROGRAM_RAN);
  players_list back;
  ASSERT_EQ(back.Load(Path("players.dat").c_str(), nullptr), 0);
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_STREQ(back.Begin()->Value.Episode, "e0.epi");
  EXPECT_EQ(back.Begin()->Next->Value.Score, 99u);
}

TEST_F(Program, BrokenEpisodePackageIsLeftOut) {
  // Links the package alone, so the Levels folder made next is the test's own and holds nothing
  // but the broken episode.
  Link("game.dat");
  WriteConfig();
  ASSERT_EQ(mkdir(Path("Levels").c_str(), 0755), 0);
  ASSERT_TRUE(
      files_test::WriteAll(Path("Levels/broken.epi"), files_test::BuildZip({{"levels.ini", bytes{0xFF}, 0, "", ""}})));
  // Starts at 99 so that the 0 expected below must have been read from the shell. The last check
  // makes sure the scores are not saved inside Levels, the folder the episodes come from.
  size_t episodes = 99;
  ASSERT_EQ(Run(3, [&](uint64_t) { episodes = g_game_shell->Episodes.Size(); }).Outcome, PROGRAM_RAN);
  EXPECT_EQ(episodes, 0u);
  EXPECT_TRUE(Exists("players.dat"));
  EXPECT_FALSE(Exists("Levels/players.dat"));
}

TEST_F(Program, LanguageWithoutTextsEndsStartUpBeforeTheWindow) {
  LinkGameData();
  WriteConfig("russian");
  const program_report r = Run(3);
  EXPECT_EQ(r.Outcome, PROGRAM_SYSTEM_FAILED);
  EXPECT_EQ(Log().back(), "Loading text strings");
  EXPECT_EQ(r.StartupFailure, "loading the interface texts: there is no text table for Language 2 of system.ini");
  EXPECT_FALSE(Exists("players.dat"));
}

// A screen size that no window can have ends start-up with the system's own
// reason in the log and in the line for stderr; the settings file stays as
// the player wrote it.
TEST_F(Program, WindowThatCannotBeMadeSaysWhy) {
  LinkGameData();
  game_config c;
  c.SetDefaults();
  c.VideoFlags |= VIDEO_WINDOW_MODE;
  c.ScreenWidth = 65536;
  c.ScreenHeight = 65536;
  ASSERT_TRUE(files_test::WriteAll(Path("system.ini"), c.Image()));
  const program_report r = Run(3);
  EXPECT_EQ(r.Outcome, PROGRAM_SYSTEM_FAILED);
  EXPECT_EQ(Log().back(), "Error: game_system::CreateMainWindow() : Window is too large.");
  EXPECT_EQ(r.StartupFailure,
            "creating the main window of 65536 x 65536 pixels (Video.ScreenWidth and Video.ScreenHeight of "
            "system.ini): Window is too large.");
  bytes ini;
  ASSERT_TRUE(files_test::ReadAll(Path("system.ini"), &ini));
  EXPECT_EQ(ini, files_test::Text(c.Image()));
}

// Saves at exit that cannot be made (here: files nobody may write) are logged
// and counted, so that the program's status tells; the files stay as they were.
TEST_F(Program, FailedSavesAtExitSaySo) {
  LinkGameData();
  WriteConfig();
  const bytes scores = {0, 0, 0, 0};
  ASSERT_TRUE(files_test::WriteAll(Path("players.dat"), scores));
  ASSERT_EQ(chmod(Path("players.dat").c_str(), 0444), 0);
  ASSERT_EQ(chmod(Path("system.ini").c_str(), 0444), 0);
  bytes ini;
  ASSERT_TRUE(files_test::ReadAll(Path("system.ini"), &ini));
  const program_report r = Run(3);
  EXPECT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(r.StartupFailure.empty());
  EXPECT_EQ(r.FailuresReported, 2u);
  EXPECT_EQ(ProgramExitStatus(r), 1);
  EXPECT_TRUE(
      Logged("Error: cannot save the best scores to " + Dir + "/players.dat; the file there is kept as it was"));
  EXPECT_TRUE(Logged("Error: cannot save the settings to " + Dir + "/system.ini; the file there is kept as it was"));
  bytes after;
  ASSERT_TRUE(files_test::ReadAll(Path("players.dat"), &after));
  EXPECT_EQ(after, scores);
  ASSERT_TRUE(files_test::ReadAll(Path("system.ini"), &after));
  EXPECT_EQ(after, ini);
  EXPECT_EQ(files_test::Names(Dir),
            (std::vector<std::string>{"Levels", "console.log", "game.dat", "players.dat", "system.ini"}));
}

TEST_F(Program, UnknownLanguageWordKeepsTheDefault) {
  LinkGameData();
  WriteConfig("klingon");
  EXPECT_EQ(Run(3).Outcome, PROGRAM_RAN);
  EXPECT_TRUE(Exists("players.dat"));
}

TEST_F(Program, StartUpFiguresWithTheGeneratedData) {
  LinkGameData();
  WriteConfig();
  const program_report r = Run(2);
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  // The peak covers the whole test process so far, not this run alone, so earlier tests in the
  // same process can raise it. Linux reports ru_maxrss in KiB. Both figures are printed, not
  // checked.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  fprintf(stderr, "start-up %.3f s, peak resident %ld KiB\n", r.StartupSeconds, usage.ru_maxrss);
}

namespace {

// One read-back frame of the 640 x 480 screen, the alpha dropped.
struct screen_shot {
  std::vector<uint32_t> Pixels;
  // Rows follow one another, 640 pixels each. There is no range check, so callers must keep x
  // within 0 to 639 and y within 0 to 479.
  uint32_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; }
};

bool Grab(screen_shot* shot) {
  // The buffer gets its full size before the read, because ReadPixels writes through the bare
  // pointer. After a failed read it still has that size, so the result has to be checked.
  shot->Pixels.assign(640 * 480, 0);
  render_device* d = g_game_system->Video.Device;
  return d && d->ReadPixels(render_rect{0, 0, 640, 480}, shot->Pixels.data()) == 0;
}

// A body and its position at the first look. The pointer serves only to find the object again by
// comparison, as it may be gone by the second look.
struct body_place {
  const game_object* Object;
  double X, Y;
};

}  // namespace

TEST_F(Program, AfterStartUpTheMainMenuStandsOverTheRunningMenuLevel) {
  LinkGameData();
  WriteConfig();
  screen_shot early, late;
  std::vector<body_place> early_places;
  int moved = 0, bricks_lit = 0, bricks_seen = 0;
  bool menu_up = false;
  uint32_t frame_colour = 0;
  const program_report r = Run(62, [&](uint64_t pass) {
    if (pass == 40) {
      // The frame drawn by the previous pass is still in the target.
      ASSERT_TRUE(Grab(&early));
      menu_up = g_game_system->Widgets.Find(0x800) != nullptr && g_game_system->Widgets.Find(0x808) != nullptr;
      EXPECT_EQ(g_game_shell->Game->State, GAME_RUNNING);
      const world* w = g_game_shell->Game->World;
      for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o)) {
        if (o->Body) early_places.push_back({o, o->GetPosition()[0], o->GetPosition()[1]});
        if (!o->Template || o->Template->Category() != CATEGORY_BRICK) continue;
        // Bricks on the play plane are drawn where the camera puts them, parallax or not.
        const vector3 s = Vec3Project(
            {0, 0, 0}, viewport3{0, 0, 640, 480, 0, 1}, w->Projection, w->View,
            MatrixTranslation(static_cast<float>(o->GetPosition()[0]), static_cast<float>(o->GetPosition()[1]), 3.84f));
        const int32_t x = static_cast<int32_t>(s.X), y = static_cast<int32_t>(s.Y);
        // Bricks covered by the menu or the badge are left out, since their pixels show something
        // else. The badge's corner starts at (502, 278). The 2 pixel margin keeps the 3 x 3 block
        // read below inside the picture.
        const bool under_menu = x >= 190 && x < 450 && y >= 20 && y < 340;
        const bool under_badge = x >= 640 - 138 && y >= 480 - 202;
        if (x < 2 || y < 2 || x >= 638 || y >= 478 || under_menu || under_badge) continue;
        ++bricks_seen;
        // One pixel that is not black within the 3 x 3 block is enough, which allows for rounding
        // in the projection and for a dark spot in the brick's picture.
        bool lit = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) lit = lit || early.At(x + dx, y + dy) != 0;
        bricks_lit += lit;
      }
      frame_colour = early.At(320, 235);  // the menu frame's empty slot
    }
    if (pass == 60) {
      ASSERT_TRUE(Grab(&late));
      const world* w = g_game_shell->Game->World;
      // Each saved pointer is compared with the objects still in the list, and positions are read
      // through the live entry. An object that has left the list is not touched and does not count
      // as moved.
      for (const body_place& p : early_places) {
        for (game_object* o = w->Objects.Begin(); o != w->Objects.End(); o = w->Objects.Next(o)) {
          if (o != p.Object) continue;
          moved += o->GetPosition()[0] != p.X || o->GetPosition()[1] != p.Y;
        }
      }
    }
  });
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_TRUE(menu_up);
  EXPECT_EQ(frame_colour, 0x004182u);
  EXPECT_GT(bricks_seen, 0);
  EXPECT_EQ(bricks_lit, bricks_seen);
  EXPECT_GT(moved, 0);
  // Compared without alpha, so a difference is one that can be seen. Twenty passes lie between the
  // two pictures.
  int differ = 0;
  for (size_t i = 0; i < early.Pixels.size(); ++i)
    differ += (early.Pixels[i] & 0xFFFFFF) != (late.Pixels[i] & 0xFFFFFF);
  EXPECT_GT(differ, 0) << "the world keeps moving behind the menu";
  int lit = 0;
  for (uint32_t p : early.Pixels) lit += (p & 0xFFFFFF) != 0;
  // At least a twentieth of the screen, more than 15360 pixels, must not be black, which rules out
  // a nearly empty picture.
  EXPECT_GT(lit, 640 * 480 / 20);
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Main menu dialogs initialisation"), log.end());
  if (const char* out = getenv("ZARVO_SHOT")) {
    // A look at the frame for a person: a binary PPM.
    FILE* f = fopen(out, "wb");
    ASSERT_NE(f, nullptr);
    fprintf(f, "P6\n640 480\n255\n");
    for (uint32_t p : early.Pixels) {
      // P6 wants red, green and blue as single bytes in that order. Red sits in bits 16 to 23, and
      // the cast to unsigned char cuts off the alpha above it.
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      fwrite(rgb, 1, 3, f);
    }
    fclose(f);
  }
}
