// The single-instance lock: where its file lies and who may hold it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/instance_lock.h"

namespace {

// Sets or clears XDG_RUNTIME_DIR for one test and puts the old value back.
class runtime_dir {
 public:
  explicit runtime_dir(const char* value) {
    // The value is copied because the pointer from getenv may not survive the next setenv. HadOld
    // keeps a variable that was set but empty apart from one that was unset.
    if (const char* old = getenv("XDG_RUNTIME_DIR")) Old = old, HadOld = true;
    if (value)
      setenv("XDG_RUNTIME_DIR", value, 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  ~runtime_dir() {
    if (HadOld)
      setenv("XDG_RUNTIME_DIR", Old.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::string Old;
  bool HadOld = false;
};

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp fills in the six X characters in place.
    char dir[] = "/tmp/zarvo_lock_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    // The process id keeps test runs going on side by side from meeting on one lock file in the
    // shared /tmp.
    Name = "zarvo-lock-test-" + std::to_string(getpid());
  }
  void TearDown() override {
    // The file goes before its directory, as rmdir takes only an empty one. Either unlink may find
    // nothing, depending on which directory the test used, and that is ignored.
    unlink((Dir + "/" + Name).c_str());
    rmdir(Dir.c_str());
    unlink(("/tmp/" + Name + "-" + std::to_string(getuid())).c_str());
  }
  std::string Dir, Name;
};

}  // namespace

TEST_F(InstanceLock, FileLiesInTheRuntimeDirectoryElseInTmpWithTheUserId) {
  const std::string in_tmp = "/tmp/" + Name + "-" + std::to_string(getuid());
  const struct {
    const char* RuntimeDir;
    std::string Path;
  } cases[] = {
      {Dir.c_str(), Dir + "/" + Name},
      {nullptr, in_tmp},
      {"", in_tmp},
  };
  for (const auto& c : cases) {
    // Declared before the lock, so the lock is destroyed first, while the variable still names the
    // directory it was taken in.
    runtime_dir env(c.RuntimeDir);
    EXPECT_EQ(instance_lock::PathFor(Name.c_str()), c.Path) << (c.RuntimeDir ? c.RuntimeDir : "(unset)");
    instance_lock lock;
    ASSERT_TRUE(lock.Acquire(Name.c_str()));
    struct stat st {};
    ASSERT_EQ(stat(c.Path.c_str(), &st), 0) << c.Path;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST_F(InstanceLock, SecondHolderIsToldTheLockIsTaken) {
  // Both places are tried: the runtime directory, then /tmp with the variable unset.
  for (const char* dir : {Dir.c_str(), static_cast<const char*>(nullptr)}) {
    runtime_dir env(dir);
    instance_lock first, second;
    ASSERT_TRUE(first.Acquire(Name.c_str()));
    EXPECT_FALSE(second.Acquire(Name.c_str()));
    EXPECT_TRUE(second.HeldByAnother());
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_TRUE(second.Acquire(Name.c_str())) << "free again once the first lets go";
    EXPECT_FALSE(second.HeldByAnother());
  }
}

TEST_F(InstanceLock, LockFileThatCannotBeMadeIsNoOtherHolder) {
  {
    runtime_dir env((Dir + "/missing").c_str());
    instance_lock lock;
    EXPECT_FALSE(lock.Acquire(Name.c_str()));
    EXPECT_FALSE(lock.HeldByAnother());
  }
  // A link left under the lock's name is not followed.
  runtime_dir env(Dir.c_str());
  // The target is never created, so the link dangles. An open that followed it could create the
  // file there, which the last check would notice.
  const std::string target = Dir + "/elsewhere";
  ASSERT_EQ(symlink(target.c_str(), (Dir + "/" + Name).c_str()), 0);
  instance_lock lock;
  EXPECT_FALSE(lock.Acquire(Name.c_str()));
  EXPECT_FALSE(lock.HeldByAnother());
  EXPECT_NE(access(target.c_str(), F_OK), 0) << "nothing was made at the link's target";
}
