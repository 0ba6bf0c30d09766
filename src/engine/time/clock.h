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
  // The range of wall times the game reads and stores: from 2000-01-01 to 9000-01-01 (UTC).
  // A device clock outside it (a phone reset to 1970, a jump far ahead) reads as the nearest
  // end, so every stored time has a four-digit year that reads back as written.
  static constexpr int64_t kEarliest = 946684800;
  static constexpr int64_t kLatest = 221845392000;
  static bool InRange(DateTime t) { return t.unixSeconds >= kEarliest && t.unixSeconds <= kLatest; }

  // The OS wall clock plus the offset scenarios and tests set, kept within the range above.
  static DateTime Now();
  // Moves the clock the game reads by this many seconds (negative moves it back). The offset
  // saturates at the span of the range: it never overflows, however often it is moved.
  static void AddOffsetSeconds(int64_t seconds);
  static void ResetOffset();
  static int64_t OffsetSeconds();
};

}  // namespace engine
