#pragma once
// One value as the player stores keep it: its type and its content. The stores never convert
// between types: a value read back as another type is treated as absent.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/clock.h"

namespace engine {

enum class StoreValueType { Int, Float, String, Bool, DateTime, IntList };

struct StoreValue {
  StoreValueType type = StoreValueType::Int;
  int64_t integer = 0;    // Int, Bool (0 or 1), DateTime (Unix seconds)
  double real = 0;        // Float
  std::string text;       // String
  std::vector<int> list;  // IntList

  static StoreValue FromInt(int value);
  static StoreValue FromFloat(float value);
  static StoreValue FromString(std::string value);
  static StoreValue FromBool(bool value);
  static StoreValue FromDateTime(DateTime value);
  static StoreValue FromIntList(std::vector<int> value);

  // The name kept in a store file's type column ("int", "float", "string", "bool", "datetime",
  // "intlist") and back.
  static std::string_view TypeName(StoreValueType type);
  static std::optional<StoreValueType> TypeFromName(std::string_view name);

  // Date-times are kept as local wall time with the zone offset of that moment,
  // "yyyy-MM-dd HH:mm:ss+hh:mm": readable in the file and exact across daylight-saving changes.
  // Reading also takes the form without an offset, as local time.
  static std::string DateTimeToText(DateTime value);
  static std::optional<DateTime> DateTimeFromText(std::string_view text);

  // Lists of ints are kept as "[1,2,3]".
  static std::string IntListToText(const std::vector<int>& list);
  static std::optional<std::vector<int>> IntListFromText(std::string_view text);

  // The value as the scenario runner shows it: numbers, strings, booleans and arrays as
  // themselves, a date-time as {"datetime": "yyyy-MM-dd HH:mm:ss"} in local time. A float shows
  // its shortest decimal form, so 0.1f compares equal to the JSON 0.1.
  nlohmann::json ToJson() const;

  friend bool operator==(const StoreValue&, const StoreValue&) = default;
};

}  // namespace engine
