// Child processes over fork/exec with non-blocking pipes for their output.
#include "testsupport/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// The child passes this to execve, so it inherits the environment along with its putenv additions.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int elapsedMs(Clock::time_point since) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// fd is taken by reference. At end of file (read returns 0) it is closed and set to -1, so later
// calls skip it. A -1 from read, such as EAGAIN, returns with fd left open.
void drain(int& fd, std::string& into) {
  if (fd < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {
      close(fd);
      fd = -1;
    }
    return;  // EAGAIN or closed
  }
}

// A death by signal maps to 128 plus its number: SIGTERM (15) gives 143.
void noteExit(ProgramRun& run, int status) {
  run.exited = true;
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) run.exitStatus = 128 + WTERMSIG(status);
}

}  // namespace

bool startProgram(ProgramRun& run, const std::string& exe, const std::vector<std::string>& args,
                  const std::string& workdir, const std::vector<std::string>& extraEnv) {
  // Resetting first keeps an old pid, output or exit status from carrying over.
  run = ProgramRun{};
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) {
    run.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe(errPipe) != 0) {
    run.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    run.err = std::string("cannot fork: ") + std::strerror(errno);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // Codes 126 (chdir failed) and 127 (exec failed) tell these cases apart in exitStatus.
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
    // putenv keeps the pointer it is given, so each entry is copied. This runs only in the child,
    // so the test's own environment is unchanged.
    for (const std::string& entry : extraEnv) putenv(strdup(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(exe.c_str(), argv.data(), environ);
    _exit(127);
  }
  // If the parent kept its write ends open, read would never return 0 and drain would never see
  // end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  // Non-blocking reads let drain stop at EAGAIN instead of waiting for output.
  fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
  run.pid = pid;
  run.outFd = outPipe[0];
  run.errFd = errPipe[0];
  return true;
}

bool pollProgram(ProgramRun& run) {
  drain(run.outFd, run.out);
  drain(run.errFd, run.err);
  if (!run.exited && run.pid > 0) {
    int status = 0;
    if (waitpid(run.pid, &status, WNOHANG) == run.pid) noteExit(run, status);
  }
  // Output written just before the exit may come after the first drain, so the pipes are read
  // again.
  if (run.exited) {
    drain(run.outFd, run.out);
    drain(run.errFd, run.err);
  }
  return run.exited;
}

bool waitForExit(ProgramRun& run, int timeoutMs) {
  const auto start = Clock::now();
  while (!pollProgram(run)) {
    if (elapsedMs(start) > timeoutMs) return false;
    // poll skips entries whose fd is -1. It wakes on output, or after 20 ms, so that waitpid is
    // checked again.
    pollfd fds[2] = {{run.outFd, POLLIN, 0}, {run.errFd, POLLIN, 0}};
    poll(fds, 2, 20);
  }
  // Gather the tail of the output once the pipes close.
  const auto tail = Clock::now();
  // After the exit, up to one more second is spent reading until both pipes reach end of file.
  while ((run.outFd >= 0 || run.errFd >= 0) && elapsedMs(tail) < 1000) {
    pollfd fds[2] = {{run.outFd, POLLIN, 0}, {run.errFd, POLLIN, 0}};
    poll(fds, 2, 20);
    drain(run.outFd, run.out);
    drain(run.errFd, run.err);
  }
  return true;
}

void killProgram(ProgramRun& run) {
  if (run.pid <= 0 || run.exited) return;
  kill(run.pid, SIGTERM);
  // SIGKILL follows only when the child is still running 2 seconds after SIGTERM. waitForExit
  // reaps it through waitpid.
  if (!waitForExit(run, 2000)) {
    kill(run.pid, SIGKILL);
    waitForExit(run, 2000);
  }
}

void waitWhileRunning(ProgramRun& run, int ms) {
  const auto start = Clock::now();
  // Draining during the wait keeps the child from blocking on a full pipe.
  while (elapsedMs(start) < ms) {
    pollProgram(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ProgramRun runToExit(const std::string& exe, const std::vector<std::string>& args, const std::string& workdir,
                     int timeoutMs) {
  ProgramRun run;
  if (!startProgram(run, exe, args, workdir)) return run;
  if (!waitForExit(run, timeoutMs)) {
    run.timedOut = true;
    killProgram(run);
  }
  return run;
}
