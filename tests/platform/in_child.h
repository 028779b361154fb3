#pragma once
// Runs a piece of a test in a child process with a time limit, so that code
// that never returns fails the test instead of hanging it. The child's exit
// status (0 to 255) is the result; -2 when it died, -3 when it ran out of time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline int RunInChild(const std::function<int()>& work, int seconds) {
  const pid_t child = fork();
  if (child == 0) {
    // Code that loops may write warnings without end.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    _exit(work());
  }
  if (child < 0) return -1;
  for (int waited_ms = 0; waited_ms < seconds * 1000; waited_ms += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(10 * 1000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -3;
}
