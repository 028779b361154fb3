#pragma once
// Runs the whole program in-process on a scratch game directory that links
// the generated data, with a manual clock (20 ms a pass) and a lock name of
// its own, and reads back what the run left: the log lines and the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/game_config.h"
#include "main/game_hooks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/instance_lock.h"

class program_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Cwd = GetCurrentDirectory();
    char dir[] = "/tmp/zarvo_program_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    Lock = "zarvo-test-lock-" + std::to_string(getpid());
  }
  void TearDown() override {
    SetCurrentDirectory(Cwd.c_str());
    files_test::RemoveTree(Dir);
    unlink(instance_lock::PathFor(Lock.c_str()).c_str());
  }
  std::string Path(const std::string& name) const { return Dir + "/" + name; }
  // Links a file or folder of the generated game directory into the scratch one.
  void Link(const char* name) {
    const std::string from = std::string(ZARVO_GAME_DIR) + "/" + name;
    ASSERT_TRUE(PathExists(from.c_str())) << from;
    ASSERT_EQ(symlink(from.c_str(), Path(name).c_str()), 0);
  }
  void LinkGameData() {
    Link("game.dat");
    if (PathExists((std::string(ZARVO_GAME_DIR) + "/Levels").c_str())) Link("Levels");
  }
  // A "system.ini" for a small window; `language` as written into the file.
  void WriteConfig(const char* language = "english") {
    game_config c;
    c.SetDefaults();
    c.VideoFlags |= VIDEO_WINDOW_MODE;
    c.ScreenWidth = 640;
    c.ScreenHeight = 480;
    std::string image = c.Image();
    const std::string from = "english";
    std::string narrow;  // the image is UTF-16LE: swap the word unit by unit
    for (size_t i = 2; i + 1 < image.size(); i += 2) narrow += image[i];
    const size_t at = narrow.find(from);
    ASSERT_NE(at, std::string::npos);
    narrow.replace(at, from.size(), language);
    std::string out("\xFF\xFE", 2);
    for (char ch : narrow) {
      out += ch;
      out += '\0';
    }
    ASSERT_TRUE(files_test::WriteAll(Path("system.ini"), out));
  }
  program_report Run(uint64_t passes, std::function<void(uint64_t)> before = nullptr) {
    program_options o;
    o.LockName = Lock.c_str();
    o.ExecutablePath = Path("zarvo");
    o.Clock = &Clock;
    o.Input = Input;
    o.MaxPasses = passes;
    o.WaitWhileInactive = false;
    o.ShutdownWait = 0;
    o.AtShutdownWait = AtShutdownWait;
    o.BeforePass = [this, before](uint64_t pass) {
      Clock.AdvanceMilliseconds(20);
      if (before) before(pass);
    };
    const program_report r = RunProgram(kGameHooks, o);
    SetCurrentDirectory(Cwd.c_str());
    return r;
  }
  // The lines of "console.log" (ASCII only).
  std::vector<std::string> Log() const {
    files_test::bytes b;
    std::vector<std::string> lines;
    if (!files_test::ReadAll(Path("console.log"), &b)) return lines;
    std::string line;
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
      const char c = static_cast<char>(b[i]);
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& l : Log())
      if (l == text) return true;
    return false;
  }
  bool Exists(const char* name) const { return files_test::Exists(Path(name)); }

  manual_time_source Clock;
  input_source* Input = nullptr;         // scripted keyboard and mouse for the run; null: the real ones
  std::function<void()> AtShutdownWait;  // for the run's shutdown wait; empty: nothing
  std::string Cwd, Dir, Lock;
};
