/*
 * Appends analytics events to a file, one JSON object per line. Init has to come first:
 * ActivateApp and LogAppEvent test the flag it sets. Both then go through WriteLine, which looks
 * up the path, builds the line, and opens, writes and closes the file for that one event, so no
 * descriptor is held between events.
 */
#include "services/analytics_sink.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/file_safety.h"
#include "engine/core/log.h"
#include "engine/store/stores.h"
#include "engine/time/clock.h"

namespace Rovanta {

namespace {

// The game's wall clock as UTC, "2024-05-01T12:30:00Z".
std::string UtcNow() {
  const std::time_t seconds = static_cast<std::time_t>(engine::Clock::Now().unixSeconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

AnalyticsSink& AnalyticsSink::Get() { return engine::Engine::Get().System<AnalyticsSink>(); }

std::filesystem::path AnalyticsSink::FilePath() {
  const std::filesystem::path& dir = engine::Stores::DataDir();
  // Joining an empty folder with the file name would give a relative path, and the lines would
  // land in the working directory.
  return dir.empty() ? std::filesystem::path() : dir / kFileName;
}

void AnalyticsSink::Init(std::function<void()> onInitComplete) {
  // Set before the callback runs: SDKManager's callback calls ActivateApp at once, which would
  // drop its line if this were still false.
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void AnalyticsSink::ActivateApp() {
  if (!initialized_) {
    engine::Log("analytics: not initialised; activation dropped");
    return;
  }
  WriteLine(kActivatedEvent, {});
}

void AnalyticsSink::LogAppEvent(std::string_view name, const Parameters& parameters) {
  if (!initialized_) {
    engine::Log("analytics: not initialised; event '{}' dropped", name);
    return;
  }
  WriteLine(name, parameters);
}

void AnalyticsSink::WriteLine(std::string_view name, const Parameters& parameters) {
  const std::filesystem::path path = FilePath();
  if (path.empty()) {
    engine::LogWarning("analytics: no data folder; event '{}' skipped", name);
    return;
  }
  nlohmann::json line = {
      {"time", UtcNow()}, {"name", std::string(name)}, {"parameters", nlohmann::json::object()}};
  for (const auto& [key, value] : parameters) line["parameters"][key] = value;

  // Only a regular file, opened without blocking (a FIFO in its place would hold the main
  // thread), created user-only whatever the umask.
  std::string why;
  const int fd = engine::OpenRegularForAppending(path, &why);
  if (fd < 0) {
    engine::LogWarning("analytics: cannot write {} ({}); event '{}' skipped", path.string(), why,
                       name);
    return;
  }
  const std::string text = line.dump() + '\n';
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text: if 50 of 80 bytes go out, the next pass sends 30
    // from offset 50.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // Short only when the loop stopped on a zero-byte write or an error other than EINTR.
  if (done != text.size()) {
    engine::LogWarning("analytics: cannot write {}; event '{}' skipped", path.string(), name);
  }
}

}  // namespace Rovanta
