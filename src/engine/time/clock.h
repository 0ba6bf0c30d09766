#pragma once
// The one wall clock the game reads. Game code never asks the OS for the date: offline income
// and activity times go through Clock::Now(), which tests and scenarios can move.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A point in wall time, whole seconds since the Unix epoch. Shown and stored as local time.
struct DateTime {
  int64_t unixSeconds = 0;

  // "yyyy-MM-dd HH:mm:ss" in the local time zone.
  std::string ToLocalString() const;
  // Reads the form ToLocalString writes; nullopt for anything else.
  static std::optional<DateTime> FromLocalString(const std::string& text);

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Clock {
 public:
  // The OS wall clock plus the offset scenarios and tests set.
  static DateTime Now();
  // Moves the clock the game reads by this many seconds (negative moves it back).
  static void AddOffsetSeconds(int64_t seconds);
  static void ResetOffset();
  static int64_t OffsetSeconds();
};

}  // namespace engine
