/*
 * Checks that starting ODE twice is harmless and that its messages reach the engine's console log
 * only while an engine object is set.
 */
#include "world/ode_setup.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/game_system.h"

namespace {

TEST(OdeSetup, StartsOnceAndRoutesMessagesToTheLog) {
  ASSERT_TRUE(OdeStart());
  ASSERT_TRUE(OdeStart());  // a second start does nothing
  // Without an engine object the message is dropped.
  ASSERT_EQ(g_game_system, nullptr);
  dMessage(7, "dropped %d", 1);

  char dir[] = "/tmp/zarvo_ode_log_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
  // Changed before the console starts, because console.log is created in the current directory.
  ASSERT_EQ(chdir(dir), 0);
  {
    game_system system;
    g_game_system = &system;
    system.Console.Init(1);
    dMessage(7, "routed %d", 42);
    // Cleared before the local system goes out of scope, so no later message reaches a dead
    // object.
    g_game_system = nullptr;
    system.Console.Deinit();
  }
  std::ifstream in(std::string(dir) + "/console.log", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // UTF-16LE: keep the low bytes.
  std::string text;
  // Starts at 2 to skip the byte order mark.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  EXPECT_NE(text.find("routed 42"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  ASSERT_EQ(chdir(old), 0);
  std::remove((std::string(dir) + "/console.log").c_str());
  rmdir(dir);
}

}  // namespace
