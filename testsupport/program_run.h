// Running a program as a child process with its output piped back: start
// it with a working folder, gather standard output and error, wait for its
// exit with a time limit, or end it. Needs no display.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ProgramRun {
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string out;  // standard output gathered so far
  std::string err;  // standard error gathered so far
  bool exited = false;
  int exitStatus = -1;    // exit code, or 128 + signal when killed by one
  bool timedOut = false;  // runToExit ended it when its time was up
};

// Starts exe with args in workdir, output piped. Extra env entries are
// "NAME=value" strings added to the inherited environment.
bool startProgram(ProgramRun& run, const std::string& exe, const std::vector<std::string>& args,
                  const std::string& workdir, const std::vector<std::string>& extraEnv = {});

// Reads whatever output is pending and notes an exit; returns run.exited.
bool pollProgram(ProgramRun& run);

// Waits up to timeoutMs for the exit, gathering output; returns whether it exited.
bool waitForExit(ProgramRun& run, int timeoutMs);

// Ends the program (SIGTERM, then SIGKILL) and reaps it.
void killProgram(ProgramRun& run);

// Sleeps while keeping the program's pipes drained.
void waitWhileRunning(ProgramRun& run, int ms);

// Runs exe with args in workdir (empty: the current folder) to its end and
// returns all of its output and its exit status. A program still running
// after timeoutMs is killed and marked timedOut; one that cannot be started
// has exitStatus -1 and the reason in err.
ProgramRun runToExit(const std::string& exe, const std::vector<std::string>& args, const std::string& workdir = "",
                     int timeoutMs = 60000);
