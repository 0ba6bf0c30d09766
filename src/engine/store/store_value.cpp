/*
 * Builds typed store values and converts them to and from the text and JSON forms used around the
 * stores. Each factory tags a value and fills the one field its type uses. Text goes out through
 * the ToText functions and comes back through the FromText ones, which answer nullopt instead of a
 * partial result when they reject their input. ToJson goes one way only. Nothing here keeps state
 * between calls, so no order of calls is needed.
 */
#include "engine/store/store_value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day last, so January and February belong to the year
  // before. 2024-02-29 becomes y 2023, era 5, yoe 23, doy 365, doe 8765, and the result is day
  // 19782.
  y -= m <= 2;
  // Division truncates toward zero; the shift by 399 makes it round down for negative years, which
  // keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The whole text must be one number that fits an int. std::from_chars does not take a leading
// plus, so one is dropped first.
bool ParseInt(std::string_view text, int& out) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// The unused fields keep their defaults in each factory; operator== compares every field, so a
// stray leftover would make equal values differ.
StoreValue StoreValue::FromInt(int value) {
  StoreValue v;
  v.type = StoreValueType::Int;
  v.integer = value;
  return v;
}

StoreValue StoreValue::FromFloat(float value) {
  StoreValue v;
  v.type = StoreValueType::Float;
  v.real = value;
  return v;
}

StoreValue StoreValue::FromString(std::string value) {
  StoreValue v;
  v.type = StoreValueType::String;
  v.text = std::move(value);
  return v;
}

StoreValue StoreValue::FromBool(bool value) {
  StoreValue v;
  v.type = StoreValueType::Bool;
  v.integer = value ? 1 : 0;
  return v;
}

StoreValue StoreValue::FromDateTime(DateTime value) {
  StoreValue v;
  v.type = StoreValueType::DateTime;
  v.integer = value.unixSeconds;
  return v;
}

StoreValue StoreValue::FromIntList(std::vector<int> value) {
  StoreValue v;
  v.type = StoreValueType::IntList;
  v.list = std::move(value);
  return v;
}

std::string_view StoreValue::TypeName(StoreValueType type) {
  switch (type) {
    case StoreValueType::Int:
      return "int";
    case StoreValueType::Float:
      return "float";
    case StoreValueType::String:
      return "string";
    case StoreValueType::Bool:
      return "bool";
    case StoreValueType::DateTime:
      return "datetime";
    case StoreValueType::IntList:
      return "intlist";
  }
  return "int";
}

// Searching through TypeName keeps both directions in step, but a new type has to be added to this
// list too, or its name reads back as nullopt.
std::optional<StoreValueType> StoreValue::TypeFromName(std::string_view name) {
  for (StoreValueType t :
       {StoreValueType::Int, StoreValueType::Float, StoreValueType::String, StoreValueType::Bool,
        StoreValueType::DateTime, StoreValueType::IntList}) {
    if (TypeName(t) == name) return t;
  }
  return std::nullopt;
}

std::string StoreValue::DateTimeToText(DateTime value) {
  std::time_t t = static_cast<std::time_t>(value.unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "1970-01-01 00:00:00+00:00";
  long offset = local.tm_gmtoff;
  char sign = offset < 0 ? '-' : '+';
  // The sign is split off so that division and remainder work on a positive number: -12600 gives
  // '-', 3 and 30, written as -03:30.
  long magnitude = offset < 0 ? -offset : offset;
  std::string text =
      fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}{}{:02d}:{:02d}", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign,
                  magnitude / 3600, magnitude / 60 % 60);
  // Historic local mean times have offsets in seconds; keep them so the moment stays exact.
  if (magnitude % 60 != 0) text += fmt::format(":{:02d}", magnitude % 60);
  return text;
}

std::optional<DateTime> StoreValue::DateTimeFromText(std::string_view text) {
  // sscanf needs a terminating null, which a string_view does not promise.
  std::string s(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6) {
    return std::nullopt;
  }
  // %n stored how many characters were read; if that is all of them, there is no offset and the
  // text is local time.
  if (used == static_cast<int>(s.size())) return DateTime::FromLocalString(s);
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(s).substr(static_cast<size_t>(used));
  // The rest cannot be empty here, since a fully consumed text has already returned.
  if (rest.front() != '+' && rest.front() != '-') return std::nullopt;
  int sign = rest.front() == '-' ? -1 : 1;
  rest.remove_prefix(1);
  // hh:mm or hh:mm:ss
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    size_t colon = rest.find(':');
    std::string_view part = rest.substr(0, colon);
    if (part.size() != 2 || !ParseInt(part, parts[count])) return std::nullopt;
    ++count;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // Hours alone, as in "+02", are not enough; the seconds part is optional and stays 0.
  if (count < 2 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  int64_t offset = sign * (int64_t{parts[0]} * 3600 + parts[1] * 60 + parts[2]);
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Local time is UTC plus the offset, so the offset is subtracted: 1970-01-01 01:00:00+01:00
  // gives 3600 - 3600 = 0.
  return DateTime{days * 86400 + hour * 3600 + minute * 60 + second - offset};
}

std::string StoreValue::IntListToText(const std::vector<int>& list) {
  return fmt::format("[{}]", fmt::join(list, ","));
}

std::optional<std::vector<int>> StoreValue::IntListFromText(std::string_view text) {
  text = TrimSpaces(text);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::string_view body = TrimSpaces(text.substr(1, text.size() - 2));
  std::vector<int> list;
  // "[]" is a valid empty list, while "[1,]" fails below because its last piece is empty.
  if (body.empty()) return list;
  while (true) {
    size_t comma = body.find(',');
    int value = 0;
    if (!ParseInt(TrimSpaces(body.substr(0, comma)), value)) return std::nullopt;
    list.push_back(value);
    if (comma == std::string_view::npos) break;
    body.remove_prefix(comma + 1);
  }
  return list;
}

nlohmann::json StoreValue::ToJson() const {
  switch (type) {
    case StoreValueType::Int:
      return integer;
    case StoreValueType::Float: {
      float f = static_cast<float>(real);
      if (!std::isfinite(f)) return real;
      // The shortest decimal that reads back as this float, then as a double.
      std::string shortest = fmt::format("{}", f);
      // Widening 0.1f directly would give about 0.100000001; going through the text "0.1" gives
      // the double that JSON's 0.1 parses to.
      double d = 0;
      std::from_chars(shortest.data(), shortest.data() + shortest.size(), d);
      return d;
    }
    case StoreValueType::String:
      return text;
    case StoreValueType::Bool:
      return integer != 0;
    case StoreValueType::DateTime:
      return nlohmann::json{{"datetime", DateTime{integer}.ToLocalString()}};
    case StoreValueType::IntList:
      return list;
  }
  return nullptr;
}

}  // namespace engine
