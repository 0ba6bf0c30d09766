/*
 * Converts between Unix seconds and the two stored text forms, local days and file-time counts,
 * and vets text read back. The day functions all go through DayOf, and FromFileTime relies on
 * ParseCount to refuse bad input.
 */
#include "minigames/pickup/pickup_dates.h"

#include <cctype>

#include "engine/time/clock.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

std::string PickupDates::DayOf(int64_t unixSeconds) {
  return engine::DateTime{unixSeconds}.ToLocalString().substr(0, 10);
}

std::string PickupDates::Today() { return DayOf(engine::Clock::Now().unixSeconds); }

std::string PickupDates::Yesterday() {
  return DayOf(engine::Clock::Now().unixSeconds - kSecondsPerDay);
}

bool PickupDates::IsDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  // The clock's own reader rejects days that do not exist (2023-02-30).
  const std::optional<engine::DateTime> parsed = engine::DateTime::FromLocalString(text + " 12:00:00");
  // Formatting the parsed noon back must give the same text, so a date the reader shifted to
  // another day fails too.
  return parsed && DayOf(parsed->unixSeconds) == text;
}

std::optional<int64_t> PickupDates::ParseCount(const std::string& text) {
  // Eighteen digits stay below the int64_t limit of about 9.22e18, so the sum below cannot
  // overflow. A sign or a space fails the digit test.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string PickupDates::ToFileTime(int64_t unixSeconds) {
  // Unix second 0 becomes 116444736000000000, which at 18 digits is still short enough for
  // ParseCount.
  return std::to_string((unixSeconds + kFileTimeEpochOffset) * kTicksPerSecond);
}

std::optional<int64_t> PickupDates::FromFileTime(const std::string& text) {
  const std::optional<int64_t> ticks = ParseCount(text);
  if (!ticks) return std::nullopt;
  // Whole-number division drops any fraction of a second.
  return *ticks / kTicksPerSecond - kFileTimeEpochOffset;
}
