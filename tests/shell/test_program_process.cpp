// The built program run as a player runs it: a child process started in a
// crafted game folder (the executable copied in, the generated data linked),
// headless, ended by the system's quit signal once its main menu is up. What
// counts here is what a player sees from outside: the exit status, the lines
// on stderr and the files left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files_test_support.h"
#include "engine/game_config.h"
#include "shell/best_scores.h"

using files_test::bytes;

namespace {

struct child_result {
  bool Exited = false;
  int Status = -1;  // the exit status when it exited
  int Signal = 0;   // the signal that ended it otherwise
  std::vector<std::string> StderrLines;
  bool MenuReached = false;
};

class ProgramProcess : public ::testing::Test {
 public:
  void SetUp() override {
    char dir[] = "/tmp/zarvo_process_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    ASSERT_EQ(mkdir(RunDir().c_str(), 0700), 0);
    ASSERT_TRUE(CopyFile(ZARVO_PROGRAM, Path("zarvo")));
    ASSERT_EQ(chmod(Path("zarvo").c_str(), 0755), 0);
  }
  void TearDown() override {
    files_test::RemoveTree(Dir);
    files_test::RemoveTree(RunDir());
  }
  std::string RunDir() const { return Dir + ".run"; }
  std::string Path(const std::string& name) const { return Dir + "/" + name; }

  static bool CopyFile(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) return true;
    bytes b;
    return files_test::ReadAll(from, &b) && files_test::WriteAll(to, b);
  }
  void LinkData() {
    for (const char* name : {"game.dat", "Levels"})
      ASSERT_EQ(symlink((std::string(ZARVO_GAME_DIR) + "/" + name).c_str(), Path(name).c_str()), 0);
  }
  // A "system.ini" for a small window, or of the size given.
  void WriteConfig(int32_t width = 640, int32_t height = 480) {
    game_config c;
    c.SetDefaults();
    c.VideoFlags |= VIDEO_WINDOW_MODE;
    c.ScreenWidth = width;
    c.ScreenHeight = height;
    ASSERT_TRUE(files_test::WriteAll(Path("system.ini"), c.Image()));
  }
  bool Logged(const char* line) const {
    bytes b;
    if (!files_test::ReadAll(Path("console.log"), &b)) return false;
    std::string text;
    for (size_t i = 2; i + 1 < b.size(); i += 2) text += static_cast<char>(b[i]);
    return text.find(std::string("\n") + line + "\n") != std::string::npos ||
           text.rfind(std::string(line) + "\n", 0) == 0;
  }

  // Starts the program (under the file-size limit given, in bytes; 0 none),
  // waits for its main menu and quits it as the system would; a start-up that
  // ends early ends it by itself.
  child_result Run(rlim_t file_size_limit = 0) {
    child_result r;
    const std::string err = Dir + ".stderr";
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0 || chdir("/") != 0) _exit(120);
      // The in-process tests check for leaks; here only the outside counts.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      // A lock folder of its own: other runs (tests in parallel, a player's
      // game) hold the usual one.
      setenv("XDG_RUNTIME_DIR", RunDir().c_str(), 1);
      if (file_size_limit) {
        rlimit limit{file_size_limit, file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
      }
      // The signal's disposition as a shell leaves it.
      signal(SIGXFSZ, SIG_DFL);
      const std::string program = Path("zarvo");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    if (child < 0) return r;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool quit_sent = false;
    for (;;) {
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child) break;
      if (std::chrono::steady_clock::now() > until) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        break;
      }
      if (!quit_sent && Logged("Main menu dialogs initialisation")) {
        r.MenuReached = true;
        kill(child, SIGTERM);  // SDL turns it into the quit event
        quit_sent = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.Exited = WIFEXITED(status);
    r.Status = r.Exited ? WEXITSTATUS(status) : -1;
    r.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    bytes b;
    files_test::ReadAll(err, &b);
    unlink(err.c_str());
    std::string line;
    for (const uint8_t c : b) {
      if (c == '\n') {
        if (line.rfind("Zarvo: ", 0) == 0) r.StderrLines.push_back(line);  // not the libraries' own lines
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    return r;
  }

  std::string Dir;
};

bytes Read(const std::string& path) {
  bytes b;
  files_test::ReadAll(path, &b);
  return b;
}

}  // namespace

// A run that goes through: status 0, nothing said on stderr, both files saved.
TEST_F(ProgramProcess, AnOrderlyRunEndsWithStatusZero) {
  LinkData();
  WriteConfig();
  const child_result r = Run();
  EXPECT_TRUE(r.MenuReached);
  ASSERT_TRUE(r.Exited) << "signal " << r.Signal;
  EXPECT_EQ(r.Status, 0);
  EXPECT_TRUE(r.StderrLines.empty()) << r.StderrLines.front();
  EXPECT_TRUE(files_test::Exists(Path("players.dat")));
  EXPECT_TRUE(Logged("Deintializing audio system"));
}

// Start-ups that cannot go on: status 1 and one line on stderr naming the
// step and the file; the log ends at its usual line; nothing is saved.
TEST_F(ProgramProcess, AStartUpThatCannotGoOnSaysWhyAndEndsNonzero) {
  struct start_case {
    const char* What;
    std::function<void(ProgramProcess&)> Craft;
    std::vector<std::string> Said;  // what the stderr line holds
    const char* LastLogged;
  };
  const start_case cases[] = {
      {"damaged game.dat",
       [](ProgramProcess& p) {
         ASSERT_TRUE(files_test::WriteAll(p.Path("game.dat"), std::string(5000, 'x')));
         ASSERT_EQ(symlink((std::string(ZARVO_GAME_DIR) + "/Levels").c_str(), p.Path("Levels").c_str()), 0);
       },
       {"start-up failed: loading the pointer image", "\"NormalCursor.tga\"", "/game.dat"},
       "Start surfaces initialisation"},
      {"picture that cannot be loaded",
       [](ProgramProcess& p) {
         p.LinkData();
         ASSERT_TRUE(files_test::WriteAll(p.Path("bomb.tga"), std::string("not a picture")));
       },
       {"loading the images", "\"bomb.tga\""},
       "Start textures initialisation"},
      {"sound that cannot be loaded",
       [](ProgramProcess& p) {
         p.LinkData();
         ASSERT_TRUE(files_test::WriteAll(p.Path("shot1.wav"), std::string("RIFF....WAVE")));
       },
       {"loading the sounds and music", "\"shot1.wav\""},
       "Start sounds initialisation"},
      {"window no screen can have",
       [](ProgramProcess& p) {
         p.LinkData();
         p.WriteConfig(65536, 65536);
       },
       {"creating the main window of 65536 x 65536 pixels", "Window is too large"},
       "Error: game_system::CreateMainWindow() : Window is too large."},
  };
  for (const start_case& c : cases) {
    SCOPED_TRACE(c.What);
    files_test::RemoveTree(Dir);
    ASSERT_EQ(mkdir(Dir.c_str(), 0755), 0);
    ASSERT_TRUE(CopyFile(ZARVO_PROGRAM, Path("zarvo")));
    if (!files_test::Exists(Path("system.ini"))) WriteConfig();
    c.Craft(*this);
    const bytes ini = Read(Path("system.ini"));
    const child_result r = Run();
    EXPECT_FALSE(r.MenuReached);
    ASSERT_TRUE(r.Exited) << "signal " << r.Signal;
    EXPECT_EQ(r.Status, 1);
    ASSERT_EQ(r.StderrLines.size(), 1u);
    for (const std::string& part : c.Said)
      EXPECT_NE(r.StderrLines[0].find(part), std::string::npos) << r.StderrLines[0];
    EXPECT_TRUE(Logged(c.LastLogged));
    EXPECT_EQ(Read(Path("system.ini")), ini);  // kept as it is
    EXPECT_FALSE(files_test::Exists(Path("players.dat")));
  }
}

// Links planted at the names a save's temporary once had lead out of the
// folder: the program writes nothing through them and its own files stay
// plain files with their modes.
TEST_F(ProgramProcess, NothingIsWrittenThroughALinkPlantedAtATemporaryName) {
  LinkData();
  WriteConfig();
  ASSERT_EQ(chmod(Path("system.ini").c_str(), 0600), 0);
  const std::string outside = Dir + ".outside";
  ASSERT_TRUE(files_test::WriteAll(outside, std::string("someone else's")));
  for (const char* name : {"players.dat.tmp", "system.ini.tmp", "!test!.lev.tmp"})
    ASSERT_EQ(symlink(outside.c_str(), Path(name).c_str()), 0);
  const child_result r = Run();
  EXPECT_TRUE(r.MenuReached);
  ASSERT_TRUE(r.Exited) << "signal " << r.Signal;
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(Read(outside), files_test::Text("someone else's"));
  unlink(outside.c_str());
  struct stat st;
  for (const char* name : {"players.dat", "system.ini"}) {
    ASSERT_EQ(lstat(Path(name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Read(Path("players.dat")), bytes({0, 0, 0, 0}));
  EXPECT_EQ(files_test::Names(Dir),
            (std::vector<std::string>{"!test!.lev.tmp", "Levels", "console.log", "game.dat", "players.dat",
                                      "players.dat.tmp", "system.ini", "system.ini.tmp", "zarvo"}));
}

// Under a file-size limit smaller than the best-scores file, the save at exit
// fails as a save: the program is not killed, it says which file it could not
// save (on stderr and in the log), ends with status 1, and the old file stays
// whole with no temporary left beside it.
TEST_F(ProgramProcess, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram) {
  LinkData();
  WriteConfig();
  players_list list;
  for (uint32_t i = 0; i < 60; ++i) {
    player_record rec;
    rec.Name[0] = u'A';
    std::snprintf(rec.Episode, sizeof rec.Episode, "e%u.epi", i);
    rec.Score = i;
    list.PushBack(rec);
  }
  ASSERT_EQ(list.Save(Path("players.dat").c_str(), nullptr), 0);
  const bytes scores = Read(Path("players.dat"));
  ASSERT_GT(scores.size(), 8192u);

  const child_result r = Run(8192);
  EXPECT_TRUE(r.MenuReached);
  ASSERT_TRUE(r.Exited) << "signal " << r.Signal;
  EXPECT_EQ(r.Status, 1);
  ASSERT_EQ(r.StderrLines.size(), 1u);
  EXPECT_EQ(r.StderrLines[0],
            "Zarvo: cannot save the best scores to " + Dir + "/players.dat; the file there is kept as it was");
  EXPECT_TRUE(Logged(
      ("Error: cannot save the best scores to " + Dir + "/players.dat; the file there is kept as it was").c_str()));
  EXPECT_EQ(Read(Path("players.dat")), scores);
  EXPECT_EQ(files_test::Names(Dir),
            (std::vector<std::string>{"Levels", "console.log", "game.dat", "players.dat", "system.ini", "zarvo"}));
}
