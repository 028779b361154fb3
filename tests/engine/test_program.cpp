// The engine's main loop with a game of hooks that only record their calls:
// the order of start-up, frames, activation and shutdown, and the runs that
// end early when the game cannot be made or started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/game_config.h"
#include "engine/game_system.h"
#include "engine/program.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/instance_lock.h"

namespace {

// What the recording game saw, and what it answers.
struct recorded_game {
  std::vector<std::string> Calls;
  bool Alive = false;
  bool CreateWorks = true;
  uint8_t InitResult = 0;
  bool EngineAtDeinit = false;  // the engine object still stood when the game shut down
};
recorded_game g_recorded;

const program_hooks kRecordingHooks = {
    [](const program_options&) {
      g_recorded.Calls.push_back("create");
      g_recorded.Alive = g_recorded.CreateWorks;
      return g_recorded.CreateWorks;
    },
    [] {
      g_recorded.Calls.push_back("init");
      return g_recorded.InitResult;
    },
    [] { g_recorded.Calls.push_back("frame"); },
    [](uint8_t active) { g_recorded.Calls.push_back(active ? "activate 1" : "activate 0"); },
    [] {
      g_recorded.Calls.push_back("deinit");
      g_recorded.EngineAtDeinit = g_game_system != nullptr;
    },
    [] {
      if (!g_recorded.Alive) return;  // nothing to free: no call
      g_recorded.Alive = false;
      g_recorded.Calls.push_back("destroy");
    },
};

class program_loop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_recorded = recorded_game();
    Cwd = GetCurrentDirectory();
    Lock = "zarvo-loop-lock-" + std::to_string(getpid());
    game_config c;
    c.SetDefaults();
    c.VideoFlags |= VIDEO_WINDOW_MODE;
    c.ScreenWidth = 320;
    c.ScreenHeight = 240;
    ASSERT_EQ(c.Save((Dir / "system.ini").c_str()), 0);
  }
  void TearDown() override {
    SetCurrentDirectory(Cwd.c_str());
    unlink(instance_lock::PathFor(Lock.c_str()).c_str());
  }
  // Passes of 20 ms each; at pass 1 the application loses the focus, at pass 2 it gets it back.
  program_report Run(const program_hooks& hooks, uint64_t passes) {
    program_options o;
    o.LockName = Lock.c_str();
    o.ExecutablePath = Dir / "zarvo";
    o.Clock = &Clock;
    o.MaxPasses = passes;
    o.WaitWhileInactive = false;
    o.BeforePass = [this](uint64_t pass) {
      Clock.AdvanceMilliseconds(20);
      if (pass == 1) HandleProgramEvent(platform_event{EVENT_DEACTIVATE});
      if (pass == 2) HandleProgramEvent(platform_event{EVENT_ACTIVATE});
    };
    const program_report r = RunProgram(hooks, o);
    SetCurrentDirectory(Cwd.c_str());
    return r;
  }
  bool Saved() const {
    files_test::bytes log;
    if (!files_test::ReadAll(Dir / "console.log", &log)) return false;
    const std::string wanted = "Saving configuration";
    std::string narrow;  // UTF-16LE: every other byte
    for (size_t i = 2; i < log.size(); i += 2) narrow += static_cast<char>(log[i]);
    return narrow.find(wanted) != std::string::npos;
  }

  files_test::scratch_dir Dir;
  manual_time_source Clock;
  std::string Cwd, Lock;
};

TEST_F(program_loop, CallsTheGameInTheLoopsOrder) {
  const program_report r = Run(kRecordingHooks, 4);
  ASSERT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(r.Passes, 4u);
  EXPECT_EQ(r.Frames, 3u) << "no frame while inactive";
  const std::vector<std::string> wanted = {"create", "init",  "frame",  "activate 0", "activate 1",
                                           "frame",  "frame", "deinit", "destroy"};
  EXPECT_EQ(g_recorded.Calls, wanted);
  EXPECT_TRUE(g_recorded.EngineAtDeinit);
  EXPECT_EQ(g_game_system, nullptr);
  EXPECT_TRUE(Saved()) << "the engine saves its settings after the game has shut down";
}

TEST_F(program_loop, AGameThatDoesNotStartEndsTheRunUnsaved) {
  const struct {
    const char* Name;
    bool CreateWorks;
    uint8_t InitResult;
    std::vector<std::string> Calls;
  } rows[] = {
      {"cannot be made", false, 0, {"create"}},
      {"does not start", true, 255, {"create", "init", "destroy"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    g_recorded = recorded_game();
    g_recorded.CreateWorks = row.CreateWorks;
    g_recorded.InitResult = row.InitResult;
    const program_report r = Run(kRecordingHooks, 4);
    EXPECT_EQ(r.Outcome, PROGRAM_SHELL_FAILED);
    EXPECT_EQ(r.Passes, 0u);
    EXPECT_EQ(g_recorded.Calls, row.Calls);
    EXPECT_FALSE(g_recorded.Alive) << "nothing of the game is left";
    EXPECT_FALSE(Saved());
  }
}

// Every hook may be missing: the engine then runs on its own.
TEST_F(program_loop, RunsWithoutAGame) {
  const program_report r = Run(program_hooks{}, 4);
  EXPECT_EQ(r.Outcome, PROGRAM_RAN);
  EXPECT_EQ(r.Frames, 3u);
  EXPECT_TRUE(Saved());
}

}  // namespace
