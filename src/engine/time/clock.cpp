/*
 * Reads the system clock, shifts it by one shared offset and clamps the result, and converts whole
 * Unix seconds to and from local date-time text.
 */
#include "engine/time/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
int64_t g_offsetSeconds = 0;
}

std::string DateTime::ToLocalString() const {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];  // room for any int in every field, so nothing is ever cut
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

std::optional<DateTime> DateTime::FromLocalString(const std::string& text) {
  std::tm local{};
  char tail = 0;
  // The trailing %c detects leftover text: an exact match fills six fields, while an extra
  // character makes seven, so both short and overlong input are refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &local.tm_year, &local.tm_mon,
                  &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &tail) != 6) {
    return std::nullopt;
  }
  // A second of 60 passes because struct tm allows for a leap second.
  if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
      local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60) {
    return std::nullopt;
  }
  // struct tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;  // let the C library decide daylight saving for that date
  std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return DateTime{static_cast<int64_t>(t)};
}

DateTime Clock::Now() {
  auto now = std::chrono::system_clock::now();
  int64_t s = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // Both terms are within ±kLatest, so the sum cannot overflow.
  return DateTime{std::clamp(std::clamp(s, -kLatest, kLatest) + g_offsetSeconds, kEarliest, kLatest)};
}

void Clock::AddOffsetSeconds(int64_t seconds) {
  // Clamping the step before adding keeps the sum within twice kLatest, which fits in int64_t even
  // when the caller passes an extreme value.
  const int64_t step = std::clamp(seconds, -kLatest, kLatest);
  g_offsetSeconds = std::clamp(g_offsetSeconds + step, -kLatest, kLatest);
}
void Clock::ResetOffset() { g_offsetSeconds = 0; }
int64_t Clock::OffsetSeconds() { return g_offsetSeconds; }

}  // namespace engine
