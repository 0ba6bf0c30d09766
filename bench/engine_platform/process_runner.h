#pragma once
// Runs a command as a child process and reports its wall time and peak resident memory (the
// whole process, start-up to exit), for the start-up and frame benchmarks.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchsupport {

struct ProcessResult {
  int status = -1;
  double wallMs = 0.0;
  double startClockMs = 0.0;  // CLOCK_MONOTONIC just before the child was made
  long peakRssKb = 0;
  std::string output;  // standard output
};

// Runs argv with SDL_VIDEODRIVER=offscreen and SDL_AUDIODRIVER=dummy (unless already set).
inline ProcessResult Run(const std::vector<std::string>& argv) {
  ProcessResult r;
  int out[2];
  if (pipe(out) != 0) return r;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto begin = std::chrono::steady_clock::now();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  r.startClockMs = static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1e6;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peakRssKb = usage.ru_maxrss;
  return r;
}

// A program of this build tree: ROVANTA_BINARY_DIR, else the tree this benchmark sits in.
inline std::string BuildPath(const std::string& relative) {
  if (const char* dir = std::getenv("ROVANTA_BINARY_DIR")) return (std::filesystem::path(dir) / relative).string();
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / relative).string();
}

// Milliseconds from the launch to the child's "first_frame_clock_ms" line; -1 without one.
inline double FirstFrameMs(const ProcessResult& r) {
  const size_t at = r.output.find("first_frame_clock_ms ");
  if (at == std::string::npos) return -1.0;
  return std::atof(r.output.c_str() + at + 21) - r.startClockMs;
}

// Milliseconds from the child's "last_frame_clock_ms" line to its end; -1 without one.
inline double ExitMs(const ProcessResult& r) {
  const size_t at = r.output.find("last_frame_clock_ms ");
  if (at == std::string::npos) return -1.0;
  return r.startClockMs + r.wallMs - std::atof(r.output.c_str() + at + 20);
}

// The middle value (the upper middle of an even count).
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline std::string TempDataDir() {
  char pattern[] = "/tmp/rovanta-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}

}  // namespace benchsupport
