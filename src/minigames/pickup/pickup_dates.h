#pragma once
// The date forms of the pick-up run's store, fixed and locale-free: calendar days as
// "yyyy-MM-dd" (in local time, so that they sort and compare as days), and moments as Windows
// file-time counts (100-nanosecond intervals since 1601-01-01 00:00 UTC) in decimal.

#include <cstdint>
#include <optional>
#include <string>

class PickupDates {
 public:
  // Seconds from 1601-01-01 to 1970-01-01.
  static constexpr int64_t kFileTimeEpochOffset = 11644473600;

  // Today's and yesterday's local calendar day on the game's clock.
  static std::string Today();
  static std::string Yesterday();
  // The local calendar day of a moment (seconds since the Unix epoch).
  static std::string DayOf(int64_t unixSeconds);
  // Whether `text` is a real day in the "yyyy-MM-dd" form.
  static bool IsDate(const std::string& text);

  static std::string ToFileTime(int64_t unixSeconds);
  // Unix seconds of a decimal file-time count; nothing for anything else (or out of range).
  static std::optional<int64_t> FromFileTime(const std::string& text);
  // A whole decimal count of at most 18 digits; nothing for anything else.
  static std::optional<int64_t> ParseCount(const std::string& text);
};
